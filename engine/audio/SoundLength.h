#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The playing time of an encoded sound, in seconds, read from its headers without decoding it:
// WAV from its data chunk, MP3 by walking its frames (encoder delay and padding taken off when the
// encoder recorded them), Ogg Vorbis and Opus from the last page's sample position.
// Negative when the bytes are none of these.
float soundLength(const uint8_t* data, size_t size);

}  // namespace engine
