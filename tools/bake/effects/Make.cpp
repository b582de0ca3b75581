/*
 * Builds one sound effect by running command-line tools in a scratch folder and shaping the
 * samples in memory between them. Each layer becomes its own float WAV, sox mixes these into raw
 * floats, shape() trims and levels them, and lame encodes the result. The first step that fails
 * ends the work, with its reason in `error`.
 */
#include "Make.h"

#include <filesystem>
#include <fstream>

#include "Shape.h"
#include "common/Run.h"

namespace bake::effects {

namespace fs = std::filesystem;

namespace {

// Layers stay in float so that mixing and filtering never round; sox's own random numbers are fixed with -R.
const std::vector<std::string> kFloatMono = {"-r", std::to_string(kRate), "-c", "1", "-b", "32",
                                             "-e", "floating-point"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool run(const std::vector<std::string>& argv, const std::string& dir, std::string& error) {
  return runProgram(argv, dir + "/log.txt", error);
}

// The layer as a mono float WAV.
bool renderLayer(const Layer& layer, const std::string& dir, const std::string& out, std::string& error) {
  // Synthesis needs one sox call and returns at once. The other kinds only settle which file is
  // the source, then share the sox call at the end, which brings it to the common format and
  // applies the layer's effects.
  std::string source;
  switch (layer.kind) {
    case Layer::Kind::Synthesis:
      return run(join(join({"sox", "-R", "-n"}, kFloatMono), join({out}, layer.sox)), dir, error);
    case Layer::Kind::Recorded:
      source = layer.file;
      break;
    case Layer::Kind::Instrument: {
      std::ofstream abc(dir + "/tune.abc", std::ios::trunc);
      for (const auto& line : layer.abc) abc << line << "\n";
      // Closing flushes the tune to disk before abc2midi opens it.
      abc.close();
      if (!run({"abc2midi", dir + "/tune.abc", "-o", dir + "/tune.mid"}, dir, error)) return false;
      if (!fs::exists(dir + "/tune.mid")) {
        error = "abc2midi made no MIDI file";
        return false;
      }
      source = dir + "/tune.wav";
      // No MIDI input, no interactive shell and no chorus: fluidsynth renders the tune straight to
      // the file and exits.
      if (!run({"fluidsynth", "-n", "-i", "-q", "-C", "0", "-r", std::to_string(kRate), "-F", source, kSoundFont,
                dir + "/tune.mid"},
               dir, error))
        return false;
      break;
    }
    case Layer::Kind::Speech:
      source = dir + "/speech.wav";
      if (!run(join(join({"espeak-ng"}, layer.speech), {"-w", source, layer.text}), dir, error)) return false;
      break;
  }
  return run(join(join({"sox", "-R", source}, kFloatMono), join({out}, layer.sox)), dir, error);
}

bool mix(const Sound& sound, const std::vector<std::string>& layers, const std::string& dir, const std::string& out,
         std::string& error) {
  std::vector<std::string> argv = {"sox", "-R"};
  // sox refuses to mix a single input, so a lone layer goes through as a plain conversion.
  if (layers.size() > 1) argv.push_back("-m");
  for (size_t i = 0; i < layers.size(); ++i) {
    // The -v option applies to the input file named right after it, so it has to come before the
    // layer's path.
    if (sound.layers[i].volume > 0) argv.insert(argv.end(), {"-v", std::to_string(sound.layers[i].volume)});
    argv.push_back(layers[i]);
  }
  // Headerless 32-bit floats, the layout readFloats expects. The effects in `post` follow the
  // output name, where sox looks for them.
  argv = join(argv, {"-t", "f32", "-r", std::to_string(kRate), "-c", "1", out});
  return run(join(argv, sound.post), dir, error);
}

bool encode(const std::vector<float>& samples, const std::string& dir, const std::string& outFile, std::string& error) {
  // The MP3 is written beside its final name and renamed once lame has succeeded, so an encoder
  // that fails midway leaves no partial file under the real name.
  std::string wav = dir + "/final.wav", temporary = outFile + ".part";
  if (!writeWav(wav, samples, error)) return false;
  if (!run({"lame", "--quiet", "--noreplaygain", "--cbr", "-b", std::to_string(kBitrate), "-m", "m", "-q", "2", wav,
            temporary},
           dir, error))
    return false;
  std::error_code failure;
  fs::rename(temporary, outFile, failure);
  if (failure) {
    error = "cannot rename " + temporary + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace

bool makeSound(const Sound& sound, const std::string& outFile, const std::string& scratchDir, std::string& error) {
  std::error_code failure;
  fs::remove_all(scratchDir, failure);
  fs::create_directories(scratchDir, failure);
  // The sound's path may contain folders of its own, which lame would not create.
  if (!failure) fs::create_directories(fs::path(outFile).parent_path(), failure);
  if (failure) {
    error = "cannot make the folders for " + outFile + ": " + failure.message();
    return false;
  }
  std::vector<std::string> layers;
  for (size_t i = 0; i < sound.layers.size(); ++i) {
    // Numbered by position, because mix() pairs each file with the volume of the layer at the same
    // index.
    layers.push_back(scratchDir + "/layer" + std::to_string(i) + ".wav");
    if (!renderLayer(sound.layers[i], scratchDir, layers.back(), error)) return false;
  }
  std::string mixed = scratchDir + "/mix.f32";
  std::vector<float> samples;
  if (!mix(sound, layers, scratchDir, mixed, error) || !readFloats(mixed, samples, error)) return false;
  if (!shape(samples, sound.shaping, error)) return false;
  return encode(samples, scratchDir, outFile, error);
}

}  // namespace bake::effects
