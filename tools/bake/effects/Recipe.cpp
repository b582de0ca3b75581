/*
 * Reads the table of sound effects into Sound records and lists the installed files each one
 * needs. readTable takes the shared defaults first, then readSound lays each row over them and
 * readLayer picks the kind of every layer from the keys it has. Problems inside a row are thrown
 * as exceptions and caught per row, so a bad row costs only itself.
 */
#include "Recipe.h"

#include <fstream>

namespace bake::effects {

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

namespace {

using nlohmann::json;

std::vector<std::string> strings(const json& row, const char* key) {
  std::vector<std::string> out;
  if (!row.contains(key)) return out;
  // Numbers may stand unquoted in a list: 0.5 becomes the argument "0.5".
  for (const auto& item : row.at(key)) out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
  return out;
}

Layer readLayer(const json& row) {
  Layer layer;
  layer.sox = strings(row, "sox");
  layer.volume = row.value("volume", 0.0);
  // The first matching key wins, in the order file, abc, say. With none of them the layer is a
  // synthesis, which needs a sox chain since it has no other source.
  if (row.contains("file")) {
    layer.kind = Layer::Kind::Recorded;
    layer.file = row.at("file").get<std::string>();
  } else if (row.contains("abc")) {
    layer.kind = Layer::Kind::Instrument;
    layer.abc = strings(row, "abc");
  } else if (row.contains("say")) {
    layer.kind = Layer::Kind::Speech;
    layer.text = row.at("say").get<std::string>();
    layer.speech = strings(row, "voice");
  } else if (layer.sox.empty()) {
    throw std::runtime_error("a layer needs a file, an abc tune, words to say or a synth chain");
  }
  return layer;
}

const char* kindName(Layer::Kind kind) {
  switch (kind) {
    case Layer::Kind::Recorded:
      return "recorded";
    case Layer::Kind::Instrument:
      return "instrument";
    // Speech also counts as "synthesis", so a row that starts with a spoken layer must give that
    // as its source.
    default:
      return "synthesis";
  }
}

Sound readSound(const json& row, const Shaping& defaults) {
  Sound sound;
  sound.path = row.at("path").get<std::string>();
  sound.subject = row.value("subject", "");
  sound.use = row.value("use", "");
  sound.source = row.at("source").get<std::string>();
  sound.loop = row.value("loop", false);
  sound.shaping = defaults;
  auto& s = sound.shaping;
  // A row may override the level and the two fades; the ceiling and the cut fade come from the
  // table's defaults alone. A missing maxSeconds throws, as there is no usable default for it.
  s.rmsDb = row.value("rmsDb", s.rmsDb);
  s.fadeInMs = row.value("fadeInMs", s.fadeInMs);
  s.fadeOutMs = row.value("fadeOutMs", s.fadeOutMs);
  s.maxSeconds = row.at("maxSeconds").get<double>();
  for (const auto& layer : row.at("layers")) sound.layers.push_back(readLayer(layer));
  sound.post = strings(row, "post");
  if (sound.layers.empty()) throw std::runtime_error("no layers");
  if (s.maxSeconds <= 0) throw std::runtime_error("maxSeconds must be positive");
  // The row's own kind is the kind of its first layer, the one the sound is built on.
  if (sound.source != kindName(sound.layers.front().kind))
    throw std::runtime_error("source says " + sound.source + " but the first layer is " +
                             kindName(sound.layers.front().kind));
  sound.settings = row;
  for (const char* text : {"path", "subject", "use", "source"}) sound.settings.erase(text);
  // The resolved values go into the settings, so a change to the table's defaults shows in the
  // recipe of each row that relies on them. The row's own maxSeconds is already there.
  sound.settings["shaping"] = {{"rmsDb", s.rmsDb},
                               {"ceilingDb", s.ceilingDb},
                               {"fadeInMs", s.fadeInMs},
                               {"fadeOutMs", s.fadeOutMs},
                               {"cutFadeMs", s.cutFadeMs}};
  return sound;
}

}  // namespace

std::vector<Sound> readTable(const std::string& tableFile, std::vector<std::string>& errors) {
  std::vector<Sound> sounds;
  std::ifstream in(tableFile);
  if (!in) {
    errors.push_back(tableFile + ": cannot be read");
    return sounds;
  }
  // With exceptions off, bad JSON comes back as a discarded value, tested next.
  json table = json::parse(in, nullptr, false);
  if (table.is_discarded() || !table.contains("sounds")) {
    errors.push_back(tableFile + ": not a table of sounds");
    return sounds;
  }
  Shaping defaults;
  if (table.contains("defaults")) {
    const auto& d = table.at("defaults");
    defaults.rmsDb = d.value("rmsDb", defaults.rmsDb);
    defaults.ceilingDb = d.value("ceilingDb", defaults.ceilingDb);
    defaults.fadeInMs = d.value("fadeInMs", defaults.fadeInMs);
    defaults.fadeOutMs = d.value("fadeOutMs", defaults.fadeOutMs);
    defaults.cutFadeMs = d.value("cutFadeMs", defaults.cutFadeMs);
  }
  for (const auto& row : table.at("sounds")) {
    // value() throws on anything but an object, so other rows are reported as "?".
    std::string name = row.is_object() ? row.value("path", "?") : "?";
    try {
      sounds.push_back(readSound(row, defaults));
    } catch (const std::exception& e) {
      errors.push_back(tableFile + ": " + name + ": " + e.what());
    }
  }
  return sounds;
}

std::vector<std::string> inputsOf(const Sound& sound) {
  std::vector<std::string> inputs;
  bool instrument = false;
  for (const auto& layer : sound.layers) {
    if (layer.kind == Layer::Kind::Recorded) inputs.push_back(layer.file);
    instrument = instrument || layer.kind == Layer::Kind::Instrument;
  }
  // Listed once, however many instrument layers share it.
  if (instrument) inputs.push_back(kSoundFont);
  return inputs;
}

}  // namespace bake::effects
