/*
 * Draws numbers from one shared generator that is created on first use.
 */
#include "core/Random.h"

#include "core/Clock.h"

namespace engine {

std::mt19937& randomEngine() {
  // The seed is read once, so a virtual clock must be set up before the first draw to affect it.
  static std::mt19937 engine(Clock::instance().seed());
  return engine;
}

void reseedRandom(uint32_t seed) { randomEngine().seed(seed); }

float random01() { return std::uniform_real_distribution<float>(0.f, 1.f)(randomEngine()); }

int randomInt(int low, int high) {
  if (high < low) std::swap(low, high);
  return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

}  // namespace engine
