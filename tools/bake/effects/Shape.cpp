#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace bake::effects {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSilentDb = -120;

double toDb(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : kSilentDb; }
double fromDb(double db) { return std::pow(10.0, db / 20); }

float peakOf(const std::vector<float>& x) {
  float peak = 0;
  for (float s : x) peak = std::max(peak, std::abs(s));
  return peak;
}

// Mean power of the 10 ms blocks within 30 dB of the loudest, so pauses inside a sound do not count.
double activePower(const std::vector<float>& x) {
  const size_t block = kRate / 100;
  std::vector<double> powers;
  for (size_t at = 0; at < x.size(); at += block) {
    size_t end = std::min(x.size(), at + block);
    double sum = 0;
    for (size_t i = at; i < end; ++i) sum += double(x[i]) * x[i];
    powers.push_back(sum / double(end - at));
  }
  if (powers.empty()) return 0;
  double loudest = *std::max_element(powers.begin(), powers.end());
  double sum = 0;
  int count = 0;
  for (double p : powers)
    if (p > 0 && p >= loudest * 1e-3) sum += p, ++count;
  return count ? sum / count : 0;
}

void ramp(std::vector<float>& x, size_t length, bool in) {
  length = std::min(length, x.size());
  for (size_t i = 0; i < length; ++i) {
    double w = 0.5 - 0.5 * std::cos(kPi * double(i) / double(length));
    x[in ? i : x.size() - 1 - i] *= float(w);
  }
}

size_t samplesOf(double ms) { return size_t(std::lround(ms * kRate / 1000)); }

constexpr double kLimitDb = 6;  // the most a peak is pulled down; beyond that the whole sound is turned down

// Holds every sample under `ceiling`. The gain each sample needs is spread over 3 ms on both sides and then averaged
// over the same width: the average around a peak only takes values no higher than the peak's own need, so no peak
// escapes, and the gain moves smoothly enough not to click.
void limit(std::vector<float>& x, float ceiling) {
  const long reach = long(samplesOf(3)), n = long(x.size());
  std::vector<float> need(x.size()), spread(x.size());
  bool any = false;
  for (long i = 0; i < n; ++i) {
    float a = std::abs(x[i]);
    need[i] = a > ceiling ? ceiling / a : 1.0f;
    any = any || a > ceiling;
  }
  if (!any) return;
  for (long i = 0; i < n; ++i) {
    float low = 1.0f;
    for (long j = std::max(0L, i - reach); j <= std::min(n - 1, i + reach); ++j) low = std::min(low, need[j]);
    spread[i] = low;
  }
  std::vector<double> sums(x.size() + 1, 0.0);
  for (long i = 0; i < n; ++i) sums[i + 1] = sums[i] + spread[i];
  for (long i = 0; i < n; ++i) {
    long from = i - reach, to = i + reach + 1;
    // Past the ends the gain counts as 1, as if the sound went on at full gain.
    double sum = sums[std::min(to, n)] - sums[std::max(from, 0L)];
    sum += double(std::max(0L, -from) + std::max(0L, to - n));
    x[i] *= std::min(float(sum / double(2 * reach + 1)), need[i]);
  }
}

}  // namespace

Measure measure(const std::vector<float>& x) {
  Measure m;
  m.seconds = double(x.size()) / kRate;
  float peak = peakOf(x);
  m.peakDb = toDb(peak);
  double sum = 0;
  for (float s : x) sum += double(s) * s;
  m.rmsDb = x.empty() ? kSilentDb : 10 * std::log10(std::max(sum / double(x.size()), 1e-12));
  double active = activePower(x);
  m.activeRmsDb = active > 0 ? 10 * std::log10(active) : kSilentDb;
  float gate = peak * float(fromDb(-40));
  size_t first = 0;
  while (first < x.size() && std::abs(x[first]) <= gate) ++first;
  m.leadMs = 1000.0 * double(first) / kRate;
  return m;
}

bool shape(std::vector<float>& x, const Shaping& shaping, std::string& error) {
  float peak = peakOf(x);
  if (peak < fromDb(-80)) {
    error = "the sound is silent";
    return false;
  }
  // Start 2 ms before the sound rises within 36 dB of its peak; keep its tail down to 60 dB under the peak.
  float startGate = peak * float(fromDb(-36)), endGate = peak * float(fromDb(-60));
  size_t first = 0, last = x.size() - 1;
  while (std::abs(x[first]) <= startGate) ++first;
  while (last > first && std::abs(x[last]) <= endGate) --last;
  first = first > samplesOf(2) ? first - samplesOf(2) : 0;
  last = std::min(x.size(), last + 1 + samplesOf(10));
  size_t longest = samplesOf(shaping.maxSeconds * 1000);
  bool cut = last - first > longest;
  if (cut) last = first + longest;
  x = std::vector<float>(x.begin() + long(first), x.begin() + long(last));

  // Level to the active RMS, letting the limiter take at most kLimitDb off the loudest peaks.
  double gainDb = shaping.rmsDb - 10 * std::log10(activePower(x));
  gainDb = std::min(gainDb, shaping.ceilingDb + kLimitDb - toDb(peakOf(x)));
  float gain = float(fromDb(gainDb));
  for (float& s : x) s *= gain;
  limit(x, float(fromDb(shaping.ceilingDb)));

  ramp(x, samplesOf(shaping.fadeInMs), true);
  ramp(x, samplesOf(cut ? shaping.cutFadeMs : shaping.fadeOutMs), false);
  return true;
}

bool readFloats(const std::string& file, std::vector<float>& samples, std::string& error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot read " + file;
    return false;
  }
  auto bytes = size_t(in.tellg());
  samples.assign(bytes / sizeof(float), 0.0f);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
  if (!in) {
    error = "short read of " + file;
    return false;
  }
  return true;
}

bool writeWav(const std::string& file, const std::vector<float>& samples, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&](uint16_t v) {
    out.put(char(v & 0xff));
    out.put(char(v >> 8));
  };
  uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  put32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  out.write("data", 4);
  put32(dataBytes);
  for (float s : samples) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(uint16_t(int16_t(v)));
  }
  out.flush();
  if (!out) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace bake::effects
