#pragma once

#include <cstdint>
#include <string>

// Counts as a person reads them in their locale, over ICU.
namespace platform {

// The user's locale for numbers: LC_ALL, else LC_NUMERIC, else LANG (encoding and modifier
// dropped; "C", "POSIX" or none give en_US_POSIX), in ICU's form ("de_DE").
std::string numberLocaleID();

// `n` in the short compact form of the user's locale (ICU's compact decimal format): "1.2K",
// "1.2M", "123M" in English, "1,2 Mio." in German; a count too small to shorten stays as it is
// ("999", and "1234" in German). Past the largest unit the locale names, the count is grouped
// in it ("9,223,372T" in British English). The decimal digits of `n` should ICU fail.
std::string compactCount(std::int64_t n);

} // namespace platform
