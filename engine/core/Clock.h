#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace engine {

// The one seam for time, the calendar, sleeping and seeds, so that a run can be replayed.
// The real clock follows the system; a virtual one (the playtest driver) advances only when told.
class Clock {
 public:
  static Clock& instance();

  // Seconds since the clock started.
  double seconds() const;
  // Local calendar time now, as seconds since the epoch.
  std::time_t now() const;
  // Blocks the calling thread (advances a virtual clock instead).
  void sleep(double seconds);
  // A seed for random engines: from the system, or fixed on a virtual clock.
  uint32_t seed() const;

  void useVirtual(std::time_t start, uint32_t seed);
  bool isVirtual() const { return virtual_; }
  void advance(double seconds);

 private:
  Clock();
  bool virtual_ = false;
  std::chrono::steady_clock::time_point origin_;
  double virtualSeconds_ = 0;
  std::time_t virtualStart_ = 0;
  uint32_t seed_ = 0;
};

}  // namespace engine
