// art/images: an SVG per subject, and beside it an optional JSON file of settings and variants.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "images/Images.h"
#include "images/Source.h"

namespace bake::images {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// applySettings refuses a key that is not listed here, so a new setting must be added to this set
// as well as read there.
const std::set<std::string> kRenderKeys = {"source",     "element", "scale", "size", "pad",     "border", "quality",
                                           "background", "colors",  "text",  "hide", "lineArt", "ink",    "loose"};

// Placeholders such as {n} or {skin.name} in every string of a variant, keys included.
using Bindings = std::map<std::string, std::string>;

// Replaces each bound placeholder wherever it occurs: with n bound to 3, "star{n}.png" becomes
// "star3.png". An unbound placeholder stays as it is, and validName later refuses it in a picture
// name.
std::string substitute(std::string s, const Bindings& bindings) {
  for (auto& [name, value] : bindings)
    for (size_t at; (at = s.find("{" + name + "}")) != std::string::npos;) s.replace(at, name.size() + 2, value);
  return s;
}

// Numbers and booleans pass through unchanged. A replaced string remains a string, so "{n}"
// becomes "3" and not 3, which suits "text" but fails as a type error for a numeric setting such
// as "scale".
json substitute(const json& j, const Bindings& bindings) {
  if (j.is_string()) return substitute(j.get<std::string>(), bindings);
  if (j.is_array()) {
    json out = json::array();
    for (auto& v : j) out.push_back(substitute(v, bindings));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    for (auto& [k, v] : j.items()) out[substitute(k, bindings)] = substitute(v, bindings);
    return out;
  }
  return j;
}

// A string comes without its JSON quotes; other values take their JSON form, so 3 gives "3".
std::string text(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// The bindings of a "for" table: each name takes each of its values (an array, or {"from": a, "to": b}).
bool expand(const json& table, std::vector<Bindings>& out, std::string& error) {
  // Starting from one empty binding makes a variant without a table come out exactly once.
  out = {Bindings{}};
  if (table.is_null()) return true;
  if (!table.is_object()) {
    error = "\"for\" is not an object";
    return false;
  }
  for (auto& [name, values] : table.items()) {
    std::vector<json> list;
    if (values.is_object() && values.contains("from") && values.contains("to") && values["from"].is_number_integer() &&
        values["to"].is_number_integer()) {
      // Both ends are included. If "from" is greater than "to" the list is empty, and the variant
      // yields no pictures, without an error.
      for (int i = values["from"].get<int>(); i <= values["to"].get<int>(); ++i) list.push_back(i);
    } else if (values.is_array() && !values.empty()) {
      list.assign(values.begin(), values.end());
    } else {
      error = "\"for\": " + name + " needs a list of values or {\"from\", \"to\"}";
      return false;
    }
    // Each name multiplies the bindings gathered so far: three values of one name and two of
    // another give six variants.
    std::vector<Bindings> next;
    for (auto& b : out)
      for (auto& v : list) {
        Bindings nb = b;
        // An object binds its fields instead of itself: the value {"name": "red"} under "skin"
        // fills {skin.name}, while {skin} stays unbound.
        if (v.is_object())
          for (auto& [field, fv] : v.items()) nb[name + "." + field] = text(fv);
        else
          nb[name] = text(v);
        next.push_back(nb);
      }
    out = next;
  }
  return true;
}

// Entries are merged into `out`: a variant replaces those it names and keeps the others of its
// base. Numbers are accepted and stored as text.
bool readStrings(const json& j, const char* key, std::map<std::string, std::string>& out, std::string& error) {
  if (!j.contains(key)) return true;
  if (!j[key].is_object()) {
    error = std::string("\"") + key + "\" is not an object of strings";
    return false;
  }
  for (auto& [k, v] : j[key].items()) {
    if (!v.is_string() && !v.is_number()) {
      error = std::string("\"") + key + "\": " + k + " is not a string";
      return false;
    }
    out[k] = text(v);
  }
  return true;
}

// Applies the render settings of `j` over `definition`.
bool applySettings(const json& j, const std::string& folder, PictureDefinition& definition, std::string& error) {
  // "variants", "out" and "for" are let through because readPictures deals with them. An unknown
  // key stops everything, so a misspelt setting is reported instead of silently doing nothing.
  for (auto& [key, value] : j.items())
    if (!kRenderKeys.count(key) && key != "variants" && key != "out" && key != "for") {
      error = "unknown setting \"" + key + "\"";
      return false;
    }
  // The typed reads below throw when a value has another type; the handler turns that into an
  // ordinary message for the plan.
  try {
    if (j.contains("source")) {
      std::string source = j["source"].get<std::string>();
      if (source.rfind("emoji:", 0) == 0) {
        definition.source = emojiFile(source.substr(6));
        if (definition.source.empty()) {
          error = "no installed emoji " + source.substr(6);
          return false;
        }
      } else {
        // The path is taken from the folder of the settings file, not from the working directory.
        definition.source = (fs::path(folder) / source).lexically_normal().string();
      }
    }
    if (j.contains("element")) definition.options.element = j["element"].get<std::string>();
    if (j.contains("scale")) definition.options.scale = j["scale"].get<double>();
    if (j.contains("size")) {
      auto size = j["size"].get<std::vector<int>>();
      if (size.size() != 2 || size[0] <= 0 || size[1] <= 0) {
        error = "\"size\" needs two positive numbers";
        return false;
      }
      definition.options.width = size[0], definition.options.height = size[1];
    }
    if (j.contains("pad")) definition.pad = j["pad"].get<int>();
    if (j.contains("border")) {
      auto& b = j["border"];
      // A border object without a width sets the width to 0, even over a base that had one.
      definition.borderWidth = b.value("width", 0);
      if (b.contains("color") && !parseColor(b["color"].get<std::string>(), definition.borderColor)) {
        error = "\"border\": the colour is not #rrggbb";
        return false;
      }
    }
    if (j.contains("quality")) definition.quality = j["quality"].get<int>();
    if (j.contains("background") && !parseColor(j["background"].get<std::string>(), definition.background)) {
      error = "\"background\" is not #rrggbb";
      return false;
    }
    if (!readStrings(j, "colors", definition.options.variant.colors, error)) return false;
    if (!readStrings(j, "text", definition.options.variant.texts, error)) return false;
    // Hidden elements add to those of the base, so a variant can hide more but cannot show one
    // again.
    if (j.contains("hide"))
      for (auto& h : j["hide"].get<std::vector<std::string>>()) definition.options.variant.hide.push_back(h);
    if (j.contains("lineArt")) definition.options.variant.lineArt = j["lineArt"].get<bool>();
    if (j.contains("ink")) definition.options.variant.ink = j["ink"].get<std::string>();
    if (j.contains("loose")) definition.loose = j["loose"].get<bool>();
  } catch (const json::exception& e) {
    error = std::string("a setting has the wrong type: ") + e.what();
    return false;
  }
  // The colours stay stored as strings; they are parsed here just to report a bad one while
  // planning rather than while rendering.
  for (auto& [k, v] : definition.options.variant.colors) {
    Color c;
    if (!parseColor(v, c)) {
      error = "\"colors\": " + v + " is not #rrggbb";
      return false;
    }
  }
  // The ranges are checked on the merged result, so they hold for base and variant together.
  if (definition.options.scale <= 0 || definition.pad < 0 || definition.borderWidth < 0 || definition.quality < 1 ||
      definition.quality > 100) {
    error = "scale, pad, border or quality is out of range";
    return false;
  }
  return true;
}

// Names become paths under the output folder, so absolute ones and those containing ".." are
// refused. A remaining "{" means a placeholder that nothing bound. The extension test comes first
// and fails for an empty name, so name[0] is not read then.
bool validName(const std::string& name) {
  auto ext = fs::path(name).extension().string();
  return (ext == ".png" || ext == ".jpg") && name.find("..") == std::string::npos && name[0] != '/' &&
         name.find('{') == std::string::npos;
}

}  // namespace

std::string emojiFile(const std::string& code) {
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception. The first matching gem that has the drawing wins.
  for (auto& gem : fs::directory_iterator("/usr/share/rubygems-integration/all/gems", ec)) {
    if (gem.path().filename().string().rfind("gemojione-", 0) != 0) continue;
    auto file = gem.path() / "assets" / "svg" / (code + ".svg");
    if (fs::exists(file)) return file.string();
  }
  return {};
}

// Each source file yields a list of wanted names with their settings, and each entry becomes one
// definition layered over the file's base. A problem is put in the plan and skips that file or
// picture alone, so one run reports as many as it can.
std::vector<PictureDefinition> readPictures(const std::string& artDir, Plan& plan) {
  std::string root = artDir + "/images";
  std::vector<PictureDefinition> pictures;
  std::map<std::string, std::string> named;  // picture name -> the file that asks for it
  for (auto& path : sourceFiles(root, {".svg", ".json"})) {
    auto stem = (fs::path(path).parent_path() / fs::path(path).stem()).string();
    bool isSvg = fs::path(path).extension() == ".svg";
    // An SVG with settings beside it is described by them; a file name starting with "_" is a source only.
    if (isSvg && (fs::exists(stem + ".json") || fs::path(path).filename().string()[0] == '_')) continue;
    std::string folder = fs::path(path).parent_path().string();
    std::string relStem = fs::relative(stem, root).string();
    // The base holds the file's own settings, and its source defaults to the SVG of the same name.
    // Variants start from a copy, so they do not affect one another.
    PictureDefinition base;
    base.definedIn = path;
    base.source = stem + ".svg";
    json doc = json::object();
    if (!isSvg) {
      std::string error;
      if (!readJson(path, doc, error)) {
        plan.fail(shown(path, artDir), error);
        continue;
      }
      if (!doc.is_object()) {
        plan.fail(shown(path, artDir), "not a JSON object");
        continue;
      }
    }
    std::string error;
    // For a plain SVG the document is an empty object, which passes and leaves the defaults.
    if (!applySettings(doc, folder, base, error)) {
      plan.fail(shown(path, artDir), error);
      continue;
    }
    // The plain picture, then each variant.
    std::vector<std::pair<std::string, json>> wanted;
    // Without "out" the picture is named after the file, so ui/star.json gives ui/star.png. A
    // string replaces that name, and false drops the plain picture so that only variants are made.
    if (!doc.contains("out") || doc["out"].is_string())
      wanted.push_back({doc.contains("out") ? doc["out"].get<std::string>() : relStem + ".png", json::object()});
    else if (!doc["out"].is_boolean() || doc["out"].get<bool>()) {
      plan.fail(shown(path, artDir), "\"out\" is a file name or false");
      continue;
    }
    if (doc.contains("variants")) {
      if (!doc["variants"].is_object()) {
        plan.fail(shown(path, artDir), "\"variants\" is not an object of output names");
        continue;
      }
      for (auto& [out, settings] : doc["variants"].items()) {
        std::vector<Bindings> all;
        // A variant without "for" passes null, which expand turns into a single empty binding. The
        // object test must come first, since value() throws on anything else.
        if (!settings.is_object() || !expand(settings.value("for", json()), all, error)) {
          plan.fail(shown(path, artDir), "variant " + out + ": " + (settings.is_object() ? error : "not an object"));
          continue;
        }
        json body = settings;
        // The table has done its work. Leaving it out of the settings also keeps it out of the
        // recipe, so adding a value to the list does not change the recipes of the pictures
        // already made from it.
        body.erase("for");
        for (auto& b : all) wanted.push_back({substitute(out, b), substitute(body, b)});
      }
    }
    for (auto& [name, settings] : wanted) {
      PictureDefinition definition = base;
      definition.name = name;
      if (!validName(name)) {
        plan.fail(shown(path, artDir), "\"" + name + "\" is not a picture name (a relative .png or .jpg path)");
        continue;
      }
      if (!applySettings(settings, folder, definition, error)) {
        plan.fail(shown(path, artDir), "variant " + name + ": " + error);
        continue;
      }
      // Names are unique across all source files, not just within one. The name is claimed before
      // the drawing is checked, so a second user is reported even when the first picture fails
      // below.
      if (auto [it, fresh] = named.emplace(name, path); !fresh) {
        plan.fail(shown(path, artDir), "the picture " + name + " is also made by " + shown(it->second, artDir));
        continue;
      }
      if (!fs::exists(definition.source)) {
        plan.fail(shown(path, artDir), "the drawing " + shown(definition.source, artDir) + " does not exist");
        continue;
      }
      // The inputs are the drawing, the settings file if there is one, and each file the drawing
      // refers to.
      definition.inputs = {definition.source};
      if (!isSvg) definition.inputs.push_back(path);
      std::vector<std::string> references;
      if (!svgReferences(definition.source, references, error)) {
        plan.fail(shown(definition.source, artDir), error);
        continue;
      }
      // All missing references are reported before the picture is dropped, rather than just the
      // first.
      bool missing = false;
      for (auto& r : references) {
        if (!fs::exists(r)) {
          plan.fail(shown(definition.source, artDir), "refers to " + shown(r, artDir) + ", which does not exist");
          missing = true;
        }
        definition.inputs.push_back(r);
      }
      if (missing) continue;
      // The recipe joins the variant's settings, the file's settings without its variants, and the
      // name. Editing one variant therefore leaves its siblings' recipes alone. "base" and "name"
      // cannot overwrite a setting, because applySettings refuses both as unknown keys.
      json recipe = settings;
      recipe["base"] = doc;
      recipe["base"].erase("variants");
      recipe["name"] = name;
      definition.recipe = "picture 1 " + recipe.dump();
      pictures.push_back(std::move(definition));
    }
  }
  return pictures;
}

// The margin goes on before the border, and both enlarge the picture: a 100x80 drawing with a pad
// of 4 and a border of 3 ends as 114x94. The border follows the visible shape, so the pad does not
// push it away from the drawing. When rendering fails, `out` is left untouched.
bool renderPicture(const PictureDefinition& definition, Image& out, std::string& error) {
  Rendered rendered;
  if (!renderSvg(definition.source, definition.options, rendered, error)) return false;
  out = pad(rendered.image, definition.pad);
  out = border(out, definition.borderWidth, definition.borderColor);
  return true;
}

}  // namespace bake::images
