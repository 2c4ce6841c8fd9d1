#include "widgets/model/rfc3339.h"

#include <chrono>

namespace model {

namespace {

// The value of the two digits at `p`, or -1 when either is not a digit.
int twoDigits(const char* p) {
    const unsigned tens = static_cast<unsigned char>(p[0]) - unsigned{'0'};
    const unsigned ones = static_cast<unsigned char>(p[1]) - unsigned{'0'};
    return tens < 10 && ones < 10 ? int(tens * 10 + ones) : -1;
}

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month) {
    static constexpr signed char days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar, for years from
// 0 on: the year is counted from March, so that the leap day comes last, and in eras of 400
// years (146,097 days) from the March of year -400, which keeps every quotient non-negative.
long long daysFromCivil(int year, int month, int day) {
    const int fromMarch = month > 2 ? month - 3 : month + 9;
    const int y = year - (month <= 2 ? 1 : 0) + 400;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * fromMarch + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return (era - 1) * 146097LL + dayOfEra - 719468;
}

void putDigits(char* out, int value, int n) {
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

// Each way of failing is marked unlikely: without that, GCC judges the path of a well-formed
// instant, after so many early returns, to be cold and compiles its divisions by constants
// into divide instructions.
bool readInstant(std::string_view text, platform::Instant& out) {
    using namespace std::chrono;
    // 0    5  8  11 14 17 19
    // YYYY-MM-DDTHH:MM:SS[.fraction](Z|+hh:mm|-hh:mm)
    const std::size_t size = text.size();
    if (size < 20) [[unlikely]] {
        return false;
    }
    const char* p = text.data();
    const int century = twoDigits(p);
    const int yearInCentury = twoDigits(p + 2);
    const int month = twoDigits(p + 5);
    const int day = twoDigits(p + 8);
    const int hour = twoDigits(p + 11);
    const int minute = twoDigits(p + 14);
    const int second = twoDigits(p + 17);
    if ((century | yearInCentury | month | day | hour | minute | second) < 0 || p[4] != '-' ||
        p[7] != '-' || p[10] != 'T' || p[13] != ':' || p[16] != ':') [[unlikely]] {
        return false;
    }
    const int year = century * 100 + yearInCentury;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) [[unlikely]] {
        return false;
    }
    std::size_t at = 19;
    long long micros = 0;
    if (p[at] == '.') {
        const std::size_t first = ++at;
        while (at < size && static_cast<unsigned char>(p[at]) - unsigned{'0'} < 10) {
            if (at - first < 6) {
                micros = micros * 10 + (p[at] - '0');
            }
            ++at;
        }
        if (at == first) [[unlikely]] {
            return false;
        }
        for (std::size_t n = at - first; n < 6; ++n) {
            micros *= 10;
        }
    }
    long long offsetMinutes = 0;
    if (at < size && p[at] == 'Z') {
        ++at;
    } else if (at < size && (p[at] == '+' || p[at] == '-')) {
        if (size - at < 6) [[unlikely]] {
            return false;
        }
        const int hh = twoDigits(p + at + 1);
        const int mm = twoDigits(p + at + 4);
        if (hh < 0 || mm < 0 || p[at + 3] != ':' || hh > 23 || mm > 59) [[unlikely]] {
            return false;
        }
        offsetMinutes = p[at] == '-' ? -(hh * 60 + mm) : hh * 60 + mm;
        at += 6;
    } else {
        return false;
    }
    if (at != size) [[unlikely]] {
        return false;
    }
    const long long seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                              second - offsetMinutes * 60;
    const platform::Instant instant{microseconds{seconds * 1'000'000 + micros}};
    // The offset may carry a moment at either end of the years out of the range that the
    // four-digit form can write in UTC; such an instant could never be written back.
    static constexpr sys_days earliest{std::chrono::year{0} / 1 / 1};
    static constexpr sys_days pastLatest{std::chrono::year{10000} / 1 / 1};
    if (instant < earliest || instant >= pastLatest) [[unlikely]] {
        return false;
    }
    out = instant;
    return true;
}

std::optional<platform::Instant> parseInstant(std::string_view text) {
    platform::Instant instant;
    if (!readInstant(text, instant)) {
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
