#include "platform/local_clock.h"

#include <algorithm>
#include <ctime>

namespace zkp {

LocalClock::LocalClock() {
  // localtime_r need not read TZ itself; reading it once here makes every
  // reading follow the TZ the program started with.
  tzset();
}

TimeOfDay LocalClock::now() {
  timespec ts{};
  std::tm local{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || localtime_r(&ts.tv_sec, &local) == nullptr) {
    return {};  // no clock at all: every reading is midnight
  }
  return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
          static_cast<int>(ts.tv_nsec / 10'000'000)};
}

}  // namespace zkp
