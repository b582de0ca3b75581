// The jobs of the visual assets: loose pictures, atlases, bitmap fonts, particle definitions and layouts.
#include <fnmatch.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "images/Atlas.h"
#include "images/Font.h"
#include "images/Images.h"
#include "images/Source.h"
#include "storage/PropertyList.h"

namespace bake {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace images;

namespace {

// Where installed fonts are looked up by a name such as "quicksand/Quicksand-Bold.ttf".
const char* const kFontFolders[] = {"/usr/share/fonts/truetype", "/usr/share/fonts/opentype", "/usr/share/fonts"};

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The choice follows the exact extension: "a.jpg" becomes JPEG, with its alpha laid over the
// definition's background, and any other ending, ".JPG" and ".jpeg" included, gets PNG bytes.
bool encodeFile(const Image& image, const PictureDefinition& definition, std::vector<uint8_t>& bytes,
                std::string& error) {
  if (fs::path(definition.name).extension() == ".jpg")
    return encodeJpeg(image, definition.quality, definition.background, bytes, error);
  return encodePng(image, bytes, error);
}

Job pictureJob(const PictureDefinition& definition, const std::string& artDir) {
  Job job;
  job.outputs = {definition.name};
  job.inputs = definition.inputs;
  job.recipe = definition.recipe;
  // The definition is captured by value because the job runs after planning, when the picture list
  // in planImages is gone.
  job.run = [definition, artDir](const Context& c, std::string& error) {
    Image image;
    std::vector<uint8_t> bytes;
    if (!renderPicture(definition, image, error) || !encodeFile(image, definition, bytes, error)) {
      // Rendering and encoding errors do not say which drawing they concern, so the source is put
      // in front here; an error from writeFile below is passed on as it is.
      error = shown(definition.source, artDir) + ": " + error;
      return false;
    }
    return writeFile(c.outputDir + "/" + definition.name, bytes, error);
  };
  return job;
}

// Runs `work(i)` for i in [0, n) on a few threads; the first failure wins.
bool parallel(size_t n, const std::function<bool(size_t, std::string&)>& work, std::string& error) {
  // The next index to hand out. Each worker takes one with an atomic increment, so no item is done
  // twice; the counter may run past n by a few once the work is used up.
  std::atomic<size_t> next = 0;
  std::atomic<bool> failed = false;
  std::mutex mutex;
  auto worker = [&] {
    // The failure flag is tested before an index is claimed. After a failure the other workers
    // finish the item they hold and then stop, so later items may never run.
    for (size_t i; !failed && (i = next++) < n;) {
      // Each item has its own message, so threads never write to the shared `error` without the
      // lock. `work` has to report trouble by returning false: an exception that leaves a
      // std::thread ends the process.
      std::string e;
      if (!work(i, e)) {
        std::lock_guard lock(mutex);
        // exchange returns the old value, so just the first worker to get here sees false and
        // stores its message; later failures are dropped.
        if (!failed.exchange(true)) error = e;
      }
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into one
  // thread. With 3 items on a 16-core machine the clamp gives 8 and the loop below starts 3; with
  // no items none start and the result is true.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  for (unsigned t = 0; t < std::min<size_t>(threads, n); ++t) pool.emplace_back(worker);
  // `error` and whatever the work wrote may be read by the caller only after this join, and the
  // workers use locals of this function by reference, so it must not return earlier.
  for (auto& t : pool) t.join();
  return !failed;
}

// One atlas as its JSON source describes it, with defaults filled in. `plist` is relative to the
// output folder, while `texture` is relative to the folder of the plist; atlasJob joins the two.
struct AtlasDefinition {
  std::string file, plist, texture;
  AtlasOptions options;
  bool encrypted = false;
  // The pointers lead into the picture list given to readAtlases, so that list must stay alive and
  // must not grow or be reordered while these definitions are in use.
  std::vector<std::pair<std::string, const PictureDefinition*>> frames;  // frame name, picture
};

// Reads each JSON source under art/<folder>/ and hands it on with its name for messages; a source that cannot be
// read, or whose handler throws, fails the bake with its file and the reason.
template <class Handle>
void forEachJsonSource(const Context& context, Plan& plan, const std::string& folder, Handle handle) {
  const std::string root = context.artDir + "/" + folder;
  for (auto& file : sourceFiles(root, {".json"})) {
    auto where = shown(file, context.artDir);
    json doc;
    std::string error;
    if (!readJson(file, doc, error)) {
      // A bad source is reported and the loop goes on, so one run can name several broken files.
      plan.fail(where, error);
      continue;
    }
    try {
      handle(file, root, where, doc);
    } catch (const std::exception& e) {
      plan.fail(where, e.what());
    }
  }
}

// art/atlases/<path>.json -> <path>.plist and its texture.
std::vector<AtlasDefinition> readAtlases(const Context& context, const std::vector<PictureDefinition>& pictures,
                                         Plan& plan) {
  std::vector<AtlasDefinition> atlases;
  forEachJsonSource(
      context, plan, "atlases",
      [&](const std::string& file, const std::string& root, const std::string& where, json& doc) {
        AtlasDefinition atlas;
        atlas.file = file;
        atlas.plist = outputName(file, root, ".plist");
        // The default texture is named after the plist without its folder: "ui/main.plist" gives
        // the stem "main" and so "main.png".
        std::string stem = fs::path(atlas.plist).stem().string(), prefix;
        try {
          // Unknown keys are refused so that a misspelled setting is reported instead of quietly
          // leaving the default in place.
          for (auto& [key, v] : doc.items())
            if (!std::set<std::string>{"images", "encrypted", "texture", "padding", "extrude", "trim", "maxSize",
                                       "root"}
                     .count(key))
              throw std::runtime_error("unknown setting \"" + key + "\"");
          atlas.encrypted = doc.value("encrypted", false);
          atlas.texture = doc.value("texture", stem + (atlas.encrypted ? ".pvr.ccz" : ".png"));
          atlas.options.padding = doc.value("padding", 2);
          atlas.options.extrude = doc.value("extrude", 2);
          atlas.options.trim = doc.value("trim", true);
          atlas.options.maxSize = doc.value("maxSize", 4096);
          prefix = doc.value("root", std::string());
          if (!doc.contains("images") || !doc["images"].is_array())
            throw std::runtime_error("\"images\" lists pictures");
          // Patterns are taken in the order written, and within a pattern pictures keep the order
          // of the list, so the source decides the order of the frames.
          for (auto& pattern : doc["images"]) {
            auto p = pattern.get<std::string>();
            size_t before = atlas.frames.size();
            for (auto& pic : pictures)
              if (fnmatch(p.c_str(), pic.name.c_str(), 0) == 0) {
                // The frame name is the picture's name without the "root" prefix. With the root
                // "ui/", "ui/ok.png" becomes "ok.png", while "map/a.png" keeps its full name; an
                // empty root changes nothing.
                std::string name = pic.name.rfind(prefix, 0) == 0 ? pic.name.substr(prefix.size()) : pic.name;
                // Overlapping patterns may match the same picture, which still gets a single
                // frame.
                if (std::none_of(atlas.frames.begin(), atlas.frames.end(), [&](auto& f) { return f.first == name; }))
                  atlas.frames.push_back({name, &pic});
              }
            // Each pattern has to add at least one frame, which catches a mistyped pattern or a
            // picture that was removed.
            if (atlas.frames.size() == before) throw std::runtime_error("no picture matches " + p);
          }
        } catch (const std::exception& e) {
          plan.fail(where, e.what());
          return;
        }
        // Zero padding or extrusion is allowed, and 16 is the smallest accepted maxSize. An atlas
        // that fails here never reaches the list, so no job is made for it.
        if (atlas.options.padding < 0 || atlas.options.extrude < 0 || atlas.options.maxSize < 16) {
          plan.fail(where, "padding, extrude or maxSize is out of range");
          return;
        }
        atlases.push_back(std::move(atlas));
      });
  return atlases;
}

// Turns one definition into a job that renders the member pictures in parallel, packs them and
// writes plist and texture together. What affects the result goes into the inputs or the recipe,
// so a new setting that changes the output has to be added there too.
Job atlasJob(const AtlasDefinition& atlas, const Context& context, const AtlasKey& key) {
  Job job;
  std::string folder = fs::path(atlas.plist).parent_path().string();
  std::string texture = (folder.empty() ? "" : folder + "/") + atlas.texture;
  job.outputs = {atlas.plist, texture};
  // The atlas's own source comes first because planImages names a job by its front input when two
  // outputs clash; the files of the member pictures follow.
  job.inputs = {atlas.file};
  json recipe{{"padding", atlas.options.padding},
              {"extrude", atlas.options.extrude},
              {"trim", atlas.options.trim},
              {"maxSize", atlas.options.maxSize},
              {"encrypted", atlas.encrypted}};
  std::vector<PictureDefinition> members;
  for (auto& [name, pic] : atlas.frames) {
    job.inputs.insert(job.inputs.end(), pic->inputs.begin(), pic->inputs.end());
    // Name and picture recipe are kept as a pair in frame order, so renaming, reordering or
    // changing a member gives another recipe text.
    recipe["frames"].push_back({name, pic->recipe});
    members.push_back(*pic);
  }
  // The key shapes the sealed bytes; a digest of it is enough to notice a change.
  if (atlas.encrypted) recipe["key"] = std::hash<std::string>{}(context.atlasKey);
  job.recipe = "atlas 1 " + recipe.dump();
  std::vector<std::string> names;
  for (auto& f : atlas.frames) names.push_back(f.first);
  // `members` and `names` run side by side, one entry of each per frame. The captured `atlas`
  // still carries its frame pointers, whose targets are gone once planImages returns, so the job
  // must work from these copies and not follow `atlas.frames`.
  job.run = [members, names, atlas, texture, key, artDir = context.artDir](const Context& c, std::string& error) {
    // The slots exist before the threads start and each thread touches just its own index, so no
    // lock is needed and the order stays that of the frames whichever thread finishes first.
    std::vector<Picture> pictures(members.size());
    bool ok = parallel(
        members.size(),
        [&](size_t i, std::string& e) {
          pictures[i].name = names[i];
          if (renderPicture(members[i], pictures[i].image, e)) return true;
          e = shown(members[i].source, artDir) + ": " + e;
          return false;
        },
        error);
    Atlas packed;
    if (!ok) return false;
    if (!packAtlas(pictures, atlas.options, packed, error)) {
      error = shown(atlas.file, artDir) + ": " + error;
      return false;
    }
    // A null key asks for a plain texture; the key is passed on just for an encrypted atlas.
    return writeAtlas(packed, c.outputDir + "/" + atlas.plist, c.outputDir + "/" + texture,
                      atlas.encrypted ? &key : nullptr, error);
  };
  return job;
}

// Returns the path of an existing font file, or an empty string when there is none. An absolute
// path is taken as it is; other names are tried below each folder in turn, so
// "quicksand/Quicksand-Bold.ttf" is first sought under the truetype folder and the first hit wins.
std::string findFont(const std::string& name) {
  if (name.empty()) return {};
  if (name[0] == '/') return fs::exists(name) ? name : "";
  for (auto* folder : kFontFolders)
    if (fs::exists(std::string(folder) + "/" + name)) return std::string(folder) + "/" + name;
  return {};
}

// art/fonts/<path>.json -> <path>.fnt and <path>.png.
void planFonts(const Context& context, Plan& plan, std::set<std::string>& fonts) {
  forEachJsonSource(
      context, plan, "fonts",
      [&](const std::string& file, const std::string& root, const std::string& where, json& doc) {
        FontStyle style;
        Job job;
        std::string output = outputName(file, root, ".fnt");
        // The bare file name goes to bakeFont, while the folder is added only for the output path
        // below, since the picture lies beside its .fnt.
        std::string texture = fs::path(output).stem().string() + ".png";
        try {
          for (auto& [key, v] : doc.items())
            if (!std::set<std::string>{"font", "face", "size", "fill", "stroke", "chars", "charsFrom", "ranges"}.count(
                    key))
              throw std::runtime_error("unknown setting \"" + key + "\"");
          style.file = findFont(doc.value("font", std::string()));
          if (style.file.empty())
            throw std::runtime_error("the font " + doc.value("font", std::string()) + " is not installed");
          style.face = doc.value("face", 0);
          style.size = doc.value("size", 48.0);
          if (doc.contains("fill") && !parseColor(doc["fill"].get<std::string>(), style.fill))
            throw std::runtime_error("\"fill\" is not #rrggbb");
          if (doc.contains("stroke")) {
            style.strokeWidth = doc["stroke"].value("width", 0.0);
            if (doc["stroke"].contains("color") && !parseColor(doc["stroke"]["color"].get<std::string>(), style.stroke))
              throw std::runtime_error("\"stroke\": the colour is not #rrggbb");
          }
          // A set drops repeats from the three sources of characters and sorts them, so the order
          // in which they are written does not affect the baked list.
          std::set<char32_t> characters;
          auto addText = [&](const std::string& text, const std::string& from) {
            std::vector<char32_t> codes;
            if (!decodeUtf8(text, codes)) throw std::runtime_error(from + " is not UTF-8 text");
            // Control characters such as line breaks and tabs are skipped, as is the byte order
            // mark, so ordinary text files can be listed in "charsFrom" without asking the font
            // for glyphs of these.
            for (char32_t c : codes)
              if (c >= 32 && c != 0xfeff) characters.insert(c);
          };
          addText(doc.value("chars", std::string()), "\"chars\"");
          for (auto& r : doc.value("ranges", json::array())) {
            auto range = r.get<std::vector<unsigned>>();
            // Both ends are included, so [65, 90] gives the 26 capitals A to Z. The limit is the
            // last Unicode code point and also keeps the counter below from wrapping round.
            if (range.size() != 2 || range[0] > range[1] || range[1] > 0x10ffff)
              throw std::runtime_error("a range needs [first, last] code points");
            // A range that starts lower is cut to begin at the space: [0, 126] adds the codes 32
            // to 126.
            for (unsigned c = std::max(32u, range[0]); c <= range[1]; ++c) characters.insert(char32_t(c));
          }
          for (auto& f : doc.value("charsFrom", json::array())) {
            std::string path = context.artDir + "/" + f.get<std::string>();
            std::vector<uint8_t> bytes;
            if (!readFile(path, bytes))
              throw std::runtime_error("the text " + f.get<std::string>() + " does not exist");
            addText(std::string(bytes.begin(), bytes.end()), f.get<std::string>());
            // The recipe holds the JSON with just the name of this text, so the text itself must
            // be an input for its content to count.
            job.inputs.push_back(path);
          }
          if (characters.empty()) throw std::runtime_error("no characters");
          style.characters.assign(characters.begin(), characters.end());
          if (style.size <= 0 || style.strokeWidth < 0) throw std::runtime_error("size or stroke width out of range");
        } catch (const std::exception& e) {
          plan.fail(where, e.what());
          return;
        }
        // Recorded so that planLayouts can check font names. A source that failed above is not
        // recorded, so a layout that uses it is reported as well.
        fonts.insert(output);
        std::string folder = fs::path(output).parent_path().string();
        // The order matters: the job below takes index 0 for the .fnt and index 1 for the texture.
        job.outputs = {output, (folder.empty() ? "" : folder + "/") + texture};
        job.inputs.push_back(file);
        job.inputs.push_back(style.file);
        job.recipe = "font 1 " + doc.dump();
        job.run = [style, texture, outputs = job.outputs, where](const Context& c, std::string& error) {
          BakedFont font;
          std::vector<uint8_t> png;
          if (!bakeFont(style, texture, font, error) || !encodePng(font.atlas.texture, png, error)) {
            error = where + ": " + error;
            return false;
          }
          // The texture is written first, and the && keeps the .fnt from being written when that
          // fails.
          return writeFile(c.outputDir + "/" + outputs[1], png, error) &&
                 writeFile(c.outputDir + "/" + outputs[0], bytesOf(font.json), error);
        };
        plan.jobs.push_back(std::move(job));
      });
}

// The JSON shape a particle setting must have; particleList checks the value and converts it by
// this.
enum class Kind { Number, Pair, Colour, Flag, Text };
// The table of accepted settings, built on the first call and shared afterwards. A key missing
// from it is refused by particleList, so a new setting must be entered here with its kind.
const std::map<std::string, Kind>& particleKeys() {
  static const std::map<std::string, Kind> keys = [] {
    std::map<std::string, Kind> k;
    for (auto* n : {"maxParticles",    "duration",
                    "emissionRate",    "life",
                    "lifeVariance",    "emitterMode",
                    "angle",           "angleVariance",
                    "startSize",       "startSizeVariance",
                    "endSize",         "endSizeVariance",
                    "startSpin",       "startSpinVariance",
                    "endSpin",         "endSpinVariance",
                    "speed",           "speedVariance",
                    "radialAccel",     "radialAccelVariance",
                    "tangentialAccel", "tangentialAccelVariance",
                    "startRadius",     "startRadiusVariance",
                    "endRadius",       "endRadiusVariance",
                    "rotatePerSecond", "rotatePerSecondVariance",
                    "positionType"})
      k[n] = Kind::Number;
    for (auto* n : {"sourcePositionVariance", "gravity"}) k[n] = Kind::Pair;
    for (auto* n : {"startColor", "startColorVariance", "endColor", "endColorVariance"}) k[n] = Kind::Colour;
    k["blendAdditive"] = Kind::Flag;
    k["textureFileName"] = Kind::Text;
    return k;
  }();
  return keys;
}

// The engine's particle list from the JSON source; colours may be written "#rrggbbaa".
engine::ValueMap particleList(const json& doc) {
  engine::ValueMap out;
  for (auto& [key, v] : doc.items()) {
    auto kind = particleKeys().find(key);
    if (kind == particleKeys().end()) throw std::runtime_error("unknown setting \"" + key + "\"");
    switch (kind->second) {
      case Kind::Number:
        if (!v.is_number()) throw std::runtime_error(key + " is not a number");
        // How the number is written decides its type: 5 becomes an integer and 5.0 a double.
        out[key] = v.is_number_integer() ? engine::Value(v.get<int>()) : engine::Value(v.get<double>());
        break;
      case Kind::Pair:
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
          throw std::runtime_error(key + " needs [x, y]");
        out[key] = engine::ValueVector{v[0].get<double>(), v[1].get<double>()};
        break;
      case Kind::Colour: {
        engine::ValueVector rgba;
        Color c;
        // Both spellings end as four doubles from 0 to 1. "#ff800080" gives 1, 0.502, 0 and 0.502,
        // as 0x80 is 128 and 128 / 255 is about 0.502. An array is taken unchanged but must
        // already lie in that range, so [255, 128, 0, 255] is refused.
        if (v.is_string() && parseColor(v.get<std::string>(), c))
          rgba = {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
        else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](auto& x) {
                   return x.is_number() && x.template get<double>() >= 0 && x.template get<double>() <= 1;
                 }))
          for (auto& x : v) rgba.push_back(x.get<double>());
        else
          throw std::runtime_error(key + " needs \"#rrggbbaa\" or [r, g, b, a] from 0 to 1");
        out[key] = rgba;
        break;
      }
      case Kind::Flag:
        if (!v.is_boolean()) throw std::runtime_error(key + " is not true or false");
        out[key] = v.get<bool>();
        break;
      case Kind::Text:
        if (!v.is_string()) throw std::runtime_error(key + " is not a string");
        out[key] = v.get<std::string>();
        break;
    }
  }
  return out;
}

// Jobs that write a text made at plan time.
Job textJob(const std::string& output, const std::string& input, std::string text) {
  Job job;
  job.outputs = {output};
  job.inputs = {input};
  // The recipe does not contain the text. The callers derive the text from the one input file,
  // which therefore stands for its content.
  job.recipe = "text 1";
  job.run = [output, text = std::move(text)](const Context& c, std::string& error) {
    return writeFile(c.outputDir + "/" + output, bytesOf(text), error);
  };
  return job;
}

// The folder with a closing slash, ready to put before a name: "fx/fire.plist" gives "fx/" and
// "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
  auto folder = fs::path(path).parent_path().string();
  return folder.empty() ? "" : folder + "/";
}

// art/particles/<path>.json -> <path>.plist.
void planParticles(const Context& context, Plan& plan, const std::set<std::string>& loose) {
  forEachJsonSource(
      context, plan, "particles", [&](const std::string& file, const std::string& root, auto&, json& doc) {
        std::string output = outputName(file, root, ".plist");
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        auto list = particleList(doc);
        if (auto t = list.find("textureFileName"); t != list.end()) {
          // The texture is named relative to the particle file, and the path is reduced so that it
          // can be compared with picture names: "../dots/a.png" in "fx/fire.plist" becomes
          // "dots/a.png".
          std::string picture = (fs::path(folderOf(output)) / t->second.asString()).lexically_normal().string();
          // A picture found just inside an atlas does not count, since no file of its own is made
          // for it.
          if (!loose.count(picture)) throw std::runtime_error("no picture " + picture + " for its texture");
        }
        plan.jobs.push_back(textJob(output, file, engine::PropertyList::write(engine::Value(std::move(list)))));
      });
}

// A JSON value as the engine's generic value: whole numbers stay integers, the rest as they are.
engine::Value engineValue(const json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return int(j.get<int64_t>());
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array()) {
    engine::ValueVector list;
    for (auto& item : j) list.push_back(engineValue(item));
    return list;
  }
  if (j.is_object()) {
    engine::ValueMap map;
    for (auto& [key, item] : j.items()) map[key] = engineValue(item);
    return map;
  }
  throw std::runtime_error("null has no place in a property list");
}

