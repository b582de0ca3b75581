/*
 * Reads look files and writes the skeleton of one digit in a given look. readLookFile() drives a
 * Reader that checks settings while copying them and stops at the first fault, so the writing half
 * can look up layers, bones and finishes by name without checking again. skeletonJson() uses a
 * Builder for a single call: it lays down bones, then slots with their attachments, then the
 * animations. That order matters because animation keys are offsets from the bones' set-up
 * positions.
 */
#include "digits/Looks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "images/Raster.h"
#include "images/Source.h"

namespace bake::digits {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reading ---------------------------------------------------------------------------------------------------------

struct Reader {
  // Refers to the caller's string, so the message is in place as soon as a check returns false.
  std::string& error;

  bool fail(const std::string& why) {
    error = why;
    return false;
  }
  // An absent key counts as success and leaves the default in `out` alone. The readers for
  // numbers, flags and names do the same, so a required setting needs its own check afterwards.
  bool text(const json& item, const char* key, std::string& out, const std::string& where) {
    if (!item.contains(key)) return true;
    if (!item[key].is_string()) return fail(where + ": \"" + key + "\" must be text");
    out = item[key].get<std::string>();
    return true;
  }
  // The text is parsed even when the key is absent, so the default already in `out` has to be a
  // valid colour as well.
  bool color(const json& item, const char* key, std::string& out, const std::string& where) {
    if (!text(item, key, out, where)) return false;
    images::Color ignored;
    if (!images::parseColor(out, ignored)) return fail(where + ": \"" + key + "\" is not a colour: " + out);
    return true;
  }
  // With `positive`, zero is refused along with negative numbers, which protects the later
  // divisions by speeds and periods. Angles and the smoke's distance pass false and may have any
  // sign.
  bool number(const json& item, const char* key, double& out, const std::string& where, bool positive = true) {
    if (!item.contains(key)) return true;
    if (!item[key].is_number() || (positive && !(item[key].get<double>() > 0)))
      return fail(where + ": \"" + key + "\" must be a number" + (positive ? " above 0" : ""));
    out = item[key].get<double>();
    return true;
  }
  bool flag(const json& item, const char* key, bool& out, const std::string& where) {
    if (!item.contains(key)) return true;
    if (!item[key].is_boolean()) return fail(where + ": \"" + key + "\" must be true or false");
    out = item[key].get<bool>();
    return true;
  }
  // Appends to `out` without clearing it, and names read before a bad entry stay in the list.
  bool names(const json& item, const char* key, std::vector<std::string>& out, const std::string& where) {
    if (!item.contains(key)) return true;
    if (!item[key].is_array()) return fail(where + ": \"" + key + "\" must be a list of names");
    for (auto& name : item[key]) {
      if (!name.is_string()) return fail(where + ": \"" + key + "\" must be a list of names");
      out.push_back(name.get<std::string>());
    }
    return true;
  }

  // A misspelt setting would be silently ignored: every key must be one the reader knows.
  bool only(const json& item, std::initializer_list<const char*> keys, const std::string& where) {
    // Callers rely on this check as well: once it has passed, the item is an object and can be
    // searched by key.
    if (!item.is_object()) return fail(where + " must be an object");
    for (auto it = item.begin(); it != item.end(); ++it) {
      const std::string& key = it.key();
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
        return fail(where + ": unknown setting \"" + key + "\"");
    }
    return true;
  }

