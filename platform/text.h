#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Unicode text operations on UTF-8 strings, over ICU. Ill-formed UTF-8 is read with each bad
// sequence as U+FFFD unless a function says otherwise.
namespace platform {

// Upper-cased with the locale-independent (root) mapping; may lengthen the text ("ß" gives
// "SS").
std::string uppercased(std::string_view utf8);

// The user-perceived characters (extended grapheme clusters), in order.
std::vector<std::string> graphemeClusters(std::string_view utf8);
// The first of them; empty for an empty string.
std::string firstGrapheme(std::string_view utf8);

// General-category tests of one scalar: a letter is Lu, Ll, Lt, Lm or Lo; a number is Nd, Nl
// or No.
bool isLetter(char32_t scalar);
bool isNumber(char32_t scalar);
// The same tests of a user-perceived character, judged by its first scalar; false when empty.
bool isLetter(std::string_view character);
bool isNumber(std::string_view character);

// The text without the white space (Unicode White_Space: spaces of every width, tabs, line
// and paragraph breaks) at either end; a part of `utf8`. Empty for a text of white space only.
std::string_view trimmedWhiteSpace(std::string_view utf8);

// The Unicode scalars of the text, decoded from UTF-8.
std::vector<char32_t> unicodeScalars(std::string_view utf8);

// The text in normalisation form C.
std::string nfc(std::string_view utf8);
// Whether two texts are canonically equivalent (equal once both are in NFC).
bool canonicallyEquivalent(std::string_view a, std::string_view b);

// Percent-encodes every character outside the alphanumerics set (Unicode letters, marks and
// numbers: general categories L*, M* and N*) as its UTF-8 bytes, each "%" and two upper-case
// hexadecimal digits; those characters themselves stay as they are ("a-1" gives "a%2D1",
// "é" stays "é"). Nothing when the text is not well-formed UTF-8.
std::optional<std::string> percentEncodedAlphanumerics(std::string_view utf8);

// Makes text safe inside a URL: every byte of 0x80 and above (so every non-ASCII character,
// as its UTF-8 bytes), every ASCII control, the space and each of " < > backslash ^ ` { | } is
// percent-encoded with upper-case hexadecimal digits; everything else, '%' included, stays.
std::string percentEncodedForURL(std::string_view text);

} // namespace platform
