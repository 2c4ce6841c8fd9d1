// Any bytes as a text the widgets show or put into a link: the Unicode helpers never crash,
// always give well-formed UTF-8, and keep their promises (graphemes cover the text, the
// percent-encodings escape what they must and lose nothing, NFC is stable).

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "platform/text.h"
#include "platform/utf8.h"
#include "widgets/elements/tokens.h"
#include "widgets/views/sort_labels.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Gives 0 to 15 for a digit, with 'A' as 10, and -1 for any other character, which percentDecoded
// takes as a malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1; // lower-case digits are never written
}

// Every "%XY" turned back into its byte; nothing when an escape is malformed.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text before they are read: "%41" passes at i = 0 since 2
        // < 3, while "%4" is refused.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%C3" gives 12 * 16 + 3 = 195, one raw byte; a multi-byte character comes back one
        // escape at a time.
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return out;
}

// Space, control characters, DEL and every byte from 0x80 up are refused along with the listed
// punctuation. A percent sign passes, so this does not tell whether an escape is complete.
bool safeInURL(unsigned char c) {
    return c > 0x20 && c < 0x7F &&
           std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool wellFormed = platform::isValidUtf8(text);

    std::string upper = platform::uppercased(text);
    FUZZ_CHECK(platform::isValidUtf8(upper));
    FUZZ_CHECK(platform::uppercased(upper) == upper);
    // Zero bytes are left out by c > 0. Empty text does get here, and its upper case must then be
    // empty too.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; })) {
        std::string ascii(text);
        for (char& c : ascii) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        FUZZ_CHECK(upper == ascii);
    }

    auto clusters = platform::graphemeClusters(text);
    std::string joined;
    for (const std::string& cluster : clusters) {
        FUZZ_CHECK(!cluster.empty() && platform::isValidUtf8(cluster));
        joined += cluster;
    }
    // Malformed text cannot come back byte for byte, since each cluster must be valid UTF-8, so
    // only well-formed text is compared.
    if (wellFormed) {
        FUZZ_CHECK(joined == text);
    }
    std::string first = platform::firstGrapheme(text);
    FUZZ_CHECK(first == (clusters.empty() ? std::string() : clusters.front()));

    std::string normal = platform::nfc(text);
    FUZZ_CHECK(platform::isValidUtf8(normal));
    FUZZ_CHECK(platform::nfc(normal) == normal);
    FUZZ_CHECK(platform::canonicallyEquivalent(text, normal));

    auto alphanumerics = platform::percentEncodedAlphanumerics(text);
    FUZZ_CHECK(alphanumerics.has_value() == wellFormed);
    if (alphanumerics) {
        FUZZ_CHECK(platform::isValidUtf8(*alphanumerics));
        // An empty optional equals no string, so a malformed escape fails here just as a wrong
        // byte does.
        FUZZ_CHECK(percentDecoded(*alphanumerics) == std::string(text));
        // Bytes from 0x80 up may stand unescaped; among ASCII, only letters, digits and the
        // percent sign may appear.
        for (char c : *alphanumerics) {
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x80 || c == '%' ||
                       (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        }
    }

    // Unlike the encoding above, this one must give a result for malformed text as well, and only
    // its characters are checked.
    std::string forURL = platform::percentEncodedForURL(text);
    for (char c : forURL) {
        FUZZ_CHECK(safeInURL(static_cast<unsigned char>(c)));
    }

    int index = views::projectColourIndex(text);
    // The range is checked before the index is used to pick from the palette.
    FUZZ_CHECK(index >= 0 && index < 4);
    FUZZ_CHECK(views::projectColour(text) == views::Colour::palette(index));

    std::string letters = sortview::initials(text);
    FUZZ_CHECK(platform::isValidUtf8(letters));
    if (text.empty()) {
        FUZZ_CHECK(letters.empty());
    }
    return 0;
}
