#include "widgets/model/rfc3339.h"

#include <chrono>

namespace model {

namespace {

// The number written in text[at, at + n) when every one of those characters is a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t n) {
    if (at + n > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool charAt(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

void putDigits(char* out, int value, int n) {
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

std::optional<platform::Instant> parseInstant(std::string_view text) {
    using namespace std::chrono;
    // 0    5  8  11 14 17
    // YYYY-MM-DDTHH:MM:SS
    auto year = digits(text, 0, 4);
    auto month = digits(text, 5, 2);
    auto day = digits(text, 8, 2);
    auto hour = digits(text, 11, 2);
    auto minute = digits(text, 14, 2);
    auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !charAt(text, 4, '-') ||
        !charAt(text, 7, '-') || !charAt(text, 10, 'T') || !charAt(text, 13, ':') ||
        !charAt(text, 16, ':')) {
        return std::nullopt;
    }
    year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                        std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::size_t at = 19;
    microseconds fraction{0};
    if (charAt(text, at, '.')) {
        ++at;
        std::size_t first = at;
        long long micros = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (at - first < 6) {
                micros = micros * 10 + (text[at] - '0');
            }
            ++at;
        }
        if (at == first) {
            return std::nullopt;
        }
        for (std::size_t n = at - first; n < 6; ++n) {
            micros *= 10;
        }
        fraction = microseconds{micros};
    }
    minutes offset{0};
    if (charAt(text, at, 'Z')) {
        ++at;
    } else if (charAt(text, at, '+') || charAt(text, at, '-')) {
        bool negative = text[at] == '-';
        auto offsetHours = digits(text, at + 1, 2);
        auto offsetMinutes = digits(text, at + 4, 2);
        if (!offsetHours || !offsetMinutes || !charAt(text, at + 3, ':') || *offsetHours > 23 ||
            *offsetMinutes > 59) {
            return std::nullopt;
        }
        offset = hours{*offsetHours} + minutes{*offsetMinutes};
        if (negative) {
            offset = -offset;
        }
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    sys_seconds local = sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
    const platform::Instant instant = platform::Instant{local - offset} + fraction;
    // The offset may carry a moment at either end of the years out of the range that the
    // four-digit form can write in UTC; such an instant could never be written back.
    static constexpr sys_days earliest{std::chrono::year{0} / 1 / 1};
    static constexpr sys_days pastLatest{std::chrono::year{10000} / 1 / 1};
    if (instant < earliest || instant >= pastLatest) {
        return std::nullopt;
    }
    return instant;
}

std::optional<std::string> formatInstant(platform::Instant t) {
    using namespace std::chrono;
    sys_seconds whole = floor<seconds>(t);
    sys_days day = floor<days>(whole);
    year_month_day date{day};
    int y = static_cast<int>(date.year());
    if (y < 0 || y > 9999) {
        return std::nullopt;
    }
    hh_mm_ss<seconds> time{whole - day};
    std::string out(20, '\0');
    char* p = out.data();
    putDigits(p, y, 4);
    p[4] = '-';
    putDigits(p + 5, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    p[7] = '-';
    putDigits(p + 8, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    p[10] = 'T';
    putDigits(p + 11, static_cast<int>(time.hours().count()), 2);
    p[13] = ':';
    putDigits(p + 14, static_cast<int>(time.minutes().count()), 2);
    p[16] = ':';
    putDigits(p + 17, static_cast<int>(time.seconds().count()), 2);
    p[19] = 'Z';
    return out;
}

} // namespace model