  // The name comes first because the messages that follow quote it. Whether the finish in
  // "shownBy" exists cannot be told yet; look() checks that at its end.
  bool layer(const json& item, Layer& out, const std::string& where) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string())
      return fail(where + ": a layer needs a \"name\"");
    out.name = item["name"].get<std::string>();
    std::string at = where + ", layer " + out.name;
    if (!only(item, {"name", "width", "color", "tile", "period", "caps", "shownBy", "remaining"}, at)) return false;
    if (!number(item, "width", out.width, at) || !color(item, "color", out.color, at) ||
        !text(item, "tile", out.tile, at) || !number(item, "period", out.period, at) ||
        !flag(item, "caps", out.caps, at) || !text(item, "shownBy", out.shownBy, at) ||
        !flag(item, "remaining", out.remaining, at))
      return false;
    // strokeState() and draw() skip layers that belong to a finish, so a remaining band with
    // "shownBy" would not be moved by the runs that define it.
    if (out.remaining && !out.shownBy.empty()) return fail(at + ": a remaining band is the runs' own");
    // The strip's tile count is the stroke's length divided by the period, so a tile cannot do
    // without one.
    if (!out.tile.empty() && !(out.period > 0)) return fail(at + ": a tile needs its \"period\"");
    // Caps are the plain "round" picture in the layer's colour, which would not continue a tile's
    // pattern.
    if (!out.tile.empty() && out.caps) return fail(at + ": only plain bands have round caps");
    return true;
  }

  // Layer and bone names are only collected here. look() compares them with its own lists, which
  // this method does not see.
  bool finish(const std::string& name, const json& item, Finish& out, const std::string& where) {
    out.name = name;
    std::string at = where + ", " + name;
    if (!only(item, {"duration", "speed", "travel", "reveal", "full", "fade", "pulse"}, at)) return false;
    if (!number(item, "duration", out.duration, at) || !number(item, "speed", out.speed, at) ||
        !names(item, "travel", out.travel, at) || !names(item, "reveal", out.reveal, at) ||
        !names(item, "full", out.full, at))
      return false;
    // The pair holds opacities at the start and end, so [1, 0] fades a layer out. Values beyond 0
    // to 1 are accepted and clamped by hexColor().
    if (auto fade = item.find("fade"); fade != item.end()) {
      if (!fade->is_object()) return fail(at + ": \"fade\" maps layers to [from, to]");
      for (auto& [layer, range] : fade->items()) {
        if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number())
          return fail(at + ": \"fade\" maps layers to [from, to]");
        out.fade[layer] = {range[0].get<double>(), range[1].get<double>()};
      }
    }
    if (auto pulse = item.find("pulse"); pulse != item.end()) {
      if (!pulse->is_object() || !text(*pulse, "layer", out.pulseLayer, at + " pulse") ||
          !names(*pulse, "colors", out.pulseColors, at + " pulse") ||
          !number(*pulse, "period", out.pulsePeriod, at + " pulse"))
        return false;
      // The animation switches between entries 0 and 1, so exactly two must be there.
      if (out.pulseColors.size() != 2) return fail(at + ": a pulse swings between two colours");
      // Nothing may flash more than three times a second.
      if (out.pulsePeriod < 1.0 / 3) return fail(at + ": a pulse may not be quicker than a third of a second");
    }
    return true;
  }

  // The order of reading matters: finishes are checked against the layers and bones, riders
  // against the bones, and the layers' "shownBy" against the finishes. Moving a check above the
  // list it needs would refuse good files.
  bool look(const std::string& name, const json& item, Look& out, const std::string& where) {
    out.name = name;
    std::string at = where + ", " + name;
    if (!only(item,
              {"layers", "dots", "riders", "bones", "smokeBehind", "objects", "flowers", "runs", "guides", "finishes"},
              at))
      return false;
    if (auto layers = item.find("layers"); layers != item.end()) {
      if (!layers->is_array()) return fail(at + ": \"layers\" must be a list");
      for (auto& entry : *layers) {
        Layer layer;
        if (!this->layer(entry, layer, at)) return false;
        // Slots and strips are named after the layer, so two layers with one name would overwrite
        // each other's attachments.
        for (auto& other : out.layers)
          if (other.name == layer.name) return fail(at + ": two layers are called " + layer.name);
        out.layers.push_back(layer);
      }
    }
    if (auto dots = item.find("dots"); dots != item.end()) {
      // The mere presence of "dots" switches the guide dots on, so an empty object is enough to
      // get them with their default settings.
      out.dots.on = true;
      if (!only(*dots, {"spacing", "size", "color", "ring", "ringWidth"}, at + " dots")) return false;
      if (!number(*dots, "spacing", out.dots.spacing, at + " dots") || !number(*dots, "size", out.dots.size, at) ||
          !color(*dots, "color", out.dots.color, at) || !color(*dots, "ring", out.dots.ring, at) ||
          !number(*dots, "ringWidth", out.dots.ringWidth, at))
        return false;
    }
    if (auto riders = item.find("riders"); riders != item.end()) {
      if (!riders->is_array()) return fail(at + ": \"riders\" must be a list");
      for (auto& entry : *riders) {
        Rider rider;
        if (!only(entry, {"element", "bone", "scale", "turn", "angle", "offset"}, at + " rider")) return false;
        if (!entry.is_object() || !text(entry, "element", rider.element, at) || rider.element.empty() ||
            !text(entry, "bone", rider.bone, at) || !number(entry, "scale", rider.scale, at) ||
            !flag(entry, "turn", rider.turn, at) || !number(entry, "angle", rider.angle, at, false))
          return fail(error.empty() ? at + ": a rider needs an \"element\"" : error);
        if (auto offset = entry.find("offset"); offset != entry.end()) {
          if (!offset->is_array() || offset->size() != 2 || !(*offset)[0].is_number() || !(*offset)[1].is_number())
            return fail(at + ": a rider's \"offset\" is [x, y]");
          rider.offset = {(*offset)[0].get<double>(), (*offset)[1].get<double>()};
        }
        out.riders.push_back(rider);
      }
    }
    if (!names(item, "bones", out.bones, at) || !number(item, "smokeBehind", out.smokeBehind, at, false) ||
        !text(item, "objects", out.objects, at) || !flag(item, "flowers", out.flowers, at) ||
        !flag(item, "runs", out.runs, at) || !flag(item, "guides", out.guides, at))
      return false;
    // These are the bones the Builder knows how to place and move; a new one needs code there too.
    static const std::set<std::string> kBones = {"follow_bone", "smoke_bone", "monkey_bone"};
    for (auto& bone : out.bones)
      if (!kBones.count(bone)) return fail(at + ": unknown bone " + bone + " (follow_bone, smoke_bone, monkey_bone)");
    if (!out.objects.empty() && out.objects != "egg" && out.objects != "banana")
      return fail(at + ": \"objects\" is \"egg\" or \"banana\"");
    auto hasBone = [&](const std::string& bone) {
      return std::find(out.bones.begin(), out.bones.end(), bone) != out.bones.end();
    };
    // Riders were read before the bones, so this can only be checked now. It also covers a rider
    // that kept the default bone.
    for (auto& rider : out.riders)
      if (!hasBone(rider.bone))
        return fail(at + ": the rider " + rider.element + " rides " + rider.bone + ", not in \"bones\"");
    if (auto finishes = item.find("finishes"); finishes != item.end()) {
      if (!finishes->is_object()) return fail(at + ": \"finishes\" maps names to finishes");
      for (auto& [name, entry] : finishes->items()) {
        Finish finish;
        if (!this->finish(name, entry, finish, at)) return false;
        auto known = [&](const std::string& layer) {
          return std::any_of(out.layers.begin(), out.layers.end(), [&](auto& l) { return l.name == layer; });
        };
        // `reveal` and `full` share one check because both list layers; `travel` lists bones and
        // is checked separately below.
        for (auto* list : {&finish.reveal, &finish.full})
          for (auto& layer : *list)
            if (!known(layer)) return fail(at + ", " + name + ": no layer " + layer);
        for (auto& [layer, range] : finish.fade)
          if (!known(layer)) return fail(at + ", " + name + ": no layer " + layer + " to fade");
        if (!finish.pulseLayer.empty() && !known(finish.pulseLayer))
          return fail(at + ", " + name + ": no layer " + finish.pulseLayer + " to pulse");
        for (auto& bone : finish.travel)
          if (!hasBone(bone)) return fail(at + ", " + name + ": " + bone + " is not in \"bones\"");
        out.finishes.push_back(finish);
      }
    }
    // Without this check a misspelt finish would leave the layer hidden for good, since runs and
    // guides pass over layers with "shownBy".
    for (auto& layer : out.layers)
      if (!layer.shownBy.empty() &&
          std::none_of(out.finishes.begin(), out.finishes.end(), [&](auto& f) { return f.name == layer.shownBy; }))
        return fail(at + ", layer " + layer.name + ": no finish " + layer.shownBy + " shows it");
    return true;
  }
};

}  // namespace

