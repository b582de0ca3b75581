#pragma once

#include <string>
#include <vector>

#include "Recipe.h"

namespace bake::effects {

// Renders every layer, mixes them, shapes the result and encodes it as a constant-bitrate MP3 at `outFile` (through a
// temporary file and a rename). `scratchDir` must belong to this sound alone; it is emptied and reused.
bool makeSound(const Sound& sound, const std::string& outFile, const std::string& scratchDir, std::string& error);

constexpr int kBitrate = 96;  // kbit/s, constant, mono

}  // namespace bake::effects
