#pragma once
// Calendar time in whole seconds; the tests pass their own.

#include <cstdint>
#include <ctime>
#include <functional>

namespace orlamo {

using PassClock = std::function<std::int64_t()>;

inline std::int64_t SystemSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace orlamo
