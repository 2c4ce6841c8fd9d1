#include "platform/calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
namespace {

// The zone is the TZ of the environment, read again at every call so that a process (or a
// test) that changes TZ sees the new zone. ICU's default zone is kept in step, so that date
// formatters made with the default zone agree with the calendar. Host-zone detection in ICU
// is not safe to run on two threads at once, hence the lock.
std::unique_ptr<icu::TimeZone> currentZone() {
    static std::mutex lock;
    static std::optional<std::string> lastTz;
    static bool detected = false;

    std::lock_guard guard(lock);
    const char* tz = std::getenv("TZ");
    std::optional<std::string> nowTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    if (!detected || nowTz != lastTz) {
        // ICU detects the host zone once by itself for its default; have that happen now,
        // under the lock, so that it never runs beside the detection below.
        delete icu::TimeZone::createDefault();
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
        lastTz = std::move(nowTz);
        detected = true;
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
}

std::unique_ptr<icu::Calendar> makeCalendar() {
    std::unique_ptr<icu::TimeZone> zone = currentZone();
    if (!zone) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // A local time that a daylight-saving change repeats means its first occurrence; one that
    // the change skips means the first instant after the gap.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

// ICU counts milliseconds; an Instant counts microseconds. The part below a millisecond is
// carried separately so that shifting by whole days keeps it.
struct Split {
    UDate millis;
    std::chrono::microseconds remainder;
};

Split split(Instant t) {
    auto ms = std::chrono::floor<std::chrono::milliseconds>(t);
    return {static_cast<UDate>(ms.time_since_epoch().count()), t - ms};
}

Instant fromMillis(UDate millis) {
    return Instant{std::chrono::microseconds{static_cast<long long>(millis) * 1000}};
}

bool setTime(icu::Calendar& calendar, Instant t) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(split(t).millis, status);
    return U_SUCCESS(status);
}

std::optional<Instant> startOfDayIn(icu::Calendar& calendar, Instant t) {
    if (!setTime(calendar, t)) {
        return std::nullopt;
    }
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    UDate start = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return fromMillis(start);
}

// The local day of `t` as (extended year, day of year); nothing when the calendar fails.
std::optional<std::pair<int32_t, int32_t>> dayOf(icu::Calendar& calendar, Instant t) {
    if (!setTime(calendar, t)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
    int32_t day = calendar.get(UCAL_DAY_OF_YEAR, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return std::pair{year, day};
}

} // namespace

std::optional<Instant> startOfDay(Instant t) {
    auto calendar = makeCalendar();
    if (!calendar) {
        return std::nullopt;
    }
    return startOfDayIn(*calendar, t);
}

std::optional<Instant> addingDays(Instant t, int days) {
    auto calendar = makeCalendar();
    if (!calendar || !setTime(*calendar, t)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, days, status);
    UDate moved = calendar->getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return fromMillis(moved) + split(t).remainder;
}

std::optional<Instant> nextMidnight(Instant t) {
    auto calendar = makeCalendar();
    if (!calendar) {
        return std::nullopt;
    }
    std::optional<Instant> start = startOfDayIn(*calendar, t);
    if (!start || !setTime(*calendar, *start)) {
        return std::nullopt;
    }
    // One calendar day on from the start of the day, then the start of that day: on a day
    // whose midnight a daylight-saving change skips, the day starts after the gap.
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, 1, status);
    UDate next = calendar->getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return startOfDayIn(*calendar, fromMillis(next));
}

bool isSameDay(Instant a, Instant b) {
    auto calendar = makeCalendar();
    if (!calendar) {
        return false;
    }
    auto dayA = dayOf(*calendar, a);
    auto dayB = dayOf(*calendar, b);
    return dayA && dayB && *dayA == *dayB;
}

bool isTomorrow(Instant t, Instant relativeTo) {
    std::optional<Instant> tomorrow = addingDays(relativeTo, 1);
    return tomorrow && isSameDay(t, *tomorrow);
}

} // namespace platform