// `out` is reset before reading, so absent settings get their defaults whatever the caller passed
// in. On failure it is left partly filled and must not be used.
bool readLookFile(const std::string& file, const std::string& resourcesFolder, LookFile& out, std::string& error) {
  json source;
  if (!images::readJson(file, source, error)) return false;
  out = {};
  out.file = file;
  out.folder = resourcesFolder;
  // The atlas is named after the file unless "atlas" says otherwise: bee.json gives "bee", and its
  // drawing is looked for in bee.svg beside it.
  out.atlas = fs::path(file).stem().string();
  auto drawing = fs::path(file).replace_extension(".svg");
  // A missing drawing is no error yet. Only at the end is it known whether a tile, a rider or the
  // picture's thing needs one.
  if (fs::exists(drawing)) out.drawing = drawing.string();
  Reader read{error};
  if (!read.only(source, {"atlas", "main", "extras", "picture"}, "the file")) return false;
  bool needsThing = false;
  if (!read.text(source, "atlas", out.atlas, "the file")) return false;
  if (!source.contains("main")) return read.fail("no \"main\" look");
  if (!read.look("main", source["main"], out.main, "the file")) return false;
  if (auto extras = source.find("extras"); extras != source.end()) {
    if (!extras->is_object()) return read.fail("\"extras\" maps names to looks");
    for (auto& [name, entry] : extras->items()) {
      // The name later becomes a file name, and every extra but "{n}_finish" is made for digit 0
      // alone, which the prefix makes plain. "0_" by itself is refused.
      if (name != "{n}_finish" && !(name.size() > 2 && name.substr(0, 2) == "0_"))
        return read.fail("extra " + name + ": its name is \"0_...\" (digit 0 only) or \"{n}_finish\" (every digit)");
      Look look;
      if (!read.look(name, entry, look, "extra")) return false;
      out.extras[name] = look;
    }
  }
  if (auto picture = source.find("picture"); picture != source.end()) {
    if (!read.only(*picture, {"out", "width", "fill", "ring", "ringWidth", "thing", "thingSize"}, "picture"))
      return false;
    // The digit replaces {n} in the file name; without it all ten pictures would be written to the
    // same file.
    if (!read.text(*picture, "out", out.picture, "picture") || out.picture.find("{n}") == std::string::npos)
      return read.fail("\"picture\" needs \"out\", a name with {n}");
    if (!read.number(*picture, "width", out.pictureWidth, "picture") ||
        !read.text(*picture, "fill", out.pictureFill, "picture") ||
        !read.color(*picture, "ring", out.pictureRing, "picture") ||
        !read.number(*picture, "ringWidth", out.pictureRingWidth, "picture"))
      return false;
    if (out.pictureFill.empty()) return read.fail("\"picture\" needs a \"fill\"");
    if (!read.text(*picture, "thing", out.thing, "picture") ||
        !read.number(*picture, "thingSize", out.thingSize, "picture"))
      return false;
    needsThing = !out.thing.empty();
  }
  bool needsDrawing = needsThing;
  // Adds up over the main look and the extras: one tile or rider in any of them makes the drawing
  // necessary.
  auto tiles = [&](const Look& look) {
    for (auto& layer : look.layers) needsDrawing |= !layer.tile.empty();
    needsDrawing |= !look.riders.empty();
  };
  tiles(out.main);
  for (auto& [name, look] : out.extras) tiles(look);
  if (needsDrawing && out.drawing.empty())
    return read.fail("tiles and riders are drawn in " + drawing.string() + ", which is missing");
  return true;
}

