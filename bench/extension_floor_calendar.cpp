// The floor (extension_floor.cpp) plus the least calendar work any timeline needs: ICU's host
// time zone and a Gregorian calendar over it, asked for one local midnight. What this holds
// above the floor is ICU's own zone and calendar data and code, which the extension cannot do
// without (scripts/bench-split).
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

int main() {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::detectHostTimeZone(), icu::Locale::getRoot(),
                                    status);
    calendar.setTime(1.8e12, status);
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    return calendar.getTime(status) > 0 && U_SUCCESS(status) ? 0 : 1;
}