// art/bodies/<path>.json -> <path>.plist, the physics bodies in the body-file loader's layout.
void planBodies(const Context& context, Plan& plan) {
  forEachJsonSource(context, plan, "bodies", [&](const std::string& file, const std::string& root, auto&, json& doc) {
    // A "metadata" that is not an object makes value() throw, so that case is reported as well,
    // with the JSON library's own message.
    if (!doc.is_object() || !doc.contains("metadata") || doc["metadata"].value("format", 0) != 1)
      throw std::runtime_error("needs \"metadata\": {\"format\": 1}");
    if (!doc.contains("bodies") || !doc["bodies"].is_object()) throw std::runtime_error("needs \"bodies\", an object");
    // The whole document is converted, metadata included; beyond the checks above, the content of
    // the bodies is not examined.
    plan.jobs.push_back(textJob(outputName(file, root, ".plist"), file, engine::PropertyList::write(engineValue(doc))));
  });
}

// Checks a layout node and its children against what the baker makes.
struct LayoutCheck {
  const std::set<std::string>& loose;
  const std::set<std::string>& frames;
  const std::set<std::string>& fonts;

  // Checks this node, then its children depth first, and throws at the first problem. The root has
  // depth 0 and depth 64 still passes, which bounds the recursion.
  void node(const json& j, int depth) const {
    static const std::set<std::string> types = {"Node", "Sprite", "ImageView",  "Button",  "CheckBox",
                                                "Text", "Layout", "ScrollView", "PageView"};
    if (!j.is_object()) throw std::runtime_error("a node is not an object");
    if (depth > 64) throw std::runtime_error("nodes nested too deep");
    std::string type = j.value("type", std::string("Node"));
    if (!types.count(type)) throw std::runtime_error("unknown type " + type);
    // The flag decides for the picture keys of this one node whether they name atlas frames or
    // loose files; children do not inherit it and start again from false.
    bool frame = j.value("frame", false);
    for (auto* key :
         {"image", "pressed", "disabled", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled"}) {
      // An absent key, a value that is not a string and an empty string are passed over, so a node
      // may leave a state without a picture.
      if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) continue;
      std::string name = j[key].get<std::string>();
      if (frame ? !frames.count(name) : !loose.count(name))
        throw std::runtime_error(std::string(frame ? "no atlas frame " : "no picture ") + name + " (" + key + " of " +
                                 j.value("name", type) + ")");
    }
    if (j.contains("font") && j["font"].is_string()) {
      std::string font = j["font"].get<std::string>();
      // Just names ending in ".fnt" are held against the baked fonts; other font names pass
      // unchecked.
      if (fs::path(font).extension() == ".fnt" && !fonts.count(font))
        throw std::runtime_error("no font " + font + " (of " + j.value("name", type) + ")");
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) throw std::runtime_error("children is not an array");
      for (auto& c : j["children"]) node(c, depth + 1);
    }
  }
};

