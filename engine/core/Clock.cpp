/*
 * Answers from the system's clocks until useVirtual() is called, and from then on from a counter
 * that only sleep() and advance() move.
 */
#include "core/Clock.h"

#include <random>
#include <thread>

namespace engine {

Clock& Clock::instance() {
  static Clock clock;
  return clock;
}

// A steady clock keeps seconds() from jumping when the system time is changed.
Clock::Clock() : origin_(std::chrono::steady_clock::now()) {}

double Clock::seconds() const {
  if (virtual_) return virtualSeconds_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

std::time_t Clock::now() const {
  // The fraction is cut off: 59.9 virtual seconds after the start still read as start + 59.
  if (virtual_) return virtualStart_ + std::time_t(virtualSeconds_);
  return std::time(nullptr);
}

void Clock::sleep(double seconds) {
  if (seconds <= 0) return;
  if (virtual_)
    virtualSeconds_ += seconds;
  else
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

uint32_t Clock::seed() const {
  if (virtual_) return seed_;
  return std::random_device{}();
}

void Clock::useVirtual(std::time_t start, uint32_t seed) {
  virtual_ = true;
  virtualStart_ = start;
  virtualSeconds_ = 0;
  seed_ = seed;
}

void Clock::advance(double seconds) { virtualSeconds_ += seconds; }

}  // namespace engine
