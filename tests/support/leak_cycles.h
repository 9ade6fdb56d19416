// How many times a leak test repeats a life cycle once its caches have settled. The tests
// compare what the process holds strictly (nothing more than before), so one object kept per
// cycle shows as this many. A cycle costs 20-100 ms under Wine, most of it filling fresh
// bitmaps; more rounds would add time, not reach.
#pragma once

namespace tovik::test {

inline constexpr int kLeakCycles = 30;

}  // namespace tovik::test
