/*
 * Measures, cleans and levels mono sounds held in memory, and reads and writes them as files. Two
 * measurements carry the rest: short unweighted frames decide where a clip starts and ends, and
 * gated K-weighted blocks decide its gain; both come from the same sliding-window averages.
 * Filtering and levelling change a sound in place, while trimming and joining return a new one.
 * Minus infinity stands for silence throughout, and callers test for it before doing arithmetic on
 * a level.
 */
#include "voices/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <sstream>

namespace bake::voices {

namespace {

// Equal to itself and below every finite level, so it can start a running maximum and be tested
// with ==.
constexpr double kSilence = -std::numeric_limits<double>::infinity();

double toDb(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : kSilence; }
double fromDb(double db) { return std::pow(10.0, db / 20); }
// Rounds to the nearest sample, halves upwards: at 44100 Hz, 5 ms is 220.5 and gives 221, while 1
// ms is 44.1 and gives 44.
size_t samplesOf(double ms, int rate) { return size_t(std::lround(ms * rate / 1000)); }

// A second-order filter with its coefficients already divided by a0. z1 and z2 carry the past from
// sample to sample, so each sound needs a fresh filter and its samples in order.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double step(double x) {
    double y = b0 * x + z1;
    // z1 takes the old z2, so it must be updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The numerator sums to zero, (1 + c) / 2 * (1 - 2 + 1), so a constant offset is removed entirely.
Biquad butterworthHighPass(double hz, int rate) {
  double w = 2 * std::numbers::pi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * std::numbers::sqrt2 / 2);
  double a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// The two filters of the K weighting, derived for any rate from their analogue prototypes.
std::vector<Biquad> kWeighting(int rate) {
  double k = std::tan(std::numbers::pi * 1681.974450955533 / rate), q = 0.7071752369554196;
  double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
  q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  // Unlike the shelf, this stage keeps its numerator at 1, -2, 1, without dividing by a0.
  Biquad low{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  return {shelf, low};
}

// Mean squares of windows of `window` samples every `hop` samples; with `coverEnd`, one more window ends with the
// sound, so its last few milliseconds are never left out.
std::vector<double> windowPowers(const std::vector<double>& squares, size_t window, size_t hop, bool coverEnd) {
  // With running sums a window costs one subtraction whatever its length. Squares 1, 4, 9 give 0,
  // 1, 5, 14, so windows of two average (5 - 0) / 2 = 2.5 and (14 - 1) / 2 = 6.5.
  std::vector<double> prefix(squares.size() + 1, 0.0);
  for (size_t i = 0; i < squares.size(); ++i) prefix[i + 1] = prefix[i] + squares[i];
  std::vector<double> powers;
  if (squares.empty()) return powers;
  // A sound shorter than one window is averaged as a whole. This also makes the loop below run at
  // least once, so start - hop cannot wrap below zero.
  window = std::min(window, squares.size());
  auto power = [&](size_t start) { return (prefix[start + window] - prefix[start]) / double(window); };
  size_t start = 0;
  for (; start + window <= squares.size(); start += hop) powers.push_back(power(start));
  // start is now one hop past the last window. With 10 squares, window 4 and hop 4, the windows
  // begin at 0 and 4 and end at 8, so one more is added from 6 to 10.
  if (coverEnd && start - hop + window < squares.size()) powers.push_back(power(squares.size() - window));
  return powers;
}

std::vector<double> squaresOf(const Sound& sound) {
  std::vector<double> squares(sound.samples.size());
  for (size_t i = 0; i < squares.size(); ++i) squares[i] = double(sound.samples[i]) * sound.samples[i];
  return squares;
}

// 5 ms windows every millisecond, in dB.
struct Frames {
  // Both are in samples; db[i] describes the window that begins at sample i * hop.
  size_t window, hop;
  std::vector<double> db;
  double loudest = kSilence;
};

Frames framesOf(const Sound& sound) {
  // Both sizes are at least 1, because a hop of 0 would keep windowPowers looping forever.
  Frames frames{std::max<size_t>(1, samplesOf(5, sound.rate)), std::max<size_t>(1, samplesOf(1, sound.rate)), {}};
  for (double p : windowPowers(squaresOf(sound), frames.window, frames.hop, false)) {
    frames.db.push_back(p > 0 ? 10 * std::log10(p) : kSilence);
    frames.loudest = std::max(frames.loudest, frames.db.back());
  }
  return frames;
}

// Raised-cosine fades. The half-sample offset keeps the curve symmetric: a fade of two samples
// multiplies by about 0.146 and 0.854. On a clip shorter than both fades together they overlap and
// their gains multiply.
void fadeEnds(Sound& sound, double inMs, double outMs) {
  size_t n = sound.samples.size();
  size_t in = std::min(n, samplesOf(inMs, sound.rate)), out = std::min(n, samplesOf(outMs, sound.rate));
  for (size_t i = 0; i < in; ++i)
    sound.samples[i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * (double(i) + 0.5) / double(in)));
  for (size_t i = 0; i < out; ++i)
    sound.samples[n - 1 - i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * (double(i) + 0.5) / double(out)));
}

// The gain that holds every sample under `ceiling`: the needed gain, spread over a look-ahead on both sides of each
// peak, recovering slowly afterwards, then smoothed with a window no wider than the spread, so no peak escapes.
std::vector<double> limiterGain(const std::vector<float>& x, double ceiling, int rate) {
  size_t n = x.size(), reach = std::max<size_t>(1, samplesOf(3, rate));
  std::vector<double> need(n), spread(n), gain(n);
  for (size_t i = 0; i < n; ++i) need[i] = std::abs(x[i]) > ceiling ? ceiling / std::abs(x[i]) : 1.0;
  std::deque<size_t> window;  // indices of increasing need: a sliding minimum over [i - reach, i + reach]
  for (size_t i = 0, next = 0; i < n; ++i) {
    // An earlier index whose need is no smaller can never be the minimum again once next is in the
    // window, so it is dropped. Each index enters and leaves once, which keeps the whole scan
    // linear.
    for (; next < n && next <= i + reach; ++next) {
      while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() + reach < i) window.pop_front();
    spread[i] = need[window.front()];
  }
  // The gain falls at once but climbs back by this fraction of the remaining distance to 1 per
  // sample, a time constant of 60 ms. The pass only ever lowers spread, so the minima around the
  // peaks still hold.
  double recovery = 1 - std::exp(-1.0 / (0.06 * rate));
  for (size_t i = 1; i < n; ++i) spread[i] = std::min(spread[i], spread[i - 1] + (1 - spread[i - 1]) * recovery);
  std::vector<double> prefix(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + spread[i];
  // Each spread value within reach of a peak is at most that peak's need, so their mean is too.
  // That holds only while the averaging window is no wider than the minimum's.
  for (size_t i = 0; i < n; ++i) {
    size_t lo = i >= reach ? i - reach : 0, hi = std::min(n, i + reach + 1);
    // Past the ends the window counts as gain 1; the last minimum keeps the peaks there under the ceiling too.
    double sum = prefix[hi] - prefix[lo] + double((2 * reach + 1) - (hi - lo));
    gain[i] = std::min(sum / double(2 * reach + 1), need[i]);
  }
  return gain;
}

// Writes byte by byte, so the host's byte order does not matter: 44100 (0xAC44) in four bytes
// becomes 44 AC 00 00.
void putLittle(std::ostream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string Shaping::describe() const {
  std::ostringstream text;
  // This text goes into the recipe, so a new Shaping field has to be added here. The block length
  // and step are written out as words and must follow the numbers used in loudness.
  text << "high-pass " << highPassHz << " Hz; trim start -" << startThresholdDb << " dB, end -" << endThresholdDb
       << " dB, pre-roll " << preRollMs << " ms, hold " << holdMs << " ms; fades " << fadeInMs << "/" << fadeOutMs
       << " ms; loudness " << loudnessDb << " dB K-weighted, gated 200 ms blocks every 10 ms; ceiling " << ceilingDb
       << " dBFS";
  return text.str();
}

double loudness(const Sound& sound) {
  if (sound.samples.empty() || sound.rate <= 0) return kSilence;
  auto filters = kWeighting(sound.rate);
  std::vector<double> squares(sound.samples.size());
  for (size_t i = 0; i < squares.size(); ++i) {
    double y = sound.samples[i];
    for (auto& f : filters) y = f.step(y);
    squares[i] = y * y;
  }
  auto blocks = windowPowers(squares, samplesOf(200, sound.rate), samplesOf(10, sound.rate), true);
  // Averages the power, not the decibels, of the blocks above the gate. The p > 0 test keeps zero
  // blocks away from the logarithm.
  auto gatedMean = [&](double gateDb) {
    double sum = 0;
    int count = 0;
    for (double p : blocks)
      if (p > 0 && -0.691 + 10 * std::log10(p) > gateDb) sum += p, ++count;
    return count ? -0.691 + 10 * std::log10(sum / count) : kSilence;
  };
  // The first pass ignores near-silence and the second whatever lies 10 dB or more below the first
  // result: with -20 from the first, blocks at -30 or lower no longer count. Pauses thus do not
  // pull the loudness down.
  double ungated = gatedMean(-70);
  return ungated == kSilence ? kSilence : gatedMean(ungated - 10);
}

double peakDb(const Sound& sound) {
  float peak = 0;
  for (float s : sound.samples) peak = std::max(peak, std::abs(s));
  return toDb(peak);
}

// For a silent sound no frame passes, since minus infinity is not above itself, and the full
// length is returned.
double leadingSilence(const Sound& sound, double belowLoudestDb) {
  auto frames = framesOf(sound);
  for (size_t i = 0; i < frames.db.size(); ++i)
    if (frames.db[i] > frames.loudest - belowLoudestDb) return double(i * frames.hop) / sound.rate;
  return sound.seconds();
}

void highPass(Sound& sound, double hz) {
  auto filter = butterworthHighPass(hz, sound.rate);
  for (auto& s : sound.samples) s = float(filter.step(s));
}

// Returns a clip without samples when the sound is empty or silent; make relies on that to report
// a silent source.
Sound trim(const Sound& sound, const Shaping& shaping) {
  Sound clip{sound.rate, {}};
  auto frames = framesOf(sound);
  // Without this return the loop below would find no frame to stop at. Otherwise the loudest frame
  // stops it, provided the threshold is above 0.
  if (frames.loudest == kSilence) return clip;
  size_t first = 0, last = 0;
  while (frames.db[first] <= frames.loudest - shaping.startThresholdDb) ++first;
  for (size_t i = 0; i < frames.db.size(); ++i)
    if (frames.db[i] > frames.loudest - shaping.endThresholdDb) last = i;
  size_t preRoll = samplesOf(shaping.preRollMs, sound.rate), hold = samplesOf(shaping.holdMs, sound.rate);
  // Compared before subtracting because the sizes are unsigned. At 44100 Hz the pre-roll is 176
  // samples and the hop 44: first = 10 begins at 440 - 176 = 264, and first = 4 begins at 0.
  size_t begin = first * frames.hop > preRoll ? first * frames.hop - preRoll : 0;
  size_t end = std::min(sound.samples.size(), last * frames.hop + frames.window + hold);
  clip.samples.assign(sound.samples.begin() + long(begin), sound.samples.begin() + long(end));
  // With the default shaping, a full pre-roll (4 ms) and hold (25 ms) are longer than the fades (3
  // and 12 ms), so the fades leave the voice itself alone.
  fadeEnds(clip, shaping.fadeInMs, shaping.fadeOutMs);
  return clip;
}

// The rate of the first clip is taken for all, so the clips must share one rate. An empty list
// gives an empty sound with rate 0.
Sound join(const std::vector<Sound>& clips, double gapMs) {
  Sound joined{clips.empty() ? 0 : clips.front().rate, {}};
  for (size_t i = 0; i < clips.size(); ++i) {
    if (i > 0) joined.samples.insert(joined.samples.end(), samplesOf(gapMs, joined.rate), 0.0f);
    joined.samples.insert(joined.samples.end(), clips[i].samples.begin(), clips[i].samples.end());
  }
  return joined;
}

void level(Sound& sound, const Shaping& shaping) {
  double measured = loudness(sound);
  if (measured == kSilence) return;
  // Each pass starts again from these samples, so limiting is never applied on top of earlier
  // limiting.
  const std::vector<float> original = sound.samples;
  double ceiling = fromDb(shaping.ceilingDb), gainDb = shaping.loudnessDb - measured;
  // Limiting takes a little loudness away, so the gain is corrected and the limiter runs again.
  for (int pass = 0; pass < 8; ++pass) {
    float gain = float(fromDb(gainDb));
    for (size_t i = 0; i < original.size(); ++i) sound.samples[i] = original[i] * gain;
    auto limit = limiterGain(sound.samples, ceiling, sound.rate);
    for (size_t i = 0; i < limit.size(); ++i) sound.samples[i] = float(sound.samples[i] * limit[i]);
    // Whatever the limiter took is added to the next gain. From -24 to -18 dB the gain starts at 6
    // dB; if the result measures -18.3, the next pass uses 6.3. After eight passes the last result
    // stands.
    double error = shaping.loudnessDb - loudness(sound);
    if (std::abs(error) < 0.05) break;
    gainDb += error;
  }
}

bool readFloats(const std::string& path, int rate, Sound& sound, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  sound.rate = rate;
  // The file carries no rate or header, so the caller must know the rate. Bytes that do not fill a
  // float are dropped: 10 bytes make 2 samples.
  sound.samples.resize(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), sound.samples.size() * sizeof(float), reinterpret_cast<char*>(sound.samples.data()));
  return true;
}

bool writeWav16(const std::string& path, const Sound& sound, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
  // count, plus the data.
  putLittle(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLittle(out, 16, 4);
  putLittle(out, 1, 2);  // PCM
  putLittle(out, 1, 2);  // mono
  putLittle(out, uint32_t(sound.rate), 4);
  // Bytes per second, then bytes per sample frame, then bits per sample, all for one 16-bit
  // channel.
  putLittle(out, uint32_t(sound.rate) * 2, 4);
  putLittle(out, 2, 2);
  putLittle(out, 16, 2);
  out.write("data", 4);
  putLittle(out, dataBytes, 4);
  for (float s : sound.samples) {
    // Clamping comes first so that a sample beyond full scale cannot wrap round in 16 bits; 1.0
    // becomes 32767 and -1.0 becomes -32767.
    auto value = static_cast<int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    putLittle(out, static_cast<uint16_t>(value), 2);
  }
  // A file that could not be opened is noticed here too, as writes to a failed stream do nothing.
  if (!out) error = "cannot be written";
  return bool(out);
}

}  // namespace bake::voices