// art/layouts/<path>.json -> <path>.csb, the engine's layout file under the name the game loads.
void planLayouts(const Context& context, Plan& plan, const std::set<std::string>& loose,
                 const std::set<std::string>& frames, const std::set<std::string>& fonts) {
  forEachJsonSource(context, plan, "layouts", [&](const std::string& file, const std::string& root, auto&, json& doc) {
    LayoutCheck{loose, frames, fonts}.node(doc, 0);
    // The output is JSON text written anew from the parsed document, so spacing and key order of
    // the source have no effect on the result.
    plan.jobs.push_back(textJob(outputName(file, root, ".csb"), file, doc.dump(1) + "\n"));
  });
}

}  // namespace

// Reads pictures and atlases first, then adds jobs for atlases, loose pictures, fonts, particles,
// layouts and bodies. The order carries meaning: particles and layouts are checked against the
// sets of loose pictures, frames and fonts that the earlier steps fill, so moving them up would
// report names as missing. Problems go to the plan and planning continues.
void planImages(const Context& context, Plan& plan) {
  // Jobs already in the plan belong to other callers; the clash check at the end starts from here
  // and leaves them out.
  size_t first = plan.jobs.size();
  // From here on `pictures` must not change: the atlas frames and `inAtlas` hold addresses of its
  // elements.
  auto pictures = readPictures(context.artDir, plan);
  auto atlases = readAtlases(context, pictures, plan);

  std::set<const PictureDefinition*> inAtlas;
  std::set<std::string> frames, loose, fonts;
  AtlasKey key{};
  bool needKey = std::any_of(atlases.begin(), atlases.end(), [](auto& a) { return a.encrypted; });
  // The key is parsed just when some atlas is encrypted, so a bake without one needs no key
  // option.
  if (needKey && !parseAtlasKey(context.atlasKey, key))
    plan.fail(shown(context.artDir + "/atlases", context.artDir),
              "encrypted atlases need --atlas-key of 32 hex digits");
  for (auto& atlas : atlases) {
    for (auto& [name, pic] : atlas.frames) {
      inAtlas.insert(pic);
      // Frame names must be unique across the atlases, not just within one, since a layout names a
      // frame without saying which atlas holds it.
      if (!frames.insert(name).second)
        plan.fail(shown(atlas.file, context.artDir), "the frame " + name + " is in another atlas too");
    }
    plan.jobs.push_back(atlasJob(atlas, context, key));
  }
  // A picture gets a file of its own when no atlas took it or when its definition asks for that
  // with `loose`; in the second case it is made both ways.
  for (auto& pic : pictures)
    if (!inAtlas.count(&pic) || pic.loose) {
      loose.insert(pic.name);
      plan.jobs.push_back(pictureJob(pic, context.artDir));
    }
  planFonts(context, plan, fonts);
  planParticles(context, plan, loose);
  planLayouts(context, plan, loose, frames, fonts);
  planBodies(context, plan);
  // Two sources must never race for one file, such as a picture named like an atlas's texture.
  std::map<std::string, std::string> made;
  for (size_t i = first; i < plan.jobs.size(); ++i)
    for (auto& out : plan.jobs[i].outputs) {
      auto source = plan.jobs[i].inputs.empty() ? out : shown(plan.jobs[i].inputs.front(), context.artDir);
      // emplace leaves an existing entry alone, so `it->second` is the earlier claimant. If a
      // picture and the atlas "ui/main" both make "ui/main.png", the atlas job comes first and the
      // message is filed under the picture's source, naming the atlas.
      if (auto [it, fresh] = made.emplace(out, source); !fresh)
        plan.fail(source, out + " is also made from " + it->second);
    }
}

}  // namespace bake