// Both the atlas and the ribbons get a strip's name from here, so they cannot drift apart.
// `stroke` counts from 1: layer "glow", digit 4, second stroke gives "glow/4_2".
std::string stripName(const Layer& layer, int digit, int stroke) {
  return layer.name + "/" + std::to_string(digit) + "_" + std::to_string(stroke);
}

// Writing ---------------------------------------------------------------------------------------------------------

namespace {

// Keeps three decimals for positions, times and values in the skeleton.
double round3(double v) { return std::round(v * 1000) / 1000; }

// "#rrggbb" or "#rgb" as the skeleton file writes it, "rrggbbaa".
std::string hexColor(const std::string& color, double alpha = 1) {
  images::Color c;
  images::parseColor(color, c);
  // Eight hex digits and the closing zero byte.
  char text[9];
  // `alpha` scales the colour's own opacity: a c.a of 255 at 0.5 gives 127.5, rounded to 128 and
  // written as 80.
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", c.r, c.g, c.b,
                int(std::lround(c.a * std::clamp(alpha, 0.0, 1.0))));
  return text;
}

// One skeleton under construction.
class Builder {
 public:
  // Keeps references to its arguments, which must outlive it. Tracks are computed once here, in
  // stroke order, so tracks_[k] belongs to digit.strokes[k].
  Builder(const Look& look, const Digit& digit, const Plays& plays,
          const std::map<std::string, std::pair<double, double>>& regions)
      : look_(look), digit_(digit), plays_(plays), regions_(regions) {
    for (auto& stroke : digit.strokes) {
      tracks_.emplace_back();
      trackOf(stroke, plays, tracks_.back());  // the planner has checked that every stroke has its track
    }
  }

  // bones() must run before any animation is built, because setupOf() searches bones_. A finish
  // that shares its name with a run or guide would replace it, as finishes are added last.
  json build() {
    bones();
    slots();
    json animations = json::object();
    if (look_.runs) runs(animations);
    if (look_.guides) guides(animations);
    for (auto& finish : look_.finishes) animations[finish.name] = this->finish(finish);
    json skeleton = {{"bones", bones_}, {"slots", slots_}, {"skins", {{"default", skin_}}}, {"animations", animations}};
    return skeleton;
  }

 private:
  int strokes() const { return int(digit_.strokes.size()); }
  bool has(const std::string& bone) const {
    return std::find(look_.bones.begin(), look_.bones.end(), bone) != look_.bones.end();
  }
  // Strokes count from 1 in names and from 0 in code. Dots count from 0 in both, so dot_2_0 is the
  // first dot of the second stroke. Slots and animations must both use these helpers to meet.
  std::string tipBone(int k) const { return "tip_" + std::to_string(k + 1); }
  std::string slotName(const Layer& layer, int k) const { return layer.name + "_" + std::to_string(k + 1); }
  std::string dotSlot(int k, int i) const { return "dot_" + std::to_string(k + 1) + "_" + std::to_string(i); }

  // Bones ---------------------------------------------------------------------------------------------------------
  void addBone(const std::string& name, const std::string& parent, Point at) {
    bones_.push_back({{"name", name}, {"parent", parent}, {"x", round3(at.x)}, {"y", round3(at.y)}});
  }

  // Parents are listed before their children: root first, then the riding bones, and smoke_bone
  // after the follow_bone it may hang from.
  void bones() {
    bones_.push_back({{"name", "root"}});
    // follow_bone starts at the first stroke's beginning, monkey_bone at the centre of the digit's
    // box; their keys later make up for the difference.
    Point start = digit_.strokes[0].at(0);
    for (auto& bone : look_.bones)
      if (bone != "smoke_bone") addBone(bone, "root", bone == "follow_bone" ? start : Point{});
    if (has("smoke_bone")) {
      // The smoke trails a little behind the tip: a child of the tip's bone when there is one.
      if (has("follow_bone"))
        addBone("smoke_bone", "follow_bone", {-look_.smokeBehind, 0});
      else
        addBone("smoke_bone", "root", start);
    }
    // Tip bones rest at the origin, which is why their keys are written with an empty set-up
    // position and amount to plain skeleton coordinates.
    for (int k = 0; k < strokes(); ++k) addBone(tipBone(k), "root", {});
    if (!look_.objects.empty()) {
      // One count for each stroke, with the bone numbers running on across strokes: counts of 2
      // and 3 give bone0 and bone1 on the first stroke and bone2 to bone4 on the second.
      auto& counts = (look_.objects == "egg" ? plays_.eggs : plays_.bananas)[digit_.value];
      int index = 0;
      for (int k = 0; k < strokes(); ++k)
        for (int j = 0; j < counts[k]; ++j) {
          // Spread over the stroke, neither end crowded.
          auto& stroke = digit_.strokes[k];
          // Three objects on a stroke of 300 stand at 50, 150 and 250. A count of 0 skips the loop
          // and with it the division.
          addBone("bone" + std::to_string(index++), "root", stroke.at(stroke.length() * (j + 0.5) / counts[k]));
        }
    }
    if (look_.flowers) {
      int count = plays_.flowers[digit_.value];
      double total = 0;
      for (auto& stroke : digit_.strokes) total += stroke.length();
      // Flowers are spread over the digit as a whole, not stroke by stroke, and count from 1:
      // three on a total of 600 stand at 100, 300 and 500.
      for (int i = 1; i <= count; ++i) addBone("Fl" + std::to_string(i), "root", along(total * (i - 0.5) / count));
    }
  }

