#pragma once
// The weekly board's period: a week starts on Monday at 00:00 in Asia/Seoul. Korea has kept
// UTC+9 without daylight saving since 1988, so the offset is a constant here rather than a
// time-zone database lookup that a server's configuration could change.
#include <cstdint>

namespace services {

inline constexpr int64_t kSeoulOffsetSeconds = 9 * 3600;

// The Unix time of the Monday 00:00 (Seoul) that starts the week holding `unixSeconds`.
int64_t seoulWeekStart(int64_t unixSeconds);

}  // namespace services
