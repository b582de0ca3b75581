// Kept apart: the codec library's headers redefine some maths functions as macros.
#include <spandsp.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "voices/Audio.h"

namespace bake::voices {

bool decodeG722(const std::string& path, Sound& sound, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    error = "is empty";
    return false;
  }
  // A null state asks the library to allocate one, which g722_decode_free releases after the
  // single decoding call.
  g722_decode_state_t* state = g722_decode_init(nullptr, 64000, 0);
  if (!state) {
    error = "cannot start the G.722 decoder";
    return false;
  }
  // At 64 kbit/s a second is 8000 bytes and 16000 samples, so each byte gives two; 16 more are
  // spare.
  std::vector<int16_t> pcm(bytes.size() * 2 + 16);
  int made = g722_decode(state, pcm.data(), bytes.data(), int(bytes.size()));
  g722_decode_free(state);
  sound.rate = 16000;
  // A negative count becomes an empty sound. Dividing by 32768 below maps the lowest value,
  // -32768, to exactly -1.
  sound.samples.resize(size_t(std::max(made, 0)));
  for (size_t i = 0; i < sound.samples.size(); ++i) sound.samples[i] = float(pcm[i]) / 32768.0f;
  return true;
}

}  // namespace bake::voices
