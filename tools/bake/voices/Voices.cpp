/*
 * Plans and makes the spoken-number sound files. Planning reads one sheet per language, finds the
 * external programs and adds one job per number, with a Work that holds what the job needs later.
 * A running job loads recorded clips or synthesised speech as mono floats at one rate, filters and
 * trims them, joins and levels the result, pads and encodes it, and publishes it to its outputs.
 * The functions that build the command lines serve both the runs and the recipe, so a changed
 * option also changes the recipe.
 */
#include "voices/Voices.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "common/Run.h"
#include "voices/Audio.h"
#include "voices/Sheet.h"

namespace fs = std::filesystem;

namespace bake {

namespace voices {

namespace {

// Every source is resampled to this rate before shaping, so clips of different origin can be
// joined sample by sample.
constexpr int kRate = 44100;
// Silence after each voice, so decoders that stop a frame early lose only silence.
constexpr int kTailPadMs = 30;
// The tower game loads the English voices from its own folder.
constexpr int kTowerFirst = 1, kTowerLast = 30;
const char* const kTowerFolder = "sounds/number/En";

// The synthesised voices: a female variant, slowed down for small listeners.
const char* const kSpeechVariant = "+f3";
const std::vector<std::string> kSpeechOptions = {"-s", "140", "-b", "1"};
// Constant bit rate without a loudness scan, so the same samples always make the same bytes; and no info frame, which
// decoders that do not know it play as 26 ms of silence before the voice.
const std::vector<std::string> kEncoderOptions = {
    "--quiet", "--noreplaygain", "-t", "--cbr", "-b", "64", "-m", "m", "-q", "2"};

// Paths of the external programs; empty means not found or, for speech, not needed. speechData is
// the synthesiser's data folder and stays empty when its version text does not name one.
struct Tools {
  std::string sox, lame, speech, speechData;
};

// Everything one voice needs, shared by the job's copies.
struct Work {
  std::string label;  // "Fr 21"
  Sheet::Kind kind = Sheet::Kind::speech;
  std::vector<std::string> clips;  // recorded clip files, in order
  std::string voice, text;         // or what to synthesise
  double gapMs = 0;
  Shaping shaping;
  // Relative to the output folder; each receives the same encoded file.
  std::vector<std::string> outputs;
  Tools tools;
};

std::vector<std::string> speechArgs(const Work& work, const std::string& wav) {
  std::vector<std::string> args = {work.tools.speech, "-v", work.voice + kSpeechVariant};
  args.insert(args.end(), kSpeechOptions.begin(), kSpeechOptions.end());
  args.insert(args.end(), {"-w", wav, work.text});
  return args;
}

// Raw 32-bit mono floats are what readFloats expects. -R makes sox use the same random numbers on
// each run, so equal input gives equal samples.
std::vector<std::string> resampleArgs(const Work& work, const std::string& in, const std::string& out) {
  return {work.tools.sox, "-R", "-V1", in, "-t", "f32", "-c", "1", out, "rate", "-v", std::to_string(kRate)};
}

std::vector<std::string> encodeArgs(const Work& work, const std::string& wav, const std::string& mp3) {
  std::vector<std::string> args = {work.tools.lame};
  args.insert(args.end(), kEncoderOptions.begin(), kEncoderOptions.end());
  args.insert(args.end(), {wav, mp3});
  return args;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// The file names are fixed words here, because real scratch paths differ from run to run and would
// change the recipe each time. The first line is part of each recipe, so editing it changes them
// all.
std::string recipeOf(const Work& work) {
  std::ostringstream recipe;
  recipe << "voice 1\n";
  if (work.kind == Sheet::Kind::recordings) {
    recipe << "clips " << joined(work.clips) << "\ngap " << work.gapMs << " ms\n";
  } else {
    recipe << "speech " << joined(speechArgs(work, "out.wav")) << "\n";
  }
  recipe << work.shaping.describe() << "; silence after " << kTailPadMs << " ms\n"
         << joined(resampleArgs(work, "in", "out")) << "\n"
         << joined(encodeArgs(work, "in.wav", "out.mp3")) << "\n";
  return recipe.str();
}

// A scratch folder of one job, gone when the job ends.
class Scratch {
 public:
  Scratch(const Context& context, const std::string& label) {
    // Shared by all scratch folders and atomic, so jobs on different threads get different names;
    // the process id separates processes. "Fr 21" may become "Fr-21.4242.0".
    static std::atomic<unsigned> counter{0};
    fs::path base = context.workDir.empty() ? fs::temp_directory_path() : fs::path(context.workDir) / "voices";
    std::string name = label;
    for (auto& c : name)
      if (c == ' ' || c == '/') c = '-';
    path_ = base / (name + "." + std::to_string(getpid()) + "." + std::to_string(counter++));
    // A folder that could not be made shows up later, when the first file cannot be written into
    // it.
    std::error_code ignored;
    fs::create_directories(path_, ignored);
  }
  ~Scratch() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  // Removed with the object, so Scratch is handed on by reference; the end of a copy would delete
  // the folder while it is still in use.
  fs::path path_;
};

// Leaves error alone on success, which matters because make tests whether it is empty.
bool runTool(const std::vector<std::string>& args, std::string& error) {
  Exit exit = run(args);
  if (!exit.ok()) error = describe(args, exit);
  return exit.ok();
}

// Any source as mono floats at the output rate.
bool resample(const Work& work, const Scratch& scratch, const std::string& in, Sound& sound, std::string& error) {
  // The same name serves each clip of a job; that works because the samples are read into memory
  // before the next clip is loaded.
  std::string out = scratch.file("clip.f32");
  return runTool(resampleArgs(work, in, out), error) && readFloats(out, kRate, sound, error);
}

bool loadClip(const Work& work, const Scratch& scratch, const std::string& path, Sound& sound, std::string& error) {
  // Raw G.722 is decoded here and written as a WAV file, whose header tells sox the rate; other
  // files go to sox directly.
  if (fs::path(path).extension() != ".g722") return resample(work, scratch, path, sound, error);
  std::string wav = scratch.file("clip.wav");
  Sound narrow;
  return decodeG722(path, narrow, error) && writeWav16(wav, narrow, error) &&
         resample(work, scratch, wav, sound, error);
}

bool loadSpeech(const Work& work, const Scratch& scratch, Sound& sound, std::string& error) {
  std::string wav = scratch.file("speech.wav");
  return runTool(speechArgs(work, wav), error) && resample(work, scratch, wav, sound, error);
}

// Copies the made file beside each output and renames it into place, so a reader never sees half a file.
bool publish(const Context& context, const Work& work, const std::string& made, std::string& error) {
  // Keeps the partial files of simultaneous jobs apart, together with the process id.
  static std::atomic<unsigned> counter{0};
  for (auto& output : work.outputs) {
    // The partial file sits in the target's own folder, so the rename stays within one file
    // system; the scratch folder may be on another. Outputs are replaced one by one: if the second
    // fails, the first is already new.
    fs::path target = fs::path(context.outputDir) / output;
    fs::path part = target;
    part += ".part" + std::to_string(getpid()) + "." + std::to_string(counter++);
    std::error_code failed;
    fs::create_directories(target.parent_path(), failed);
    if (fs::copy_file(made, part, fs::copy_options::overwrite_existing, failed)) fs::rename(part, target, failed);
    if (failed) {
      // The message is built before the clean-up, because fs::remove overwrites failed.
      error = target.string() + ": " + failed.message();
      fs::remove(part, failed);
      return false;
    }
  }
  return true;
}

// error must be empty on entry: take below reads any text in it as a failure.
bool make(const Context& context, const Work& work, std::string& error) {
  Scratch scratch(context, work.label);
  std::vector<Sound> clips;
  auto take = [&](const std::string& source, Sound& sound) {
    // The filter runs before the trim, so rumble or an offset does not count as sound when the
    // edges are sought.
    highPass(sound, work.shaping.highPassHz);
    clips.push_back(trim(sound, work.shaping));
    if (clips.back().samples.empty()) error = source + ": is silent";
    return error.empty();
  };
  if (work.kind == Sheet::Kind::recordings) {
    for (auto& clip : work.clips) {
      Sound sound;
      if (!loadClip(work, scratch, clip, sound, error)) {
        error = clip + ": " + error;
        return false;
      }
      if (!take(clip, sound)) return false;
    }
  } else {
    Sound sound;
    if (!loadSpeech(work, scratch, sound, error) || !take("\"" + work.text + "\"", sound)) return false;
  }
  // Levelling follows the join, so a number made of several clips gets one overall gain and
  // limiter curve instead of a separate level for each clip.
  Sound word = join(clips, work.gapMs);
  level(word, work.shaping);
  // Added after levelling, so the silence plays no part in the measured loudness: 30 * 44100 /
  // 1000 = 1323 samples.
  word.samples.insert(word.samples.end(), size_t(kTailPadMs * kRate / 1000), 0.0f);
  std::string wav = scratch.file("voice.wav"), mp3 = scratch.file("voice.mp3");
  return writeWav16(wav, word, error) && runTool(encodeArgs(work, wav, mp3), error) &&
         publish(context, work, mp3, error);
}

// The data files the synthesiser reads for one voice, so a new version of them makes the voices again.
std::vector<std::string> speechData(const Tools& tools, const std::string& voice) {
  std::vector<std::string> files;
  if (tools.speechData.empty()) return files;
  // A voice named "fr-fr" gives "fr" and so "fr_dict"; without a hyphen the whole name is used.
  std::string language = voice.substr(0, voice.find('-'));
  for (auto name : {language + "_dict", std::string("phondata"), std::string("phontab")}) {
    fs::path file = fs::path(tools.speechData) / name;
    if (fs::exists(file)) files.push_back(file.string());
  }
  return files;
}

// Reports all missing programs in one go before giving up. The synthesiser is looked for only when
// some sheet uses speech.
bool findTools(const std::vector<Sheet>& sheets, Tools& tools, Plan& plan) {
  tools.sox = findProgram("sox");
  tools.lame = findProgram("lame");
  if (tools.sox.empty()) plan.fail("sox", "is not installed");
  if (tools.lame.empty()) plan.fail("lame", "is not installed");
  bool speaks = false;
  for (auto& sheet : sheets) speaks = speaks || sheet.kind == Sheet::Kind::speech;
  if (speaks) {
    tools.speech = findProgram("espeak-ng");
    if (tools.speech.empty()) {
      plan.fail("espeak-ng", "is not installed");
    } else {
      // "... Data at: <folder>" names where its voices live.
      std::string version = run({tools.speech, "--version"}).output;
      // The marker is 9 characters long, and the folder runs from there to the end of the line.
      // Without a line end, the count is huge and substr stops at the end of the text.
      auto at = version.find("Data at: ");
      if (at != std::string::npos)
        tools.speechData = version.substr(at + 9, version.find_first_of("\r\n", at) - at - 9);
    }
  }
  return !tools.sox.empty() && !tools.lame.empty() && (!speaks || !tools.speech.empty());
}

// "En" 7 gives number/En/7.mp3 and sounds/number/En/7.mp3; "En" 0 lies outside the tower's range
// and gives only the first.
std::vector<std::string> outputsOf(const std::string& code, int number) {
  std::vector<std::string> outputs = {"number/" + code + "/" + std::to_string(number) + ".mp3"};
  if (code == "En" && number >= kTowerFirst && number <= kTowerLast)
    outputs.push_back(std::string(kTowerFolder) + "/" + std::to_string(number) + ".mp3");
  return outputs;
}

void planSheet(const Sheet& sheet, const std::string& sheetPath, const Tools& tools, Plan& plan) {
  if (sheet.kind == Sheet::Kind::recordings) {
    // A set, so a clip used by many numbers is reported once. One missing clip holds back all jobs
    // of the language.
    std::set<std::string> missing;
    for (auto& line : sheet.lines)
      for (auto& clip : line.clips)
        if (!fs::exists(sheet.clipPath(clip))) missing.insert(sheet.clipPath(clip));
    for (auto& file : missing) plan.fail(file, "is missing, and the voices of " + sheet.code + " need it");
    if (!missing.empty()) return;
  }
  for (auto& line : sheet.lines) {
    auto work = std::make_shared<Work>();
    work->label = sheet.code + " " + std::to_string(line.number);
    work->kind = sheet.kind;
    for (auto& clip : line.clips) work->clips.push_back(sheet.clipPath(clip));
    work->voice = sheet.voice;
    work->text = line.text;
    work->gapMs = sheet.gapMs;
    work->outputs = outputsOf(sheet.code, line.number);
    work->tools = tools;

    Job job;
    job.outputs = work->outputs;
    // The programs are inputs like the sheet. As the sheet is an input of each of its jobs,
    // editing one line touches the whole language.
    job.inputs = {sheetPath, tools.sox, tools.lame};
    if (sheet.kind == Sheet::Kind::recordings) {
      job.inputs.insert(job.inputs.end(), work->clips.begin(), work->clips.end());
    } else {
      job.inputs.push_back(tools.speech);
      for (auto& file : speechData(tools, sheet.voice)) job.inputs.push_back(file);
    }
    // Taken only after all fields of the Work are filled in; a field set later would be missing
    // from the recipe.
    job.recipe = recipeOf(*work);
    // Shared ownership keeps the Work alive after planning ends.
    job.run = [work](const Context& context, std::string& error) { return make(context, *work, error); };
    plan.jobs.push_back(std::move(job));
  }
}

}  // namespace

// Each code is also the name of a sheet file, of an output folder and the start of the job labels.
const std::vector<std::string>& languages() {
  static const std::vector<std::string> codes = {"En", "Cn", "Fr", "It", "De", "Es", "Nl", "Ru",
                                                 "Kr", "Jp", "Pt", "Tr", "Th", "Id", "Vn"};
  return codes;
}

}  // namespace voices

void planVoices(const Context& context, Plan& plan) {
  using namespace voices;
  std::vector<Sheet> sheets;
  std::vector<std::string> paths;
  for (auto& code : languages()) {
    std::string path = context.artDir + "/voices/" + code + ".txt", error;
    Sheet sheet;
    // A sheet that fails is reported and left out, while the other languages go on.
    if (!readSheet(path, sheet, error)) {
      plan.fail(path, error);
      continue;
    }
    // Both lists grow together, so the same index finds a sheet and its path in the loop below.
    sheets.push_back(std::move(sheet));
    paths.push_back(path);
  }
  Tools tools;
  if (!findTools(sheets, tools, plan)) return;
  for (size_t i = 0; i < sheets.size(); ++i) planSheet(sheets[i], paths[i], tools, plan);
}

}  // namespace bake
