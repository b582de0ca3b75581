#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Clock.h"

namespace utilsTarvik::vectorUtils {

// One 32-bit value from the system's random device. On a virtual clock the clock's seed and a count of the
// calls, so that a run replays and yet two calls differ.
inline uint32_t deviceSeed() {
  auto& clock = engine::Clock::instance();
  static uint32_t calls = 0;
  if (clock.isVirtual()) return clock.seed() + 0x9e3779b9u * ++calls;
  uint32_t value = 0;
  std::ifstream device("/dev/urandom", std::ios::binary);
  if (device) device.read(reinterpret_cast<char*>(&value), sizeof value);
  if (!device) value = uint32_t(std::random_device{}());
  return value;
}

// Shuffles in place with a generator seeded afresh at each call.
template <class T>
void shuffle(std::vector<T>& values) {
  if (values.size() <= 1) return;
  std::mt19937 generator(deviceSeed());
  const size_t n = values.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    std::uniform_int_distribution<size_t> pick(0, n - 1 - i);
    size_t j = pick(generator);
    if (j != 0) std::swap(values[i], values[i + j]);
  }
}

// The generator of select_randomly, seeded once: one per element type.
template <class T>
std::mt19937& pickGenerator() {
  static std::mt19937 generator(deviceSeed());
  return generator;
}

// An element of the non-empty range [first, last), chosen uniformly.
template <class Iterator>
Iterator select_randomly(Iterator first, Iterator last) {
  auto& generator = pickGenerator<std::remove_cv_t<typename std::iterator_traits<Iterator>::value_type>>();
  auto count = std::distance(first, last);
  std::uniform_int_distribution<decltype(count)> pick(0, count - 1);
  std::advance(first, pick(generator));
  return first;
}

}  // namespace utilsTarvik::vectorUtils
