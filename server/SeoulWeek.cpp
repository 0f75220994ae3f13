#include "SeoulWeek.h"

namespace services {

int64_t seoulWeekStart(int64_t unixSeconds) {
    constexpr int64_t day = 86400;
    const int64_t local = unixSeconds + kSeoulOffsetSeconds;
    // Floor division, so times before 1970 land in the right day too.
    int64_t days = local / day;
    if (local % day < 0) --days;
    // 1970-01-01 was a Thursday: (days + 3) mod 7 is 0 on Mondays.
    int64_t sinceMonday = (days + 3) % 7;
    if (sinceMonday < 0) sinceMonday += 7;
    return (days - sinceMonday) * day - kSeoulOffsetSeconds;
}

}  // namespace services
