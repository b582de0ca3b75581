#include "audio/SoundLength.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace engine {

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t size() const { return size_; }
  bool has(size_t at, size_t count) const { return at <= size_ && count <= size_ - at; }
  bool is(size_t at, std::string_view text) const {
    return has(at, text.size()) && std::memcmp(data_ + at, text.data(), text.size()) == 0;
  }
  uint32_t u8(size_t at) const { return data_[at]; }
  uint32_t le16(size_t at) const { return u8(at) | u8(at + 1) << 8; }
  uint32_t le32(size_t at) const { return le16(at) | le16(at + 2) << 16; }
  uint64_t le64(size_t at) const { return le32(at) | uint64_t(le32(at + 4)) << 32; }
  uint32_t be32(size_t at) const { return u8(at) << 24 | u8(at + 1) << 16 | u8(at + 2) << 8 | u8(at + 3); }
  // Position of the last occurrence of text that starts before `before`, or npos.
  size_t findLast(std::string_view text, size_t before) const {
    for (size_t at = std::min(before, size_ >= text.size() ? size_ - text.size() + 1 : 0); at-- > 0;)
      if (is(at, text)) return at;
    return std::string_view::npos;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

float wavLength(const Bytes& b) {
  if (!b.is(0, "RIFF") || !b.is(8, "WAVE")) return -1;
  uint32_t byteRate = 0;
  for (size_t at = 12; b.has(at, 8);) {
    uint32_t size = b.le32(at + 4);
    size_t body = at + 8;
    if (b.is(at, "fmt ") && b.has(body, 16)) byteRate = b.le32(body + 8);
    if (b.is(at, "data")) {
      if (byteRate == 0) return -1;
      // Streams written on the fly may leave the size unset: the rest of the file is the data then.
      size_t available = std::min<size_t>(size, b.size() - body);
      return float(double(available) / byteRate);
    }
    at = body + size + (size & 1);
  }
  return -1;
}

struct MpegFrame {
  size_t bytes = 0;
  int samples = 0;
  int rate = 0;
  bool mpeg1 = false;
};

MpegFrame mpegFrame(uint32_t h) {
  static constexpr std::array<std::array<int, 15>, 5> kKbps = {{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers II, III
  }};
  static constexpr std::array<int, 3> kRates = {44100, 48000, 32000};
  if ((h & 0xFFE00000u) != 0xFFE00000u) return {};
  uint32_t version = h >> 19 & 3, layerBits = h >> 17 & 3, rateIndex = h >> 12 & 15, srIndex = h >> 10 & 3;
  if (version == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || srIndex == 3) return {};
  int layer = 4 - int(layerBits);
  bool mpeg1 = version == 3;
  int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
  int bitrate = kKbps[table][rateIndex] * 1000;
  int rate = kRates[srIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  int padding = h >> 9 & 1;
  MpegFrame frame;
  frame.rate = rate;
  frame.mpeg1 = mpeg1;
  if (layer == 1) {
    frame.samples = 384;
    frame.bytes = size_t((12 * bitrate / rate + padding) * 4);
  } else {
    frame.samples = layer == 3 && !mpeg1 ? 576 : 1152;
    frame.bytes = size_t(frame.samples / 8 * bitrate / rate + padding);
  }
  return frame;
}

// The encoder's tag in the first frame, with the delay and padding it added.
struct EncoderTag {
  bool found = false;
  long trimmed = 0;
};

EncoderTag encoderTag(const Bytes& b, size_t frameAt, size_t frameBytes) {
  EncoderTag tag;
  size_t end = std::min(frameAt + frameBytes, b.size());
  for (size_t at = frameAt + 4; at + 8 <= end; ++at) {
    if (!b.is(at, "Xing") && !b.is(at, "Info")) continue;
    tag.found = true;
    uint32_t flags = b.be32(at + 4);
    size_t next = at + 8;
    if (flags & 1) next += 4;
    if (flags & 2) next += 4;
    if (flags & 4) next += 100;
    if (flags & 8) next += 4;
    // An encoder extension follows: 21 bytes of version, gain and flags, then 12 bits each of delay and padding.
    if (b.has(next, 24) && (b.is(next, "LAME") || b.is(next, "Lavc") || b.is(next, "Lavf"))) {
      size_t d = next + 21;
      long delay = long(b.u8(d) << 4 | b.u8(d + 1) >> 4);
      long padding = long((b.u8(d + 1) & 15) << 8 | b.u8(d + 2));
      tag.trimmed = delay + padding;
    }
    return tag;
  }
  return tag;
}

size_t id3Size(const Bytes& b) {
  if (!b.is(0, "ID3") || !b.has(0, 10)) return 0;
  size_t size = (b.u8(6) & 127) << 21 | (b.u8(7) & 127) << 14 | (b.u8(8) & 127) << 7 | (b.u8(9) & 127);
  return 10 + size + ((b.u8(5) & 0x10) ? 10 : 0);
}

float mp3Length(const Bytes& b) {
  constexpr size_t kSearch = 64 * 1024;  // how far junk before the first frame is skipped
  size_t at = id3Size(b);
  size_t searchEnd = at + kSearch;
  long samples = 0;
  int frames = 0, rate = 0;
  while (b.has(at, 4)) {
    MpegFrame frame = mpegFrame(b.be32(at));
    bool valid = frame.bytes > 4 && (frames == 0 || frame.rate == rate);
    if (!valid) {
      if (frames > 0 || at >= searchEnd) break;
      ++at;
      continue;
    }
    if (frames == 0) {
      rate = frame.rate;
      EncoderTag tag = encoderTag(b, at, frame.bytes);
      // The tag's own frame count is not trusted: a file cut short still carries it whole.
      if (tag.found) samples -= tag.trimmed + frame.samples;  // the tag frame holds no sound
    }
    samples += frame.samples;
    ++frames;
    at += frame.bytes;
  }
  // A lone header in arbitrary bytes is no stream: ask for two frames.
  if (frames < 2 || samples <= 0) return -1;
  return float(double(samples) / rate);
}

float oggLength(const Bytes& b) {
  if (!b.is(0, "OggS") || !b.has(0, 27)) return -1;
  size_t packet = 27 + b.u8(26);
  uint32_t serial = b.le32(14);
  double rate = 0, skip = 0;
  if (b.is(packet, "\x01vorbis") && b.has(packet, 16)) {
    rate = b.le32(packet + 12);
  } else if (b.is(packet, "OpusHead") && b.has(packet, 12)) {
    rate = 48000;  // Opus always decodes at this rate
    skip = b.le16(packet + 10);
  }
  if (rate <= 0) return -1;
  for (size_t at = b.size(); (at = b.findLast("OggS", at)) != std::string_view::npos;) {
    if (b.has(at, 27) && b.le32(at + 14) == serial) {
      uint64_t granule = b.le64(at + 6);
      if (granule != ~uint64_t(0)) return float(std::max(0.0, (double(granule) - skip) / rate));
    }
  }
  return -1;
}

}  // namespace

float soundLength(const uint8_t* data, size_t size) {
  Bytes b(data, size);
  if (b.is(0, "RIFF")) return wavLength(b);
  if (b.is(0, "OggS")) return oggLength(b);
  return mp3Length(b);
}

}  // namespace engine