  // The point `distance` along the whole digit, strokes end to end.
  Point along(double distance) const {
    // With strokes of 200 and 400, a distance of 300 passes the first and becomes 100 on the
    // second. A distance exactly at a stroke's end stays on that stroke.
    for (auto& stroke : digit_.strokes) {
      if (distance <= stroke.length()) return stroke.at(distance);
      distance -= stroke.length();
    }
    // Reached when the distance exceeds the total, if only by rounding; the digit's last point is
    // the answer then.
    return digit_.strokes.back().at(digit_.strokes.back().length());
  }

  // Slots ---------------------------------------------------------------------------------------------------------
  json region(const std::string& image, double width, double height, const std::string& color, Point at = {},
              double rotation = 0) {
    json r = {{"image", image},
              {"width", round3(width)},
              {"height", round3(height)},
              {"x", round3(at.x)},
              {"y", round3(at.y)}};
    if (rotation != 0) r["rotation"] = round3(rotation);
    if (!color.empty()) r["color"] = color;
    return r;
  }

  // The list goes layer by layer over all strokes, then the guide dots, then the riders. Grouping
  // by stroke instead would put one stroke's upper layers before the next stroke's lower ones.
  void slots() {
    for (auto& layer : look_.layers)
      for (int k = 0; k < strokes(); ++k) {
        auto& stroke = digit_.strokes[k];
        std::string name = slotName(layer, k);
        json path = json::array();
        // A copy, because a remaining band runs its path backwards. Its reveal then counts from
        // the stroke's end, so 0.25 shows the last quarter, the part still to be drawn.
        auto points = stroke.points;
        if (layer.remaining) std::reverse(points.begin(), points.end());
        for (auto& p : points) path.push_back(round3(p.x)), path.push_back(round3(p.y));
        json ribbon = {{"type", "ribbon"}, {"width", layer.width}, {"path", path}};
        // A plain band is the white image tinted in the layer's colour. A strip brings its own
        // colours and is tinted only when the layer asks for something other than white.
        if (layer.tile.empty()) {
          ribbon["image"] = "white";
          ribbon["color"] = hexColor(layer.color);
        } else {
          ribbon["image"] = stripName(layer, digit_.value, k + 1);
          if (layer.color != "#ffffff") ribbon["color"] = hexColor(layer.color);
        }
        // A reveal of 0 hides the ribbon in the set-up pose, so a layer shows only in animations
        // that raise it.
        slots_.push_back({{"name", name}, {"bone", "root"}, {"attachment", name}, {"reveal", 0}});
        skin_[name][name] = ribbon;
        if (layer.caps) {
          // Round ends: one at the start, shown once the stroke begins, and one riding the stroke's tip.
          for (auto [end, bone] : {std::pair{"a", std::string("root")}, {"b", tipBone(k)}}) {
            std::string cap = name + "_" + end;
            // No attachment is named, so the cap stays hidden until an animation attaches it by
            // the slot's own name.
            slots_.push_back({{"name", cap}, {"bone", bone}});
            // The fixed cap sits on the root at the stroke's start, or at its end for a remaining
            // band. The other sits at the origin of the tip bone and moves with it.
            bool fixed = std::string(end) == "a";
            skin_[cap][cap] = region("round", layer.width, layer.width, hexColor(layer.color),
                                     fixed ? stroke.at(layer.remaining ? stroke.length() : 0) : Point{});
          }
        }
      }
    if (look_.dots.on)
      for (int k = 0; k < strokes(); ++k) {
        auto stops = guideDots(k);
        for (size_t i = 0; i < stops.size(); ++i) {
          std::string name = dotSlot(k, int(i));
          // Unlike the caps, guide dots are visible in the set-up pose, and draw() takes them away
          // one by one.
          slots_.push_back({{"name", name}, {"bone", "root"}, {"attachment", "dot"}});
          skin_[name]["dot"] =
              region("guide_dot", look_.dots.size, look_.dots.size, "", digit_.strokes[k].at(stops[i]));
        }
      }
    for (auto& rider : look_.riders) {
      // A picture of 80 by 60 at scale 0.5 is shown 40 by 30; a rider without a picture in the
      // atlas gets size zero. The angle is negated, so a positive angle in the look file is
      // written as a negative rotation.
      auto size = regions_.count(rider.element) ? regions_.at(rider.element) : std::pair{0.0, 0.0};
      std::string name = "rider_" + rider.element;
      slots_.push_back({{"name", name}, {"bone", rider.bone}, {"attachment", rider.element}});
      skin_[name][rider.element] =
          region(rider.element, size.first * rider.scale, size.second * rider.scale, "", rider.offset, -rider.angle);
    }
  }

  // Guide dots: evenly along the stroke, the first a little in from the start marker.
  std::vector<double> guideDots(int k) const {
    // The first stop is dropped only when more than two exist, so this never cuts a stroke below
    // two dots. Slots and animations call this same method, which keeps their dot numbers in step.
    auto stops = evenStops(digit_.strokes[k], look_.dots.spacing);
    if (stops.size() > 2) stops.erase(stops.begin());
    return stops;
  }

