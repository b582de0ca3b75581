#pragma once

#include <random>

namespace engine {

// The engine's shared random engine, seeded through the clock seam.
std::mt19937& randomEngine();
void reseedRandom(uint32_t seed);

// Uniform real in [0, 1).
float random01();
// Uniform integer in [low, high].
int randomInt(int low, int high);

}  // namespace engine
