#pragma once

// Small files made on the spot by the scene tests: text, plain pictures and a short silent sound.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/Image.h"

namespace testfiles {

inline void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A picture of w x h pixels, all of one grey (or the given bytes per channel).
inline void writePicture(const std::filesystem::path& file, int w, int h, uint8_t value = 200) {
  std::filesystem::create_directories(file.parent_path());
  engine::Bytes pixels(size_t(w) * size_t(h) * 4, value);
  engine::Image::fromPixels(w, h, 4, pixels)->savePng(file.string());
}

// A picture of w x h pixels, all of one colour.
inline void writePicture(const std::filesystem::path& file, int w, int h, engine::Color4B c) {
  std::filesystem::create_directories(file.parent_path());
  engine::Bytes pixels;
  for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
  engine::Image::fromPixels(w, h, 4, pixels)->savePng(file.string());
}

// Silence as a WAV file, 0.1 s unless told otherwise (the player reads the bytes, whatever the name says).
inline void writeSound(const std::filesystem::path& file, int ms = 100) {
  const uint32_t samples = uint32_t(22050 * ms / 1000);
  std::string out = "RIFF";
  auto put = [&out](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
  };
  put(36 + samples * 2, 4);
  out += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
  out += "data";
  put(samples * 2, 4);
  out.append(size_t(samples) * 2, '\0');
  writeText(file, out);
}

}  // namespace testfiles