  // Keys ----------------------------------------------------------------------------------------------------------
  static json key(double time) { return {{"time", round3(time)}}; }

  // Adds to the keys the slot already has, so one animation must call this once for a slot or go
  // on in time order.
  void reveal(json& anim, const std::string& slot, std::vector<std::pair<double, double>> keys) {
    json& list = anim["slots"][slot]["reveal"];
    for (auto [t, v] : keys) list.push_back({{"time", round3(t)}, {"value", round3(v)}});
  }
  // An empty name writes null, which hides the slot from that time on.
  void attachment(json& anim, const std::string& slot, double time, const std::string& name) {
    json k = key(time);
    k["name"] = name.empty() ? json(nullptr) : json(name);
    anim["slots"][slot]["attachment"].push_back(k);
  }
  // Keys are offsets from the set-up position: a bone set up at (10, 20) and wanted at (15, 20)
  // gets x 5 and y 0. Passing the wrong `setup` shifts the whole movement.
  void place(json& anim, const std::string& bone, double time, Point at, Point setup, const std::string& curve = "") {
    json k = key(time);
    k["x"] = round3(at.x - setup.x), k["y"] = round3(at.y - setup.y);
    if (!curve.empty()) k["curve"] = curve;
    anim["bones"][bone]["translate"].push_back(k);
  }
  // The bones are set up without a rotation, so the value is the angle itself.
  void turn(json& anim, const std::string& bone, double time, double degrees) {
    anim["bones"][bone]["rotate"].push_back({{"time", round3(time)}, {"value", round3(degrees)}});
  }
  // The stored x and y are relative to the parent, so this gives skeleton coordinates only for
  // bones directly under the root, which holds for the two it is asked about.
  Point setupOf(const std::string& bone) const {
    for (auto& b : bones_)
      if (b["name"] == bone) return {b.value("x", 0.0), b.value("y", 0.0)};
    return {};
  }

  // Every run layer of stroke k at one reveal, with its caps.
  void strokeState(json& anim, int k, double value) {
    // `value` is the share of the stroke already drawn. Callers pass 0 or 1, and a remaining band
    // gets the opposite.
    for (auto& layer : look_.layers) {
      // A finish's own layer is left alone (hidden in the set-up pose), so a finish on a lower track still shows
      // it under a run that holds the drawing.
      if (!layer.shownBy.empty()) continue;
      reveal(anim, slotName(layer, k), {{0, layer.remaining ? 1 - value : value}});
      // An empty ribbon must lose its caps too, or two round dots would stay behind.
      bool shown = layer.remaining ? value < 1 : value > 0;
      if (layer.caps)
        for (auto end : {"_a", "_b"})
          attachment(anim, slotName(layer, k) + end, 0, shown ? slotName(layer, k) + end : "");
    }
    // Puts the moving cap at the stroke's end when drawn and at its start otherwise.
    place(anim, tipBone(k), 0, digit_.strokes[k].at(value > 0 ? digit_.strokes[k].length() : 0), {});
    if (look_.dots.on) {
      auto stops = guideDots(k);
      for (size_t i = 0; i < stops.size(); ++i) attachment(anim, dotSlot(k, int(i)), 0, value > 0 ? "" : "dot");
    }
  }

  // The riding bones stand at a point of the digit, facing along it.
  void stand(json& anim, Point at, double angle) {
    // smoke_bone is not listed: as a child of follow_bone it is carried along.
    for (auto& bone : {std::string("follow_bone"), std::string("monkey_bone")})
      if (has(bone)) {
        place(anim, bone, 0, at, setupOf(bone));
        if (turns(bone)) turn(anim, bone, 0, angle);
      }
  }
  // One rider that turns is enough to turn the bone, and with it everything else that rides there.
  bool turns(const std::string& bone) const {
    return std::any_of(look_.riders.begin(), look_.riders.end(), [&](auto& r) { return r.bone == bone && r.turn; });
  }

  // The state at rest after `done` strokes, the riders at `at`.
  json rest(int done, Point at, double angle, double duration) {
    json anim = {{"duration", round3(duration)}};
    for (int k = 0; k < strokes(); ++k) strokeState(anim, k, k < done ? 1 : 0);
    stand(anim, at, angle);
    return anim;
  }

  // With two strokes this gives idle0, idle1, back1, run1, idle2, back2 and run2. idle1 rests with
  // the first stroke drawn and the riders at its end; back2 shows the same drawing with the riders
  // at the second stroke's start.
  void runs(json& animations) {
    auto& first = digit_.strokes[0];
    animations["idle0"] = rest(0, first.at(0), first.angleAt(0), plays_.restSeconds);
    for (int k = 0; k < strokes(); ++k) {
      auto& stroke = digit_.strokes[k];
      auto& track = tracks_[k];
      std::string n = std::to_string(k + 1);
      animations["idle" + n] =
          rest(k + 1, stroke.at(stroke.length()), stroke.angleAt(stroke.length()), plays_.restSeconds);
      animations["back" + n] = rest(k, stroke.at(0), stroke.angleAt(0), plays_.backSeconds);
      json run = {{"duration", round3(track.duration)}};
      // The other strokes are held still, those before k drawn and those after it empty. Stroke k
      // is left to draw(), which would otherwise meet keys already written at time 0.
      for (int j = 0; j < strokes(); ++j)
        if (j != k) strokeState(run, j, j < k ? 1 : 0);
      draw(run, k, track, 0);
      animations["run" + n] = run;
    }
  }

  // Stroke k drawn along its progress frames from `start` seconds on: reveals, caps, tip and riders, guide dots.
  void draw(json& anim, int k, const Track& track, double start) {
    auto& stroke = digit_.strokes[k];
    double length = stroke.length();
    // Pairs of time and distance along the stroke. Reveals, tip and riders all take their keys
    // from this one list, so they stay together.
    std::vector<std::pair<double, double>> times = {{start, 0}};
    for (size_t f = 0; f < track.frames.size(); ++f) times.push_back({start + track.timeOf(f), track.frames[f]});
    for (auto& layer : look_.layers) {
      // A finish's own layer is left alone (hidden in the set-up pose), so a finish on a lower track still shows
      // it under a run that holds the drawing.
      if (!layer.shownBy.empty()) continue;
      std::vector<std::pair<double, double>> keys;
      auto value = [&](double v) { return layer.remaining ? 1 - v : v; };
      // When the drawing starts later, a key at 0 keeps the stroke undrawn until then.
      if (start > 0) keys.push_back({0, value(0)});
      // Distances become shares of the stroke: 150 of 300 is 0.5, and a quarter drawn is 0.75 for
      // a remaining band.
      for (auto [t, along] : times) keys.push_back({t, value(along / length)});
      reveal(anim, slotName(layer, k), keys);
      if (layer.caps)
        for (auto end : {"_a", "_b"}) {
          std::string cap = slotName(layer, k) + end;
          if (layer.remaining) {
            // The rest of the stroke keeps its ends until the drawing reaches the end.
            attachment(anim, cap, 0, cap);
            attachment(anim, cap, times.back().first, "");
          } else {
            if (start > 0) attachment(anim, cap, 0, "");
            attachment(anim, cap, start, cap);
          }
        }
    }
    // The cap on the tip bone gets its keys at the same times as the reveal, so it sits at the
    // ribbon's end at each of them.
    for (auto [t, along] : times) place(anim, tipBone(k), t, stroke.at(along), {});
    for (auto& bone : {std::string("follow_bone"), std::string("monkey_bone")}) {
      if (!has(bone)) continue;
      double unwrap = 0, last = stroke.angleAt(0);
      for (auto [t, along] : times) {
        place(anim, bone, t, stroke.at(along), setupOf(bone));
        if (turns(bone)) {
          double a = stroke.angleAt(along);
          // Adds the shortest turn since the last key, so the bone does not spin the long way
          // round. From 170 to -170 the difference of -340 becomes 20, and the key says 190.
          unwrap += std::remainder(a - last, 360.0);
          last = a;
          turn(anim, bone, t, stroke.angleAt(0) + unwrap);
        }
      }
    }
    if (look_.dots.on) {
      auto stops = guideDots(k);
      for (size_t i = 0; i < stops.size(); ++i) {
        // A guide dot goes once the drawing's tip reaches it.
        double at = times.back().first;
        // The small tolerance lets a frame that lies on the dot count in spite of rounding.
        for (auto [t, along] : times)
          if (along >= stops[i] - 1e-6) {
            at = t;
            break;
          }
        // A dot reached at time 0 gets only the hiding key; two keys at the same time would
        // contradict each other.
        if (at > 0) attachment(anim, dotSlot(k, int(i)), 0, "dot");
        attachment(anim, dotSlot(k, int(i)), at, "");
      }
    }
  }

  // Unlike in the runs, all other strokes stay empty, the earlier ones too, so a guide shows its
  // stroke by itself.
  void guides(json& animations) {
    constexpr double kHold = 0.6;  // the drawn stroke stays a moment before it is drawn again
    for (int k = 0; k < strokes(); ++k) {
      json anim;
      for (int j = 0; j < strokes(); ++j)
        if (j != k) strokeState(anim, j, 0);
      draw(anim, k, tracks_[k], 0);
      // Set after draw() and longer than the track. No keys fall into the added time, so the
      // finished stroke simply stands.
      anim["duration"] = round3(tracks_[k].duration + kHold);
      animations["guide_" + std::to_string(k + 1)] = anim;
    }
  }

  // Without a duration of its own, a finish lasts as long as travelling the digit takes: a total
  // of 600 at speed 300 gives 2 seconds.
  json finish(const Finish& finish) {
    double total = 0;
    for (auto& stroke : digit_.strokes) total += stroke.length();
    double travel = total / finish.speed;
    double duration = finish.duration > 0 ? finish.duration : travel;
    json anim = {{"duration", round3(duration)}};
    auto listed = [](const std::vector<std::string>& list, const std::string& name) {
      return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (int k = 0; k < strokes(); ++k) {
      auto& stroke = digit_.strokes[k];
      // The length of the strokes before this one, which tells when the travel reaches it.
      double before = 0;
      for (int j = 0; j < k; ++j) before += digit_.strokes[j].length();
      for (auto& layer : look_.layers) {
        std::string slot = slotName(layer, k);
        if (listed(finish.reveal, layer.name)) {
          // Strokes fill one after another at travelling speed. With lengths 200 and 400 at speed
          // 200, the second stays empty until second 1 and is full at second 3.
          reveal(anim, slot, {{0, 0}, {before / finish.speed, 0}, {(before + stroke.length()) / finish.speed, 1}});
        } else if (layer.remaining) {
          // The digit is complete in a finish, so nothing remains to be shown.
          reveal(anim, slot, {{0, 0}});
        } else if (listed(finish.full, layer.name) || layer.shownBy.empty()) {
          // The runs' own layers stand fully drawn without being listed; a layer with "shownBy"
          // has to be named in "full" or "reveal" to appear.
          reveal(anim, slot, {{0, 1}});
        } else {
          reveal(anim, slot, {{0, 0}});
        }
        if (layer.caps)
          for (auto end : {"_a", "_b"})
            attachment(anim, slot + end, 0, layer.shownBy.empty() && !layer.remaining ? slot + end : "");
        // Fade and pulse both write the slot's colour, so a layer named in both only fades.
        if (auto fade = finish.fade.find(layer.name); fade != finish.fade.end()) {
          // A plain band's ribbon already has the layer's colour, so its slot stays white and only
          // the opacity changes.
          std::string color = layer.tile.empty() ? "ffffff" : hexColor(layer.color).substr(0, 6);
          json keys = json::array();
          keys.push_back({{"time", 0}, {"color", hexColor("#" + color, fade->second.first)}, {"curve", "easeInOut"}});
          keys.push_back({{"time", round3(duration)}, {"color", hexColor("#" + color, fade->second.second)}});
          anim["slots"][slot]["color"] = keys;
        } else if (layer.name == finish.pulseLayer) {
          json keys = json::array();
          // One swing is half a period. A duration of 2 with a period of 1 gives 4 swings and 5
          // keys, ending on the first colour again. Rounding fits whole swings into the duration,
          // and the minimum of 1 avoids a division by zero below.
          int swings = std::max(1, int(std::lround(duration / (finish.pulsePeriod / 2))));
          for (int i = 0; i <= swings; ++i)
            keys.push_back({{"time", round3(duration * i / swings)},
                            {"color", hexColor(finish.pulseColors[i % 2])},
                            {"curve", "easeInOut"}});
          anim["slots"][slot]["color"] = keys;
        }
      }
      place(anim, tipBone(k), 0, stroke.at(stroke.length()), {});
      if (look_.dots.on) {
        auto stops = guideDots(k);
        for (size_t i = 0; i < stops.size(); ++i) attachment(anim, dotSlot(k, int(i)), 0, "");
      }
    }
    // Riding bones that are not travelling wait at the end of the digit.
    auto& last = digit_.strokes.back();
    for (auto& bone : {std::string("follow_bone"), std::string("monkey_bone")}) {
      if (!has(bone)) continue;
      if (!listed(finish.travel, bone)) {
        place(anim, bone, 0, last.at(last.length()), setupOf(bone));
        if (turns(bone)) turn(anim, bone, 0, last.angleAt(last.length()));
        continue;
      }
      // Along every stroke in order; from one stroke's end to the next stroke's start the bone flies straight.
      constexpr double kStep = 24;
      // The running angle starts from the first stroke's direction and is not reset between
      // strokes, so the turn from one stroke to the next also takes the shorter way.
      double time = 0, unwrap = 0, lastAngle = digit_.strokes[0].angleAt(0);
      double startAngle = lastAngle;
      for (auto& stroke : digit_.strokes) {
        // Keys lie at most 24 units apart, so the bone follows curves closely: a stroke of 100
        // gets 5 steps of 20. Short strokes still get a key in the middle.
        int steps = std::max(2, int(std::ceil(stroke.length() / kStep)));
        for (int i = 0; i <= steps; ++i) {
          double along = stroke.length() * i / steps;
          double t = time + along / finish.speed;
          place(anim, bone, t, stroke.at(along), setupOf(bone));
          if (turns(bone)) {
            double a = stroke.angleAt(along);
            unwrap += std::remainder(a - lastAngle, 360.0);
            lastAngle = a;
            turn(anim, bone, t, startAngle + unwrap);
          }
        }
        time += stroke.length() / finish.speed;
      }
      // A looping finish brings its travellers home to the start.
      if (duration > time + 0.05) {
        place(anim, bone, duration, digit_.strokes[0].at(0), setupOf(bone), "");
        // The angle is held, not turned back to the start, so the bone flies home facing the way
        // it finished.
        if (turns(bone)) turn(anim, bone, duration, startAngle + unwrap);
      }
    }
    return anim;
  }

  const Look& look_;
  const Digit& digit_;
  const Plays& plays_;
  const std::map<std::string, std::pair<double, double>>& regions_;
  // One for each stroke, in the same order.
  std::vector<Track> tracks_;
  // Filled by bones() and slots(); the animation methods only read bones_ and leave the other two
  // alone.
  json bones_ = json::array(), slots_ = json::array(), skin_ = json::object();
};

}  // namespace

// Needs strokes that trackOf() accepts, and `regions` with the size of each rider's picture. The
// Builder lasts for this call only and the returned JSON holds its own values, so the arguments
// may go afterwards.
json skeletonJson(const Look& look, const Digit& digit, const Plays& plays,
                  const std::map<std::string, std::pair<double, double>>& regions) {
  return Builder(look, digit, plays, regions).build();
}

}  // namespace bake::digits
