/*
 * Reads a rig file into a checked Rig and bakes it into a skeleton file, an atlas and its texture.
 * readRig settles paths and scale, loads the drawing, then checks skins, slot order and animations
 * against it; the order matters, because the later steps look up pieces, parts and the scale in
 * the Rig being filled. Motions and the rig's own keys meet in one AnimationBuilder per animation.
 * bakeRig then renders the drawings skin by skin, records where they landed in Placements, and
 * skeletonJson turns those into regions relative to the bones. Failures return false with the
 * reason in `error`.
 */
#include "rigs/Rig.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "images/Atlas.h"
#include "images/Raster.h"

namespace bake::rigs {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Three decimals for bone and region positions. The second line turns minus zero into 0, as
// -0.0001 would otherwise be written as "-0.0".
double tidy(double v) {
  double r = std::round(v * 1000) / 1000;
  return r == 0 ? 0 : r;
}

// An output path inside the Resources folder.
bool outputPath(const json& rig, const char* key, const std::string& fallback, std::string& out, std::string& error) {
  // The fallback is set first, so a rig without this member succeeds with the default path.
  out = fallback;
  if (!rig.contains(key)) return true;
  if (!rig[key].is_string() || rig[key].get<std::string>().empty()) {
    error = std::string("\"") + key + "\" must be a path";
    return false;
  }
  out = rig[key];
  fs::path p(out);
  // Path parts are compared whole: "a..b/x.png" passes, while "a/../x.png" is refused even though
  // it would end up inside the folder.
  if (p.is_absolute() || std::any_of(p.begin(), p.end(), [](auto& part) { return part == ".."; })) {
    error = std::string("\"") + key + "\" must stay inside the Resources folder: " + out;
    return false;
  }
  return true;
}

// Needs the drawing to be read already, since the colours to replace are looked up in it.
bool readSkins(const json& rig, Rig& out, std::string& error) {
  if (!rig.contains("skins")) return true;
  if (!rig["skins"].is_object()) {
    error = "\"skins\" must be an object of colour replacements by skin name";
    return false;
  }
  for (auto& [name, colors] : rig["skins"].items()) {
    // "default" is the name bakeRig gives to the unchanged drawing, and a slash joins skin and
    // drawing in atlas frame names, as in "winter/tail".
    if (name == "default" || name.empty() || name.find('/') != std::string::npos) {
      error = "skin \"" + name + "\": the name is kept or has a slash";
      return false;
    }
    if (!colors.is_object() || colors.empty()) {
      error = "skin " + name + ": must map colours of the drawing to new colours";
      return false;
    }
    SkinVariant skin{name, {}};
    for (auto& [from, to] : colors.items()) {
      images::Color probe;
      // The parsed colour is thrown away; only the text is kept, which is what the renderer is
      // handed later.
      if (!to.is_string() || !images::parseColor(to.get<std::string>(), probe)) {
        error = "skin " + name + ": " + from + " becomes " + to.dump() + ", which is not a colour";
        return false;
      }
      // A replacement for a colour the drawing lacks would do nothing, so it is reported here as a
      // mistake in the rig.
      if (!mentions(out.drawing, from)) {
        error = "skin " + name + ": the drawing has no " + from;
        return false;
      }
      skin.colors[from] = to;
    }
    out.skins.push_back(std::move(skin));
  }
  return true;
}

// Leaves slotOrder holding every piece's index once, as skeletonJson expects: the drawing's own
// order, or the one the rig lists.
bool readSlotOrder(const json& rig, Rig& out, std::string& error) {
  for (size_t i = 0; i < out.drawing.pieces.size(); ++i) out.slotOrder.push_back(int(i));
  if (!rig.contains("slots")) return true;
  if (!rig["slots"].is_array()) {
    error = "\"slots\" must list every slot, back to front";
    return false;
  }
  out.slotOrder.clear();
  std::set<int> seen;
  for (auto& name : rig["slots"]) {
    int piece = name.is_string() ? out.drawing.findPiece(name) : -1;
    // The negative index is tested first, so it never enters `seen`, and the message can tell an
    // unknown name from a repeated one.
    if (piece < 0 || !seen.insert(piece).second) {
      error = "slots: " + name.dump() + (piece < 0 ? " is not a slot of the drawing" : " comes twice");
      return false;
    }
    out.slotOrder.push_back(piece);
  }
  // Unknown and repeated names are already out, so what can still be wrong is a slot left off the
  // list.
  for (auto& piece : out.drawing.pieces)
    if (!seen.count(out.drawing.findPiece(piece.name))) {
      error = "slots: " + piece.name + " is missing";
      return false;
    }
  return true;
}

// Either one of the named curves or four numbers; how large the numbers are is not checked.
bool isCurve(const json& curve) {
  static const std::set<std::string> named = {"linear", "stepped", "easeIn", "easeOut", "easeInOut"};
  if (curve.is_string()) return named.count(curve.get<std::string>()) > 0;
  return curve.is_array() && curve.size() == 4 &&
         std::all_of(curve.begin(), curve.end(), [](const json& v) { return v.is_number(); });
}

// The rig's own keys of one timeline: times that never go back, and only the fields the timeline has.
bool checkKeys(const json& keys, const std::set<std::string>& fields, const std::string& where, double& end,
               std::string& error) {
  if (!keys.is_array() || keys.empty()) {
    error = where + ": needs a list of keys";
    return false;
  }
  // Starting from 0 also refuses a negative first time. Times 0, 0.2, 0.2 pass; 0.5 followed by
  // 0.2 does not.
  double last = 0;
  for (auto& key : keys) {
    if (!key.is_object() || !key.contains("time") || !key["time"].is_number() || key["time"].get<double>() < last) {
      error = where + ": the key " + key.dump() + " needs a time, not before the key before it";
      return false;
    }
    last = key["time"].get<double>();
    for (auto& [field, value] : key.items()) {
      if (field == "time") continue;
      // A curve is allowed in any timeline and judged by its shape; other fields must be among
      // those the timeline has. Their values are left to the caller.
      if (field == "curve" ? !isCurve(value) : !fields.count(field)) {
        error = where + ": the key " + key.dump() + " has a bad " + field;
        return false;
      }
    }
  }
  // Only ever raised, so one `end` passed through several timelines finishes as the latest key
  // time among them.
  end = std::max(end, last);
  return true;
}

// Runs after the animation's motions and adds to the same builder, so a timeline that a motion
// already keys cannot be keyed again by hand.
bool readOwnKeys(const json& keys, const Targets& targets, AnimationBuilder& into, std::string& error) {
  static const std::map<std::string, std::set<std::string>> boneTimelines = {
      {"rotate", {"value"}}, {"translate", {"x", "y"}}, {"scale", {"x", "y"}}, {"shear", {"x", "y"}}};
  static const std::map<std::string, std::set<std::string>> slotTimelines = {
      {"color", {"color"}}, {"reveal", {"value"}}, {"attachment", {"name"}}};
  if (!keys.is_object()) {
    error = "\"keys\" must hold \"bones\", \"slots\" or \"drawOrder\"";
    return false;
  }
  double end = 0;
  for (auto& [kind, byTarget] : keys.items()) {
    if (kind == "drawOrder") {
      if (!checkKeys(byTarget, {"order"}, "drawOrder", end, error)) return false;
      for (auto& key : byTarget) {
        std::set<std::string> order;
        const json listed = key.value("order", json::array());
        for (auto& s : listed)
          if (s.is_string() && targets.slots.count(s)) order.insert(s.get<std::string>());
        // Two counts prove that each slot comes exactly once. With slots a and b, ["a", "a"] gives
        // a set of one, and ["a", "b", "b"] gives a full set but a list of three; both are
        // refused.
        if (order.size() != targets.slots.size() || key["order"].size() != targets.slots.size()) {
          error = "drawOrder: each key lists every slot once";
          return false;
        }
      }
      into.setDrawOrder(byTarget);
      continue;
    }
    bool bones = kind == "bones";
    if ((!bones && kind != "slots") || !byTarget.is_object()) {
      error = "keys: unknown " + kind;
      return false;
    }
    for (auto& [target, timelines] : byTarget.items()) {
      if (bones ? !targets.bones.count(target) : !targets.slots.count(target)) {
        error = std::string("keys: unknown ") + (bones ? "bone " : "slot ") + target;
        return false;
      }
      if (!timelines.is_object()) {
        error = "keys: " + target + " must hold timelines";
        return false;
      }
      for (auto& [timeline, list] : timelines.items()) {
        auto& known = bones ? boneTimelines : slotTimelines;
        auto fields = known.find(timeline);
        std::string where = "keys: " + target + " " + timeline;
        if (fields == known.end()) {
          error = where + " is not a timeline";
          return false;
        }
        if (!checkKeys(list, fields->second, where, end, error)) return false;
        for (auto& key : list) {
          // AnimationBuilder::toJson reads x and y of translations as doubles, which throws on
          // anything else, so wrong types have to be caught here.
          for (const char* f : {"value", "x", "y"})
            if (key.contains(f) && !key[f].is_number()) {
              error = where + ": " + f + " must be a number";
              return false;
            }
          // A null name is accepted as it is; a text must be one of this slot's own drawings, not
          // just any in the rig.
          if (timeline == "attachment" && key.contains("name") && !key["name"].is_null()) {
            auto& drawings = targets.slots.at(target);
            if (!key["name"].is_string() ||
                std::find(drawings.begin(), drawings.end(), key["name"].get<std::string>()) == drawings.end()) {
              error = where + ": slot " + target + " has no drawing " + key["name"].dump();
              return false;
            }
          }
          if (timeline == "color") {
            images::Color c;
            if (!key.contains("color") || !key["color"].is_string() ||
                !images::parseColor("#" + key["color"].get<std::string>(), c)) {
              error = where + ": colours are rrggbb or rrggbbaa";
              return false;
            }
          }
        }
        if (!into.add(kind, target, timeline, list, "the rig's keys", error)) return false;
      }
    }
  }
  // A single key at time 0 leaves the end at 0, so such an animation needs a motion or a stated
  // duration to have a length.
  into.extend(end);
  return true;
}

bool readAnimations(const json& rig, const MotionLibrary& motions, Rig& out, std::string& error) {
  Targets targets;
  // skeletonJson writes a "root" bone that is no part of the drawing, so it has to be added by
  // hand for animations to move it.
  targets.bones.insert("root");
  for (auto& part : out.drawing.parts) targets.bones.insert(part.name);
  for (auto& piece : out.drawing.pieces) {
    auto& drawings = targets.slots[piece.name];
    // The piece's own name goes first because motions take the front entry as the set-up drawing
    // when "$open" is not given.
    drawings.push_back(piece.name);
    drawings.insert(drawings.end(), piece.alternates.begin(), piece.alternates.end());
  }
  // Set before the early return, so that a rig without animations still writes an empty object
  // rather than null.
  out.animations = json::object();
  if (!rig.contains("animations")) return true;
  if (!rig["animations"].is_object()) {
    error = "\"animations\" must be an object of animations by name";
    return false;
  }
  for (auto& [name, animation] : rig["animations"].items()) {
    auto fail = [&](const std::string& reason) {
      error = "animation " + name + ": " + reason;
      return false;
    };
    if (!animation.is_object()) return fail("must hold \"motions\" and/or \"keys\"");
    for (auto& [key, value] : animation.items())
      if (key != "motions" && key != "keys" && key != "duration") return fail("unknown member " + key);
    // A fresh builder per animation: the rule of one source per timeline holds within an
    // animation, not across them.
    AnimationBuilder builder;
    const json uses = animation.value("motions", json::array());
    for (auto& use : uses)
      if (!motions.apply(use, targets, builder, error)) return fail(error);
    if (animation.contains("keys") && !readOwnKeys(animation["keys"], targets, builder, error)) return fail(error);
    if (animation.contains("duration")) {
      if (!animation["duration"].is_number() || animation["duration"].get<double>() <= 0)
        return fail("the duration must be a positive number");
      // Lets an animation whose keys all stand at time 0 pass the length test below.
      builder.extend(animation["duration"].get<double>());
    }
    if (builder.duration() <= 0) return fail("has no motions and no keys");
    out.animations[name] = builder.toJson(out.scale);
    // The stated duration has the last word, even when it is shorter: keys that run to 3 with a
    // "duration" of 2 are written with 2, and the keys past it stay in the file.
    if (animation.contains("duration")) out.animations[name]["duration"] = animation["duration"];
  }
  return true;
}

}  // namespace

bool readRig(const std::string& file, const MotionLibrary& motions, Rig& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  // The last argument lets rig files carry comments; the one before it turns syntax errors into a
  // discarded value instead of an exception.
  json rig = json::parse(in, nullptr, false, true);
  if (rig.is_discarded() || !rig.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Members outside this list are errors, so a misspelt "orgin" is reported instead of silently
  // leaving the default. A new member has to be added here too.
  static const std::set<std::string> known = {"drawing", "skeleton", "atlas", "texture",    "scale",
                                              "origin",  "skins",    "slots", "animations", "encrypted"};
  for (auto& [key, value] : rig.items())
    if (!known.count(key)) {
      error = "unknown member \"" + key + "\"";
      return false;
    }
  // Clears what an earlier read left, since the helpers below append to the skins and the slot
  // order.
  out = Rig{};
  out.file = file;
  std::string name = fs::path(file).filename().string();
  // Cut at the first dot, not the last: "fox.rig.json" gives "fox", and so the defaults "fox.svg"
  // and "spine/fox.json".
  name = name.substr(0, name.find('.'));
  auto folder = fs::path(file).parent_path();
  if (rig.contains("drawing") && !rig["drawing"].is_string()) {
    error = "\"drawing\" must be a file name";
    return false;
  }
  out.drawingFile = (folder / rig.value("drawing", name + ".svg")).lexically_normal().string();
  if (!outputPath(rig, "skeleton", "spine/" + name + ".json", out.skeleton, error) ||
      !outputPath(rig, "atlas", "spine/" + name + ".atlas", out.atlas, error) ||
      !outputPath(rig, "texture", "spine/" + name + ".png", out.texture, error))
    return false;
  // The type is tested before the size. Zero has to stay out because bakeRig divides by the scale.
  if (rig.contains("scale") && (!rig["scale"].is_number() || rig["scale"] <= 0 || rig["scale"] > 8)) {
    error = "\"scale\" must be a number above 0 and up to 8";
    return false;
  }
  out.scale = rig.value("scale", 1.0);
  if (rig.contains("encrypted") && !rig["encrypted"].is_boolean()) {
    error = "\"encrypted\" must be true or false";
    return false;
  }
  out.encrypted = rig.value("encrypted", false);
  std::string drawingError;
  // The drawing's file is put into the message here, because the caller only names the rig file.
  if (!readDrawing(out.drawingFile, out.drawing, drawingError)) {
    error = out.drawingFile + ": " + drawingError;
    return false;
  }
  // By default the origin is the middle of the bottom edge, as y runs down: a drawing of 200 by
  // 300 gets (100, 300).
  out.originX = out.drawing.width / 2, out.originY = out.drawing.height;
  if (rig.contains("origin")) {
    auto& o = rig["origin"];
    if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number()) {
      error = "\"origin\" must be [x, y] in drawing units";
      return false;
    }
    out.originX = o[0], out.originY = o[1];
  }
  // Stops at the first failure, so `error` holds that one reason; `out` is then only partly filled
  // and not fit for baking.
  return readSkins(rig, out, error) && readSlotOrder(rig, out, error) && readAnimations(rig, motions, out, error);
}

json skeletonJson(const Rig& rig, const Placements& placements) {
  const auto& parts = rig.drawing.parts;
  // A negative index means no part, that is the root bone, which sits at the rig's origin.
  auto pivot = [&](int part) {
    return part < 0 ? std::pair{rig.originX, rig.originY}
                    : std::pair{parts[size_t(part)].pivotX, parts[size_t(part)].pivotY};
  };
  json bones = json::array({{{"name", "root"}}});
  for (size_t i = 0; i < parts.size(); ++i) {
    // Bones are placed relative to their parent. With the parent's pivot at (100, 300), this one
    // at (120, 250) and scale 2, x is 40 and y is 100.
    auto [px, py] = pivot(int(i));
    auto [qx, qy] = pivot(parts[i].parent);
    // Drawings have y down, skeletons y up.
    bones.push_back({{"name", parts[i].name},
                     {"parent", parts[i].parent < 0 ? "root" : parts[size_t(parts[i].parent)].name},
                     {"x", tidy((px - qx) * rig.scale)},
                     {"y", tidy((qy - py) * rig.scale)}});
  }
  json slots = json::array();
  // The order of this array is the drawing order, back to front. At first a slot shows the drawing
  // that bears its own name.
  for (int index : rig.slotOrder) {
    auto& piece = rig.drawing.pieces[size_t(index)];
    slots.push_back({{"name", piece.name}, {"bone", parts[size_t(piece.part)].name}, {"attachment", piece.name}});
  }
  json skins = json::object();
  skins["default"] = json::object();
  for (auto& [skin, bySlot] : placements)
    for (auto& [slot, byDrawing] : bySlot)
      for (auto& [drawing, placed] : byDrawing) {
        // The index is used without a test, so the slot names in `placements` must be names of
        // this drawing's pieces, as bakeRig makes them.
        auto& piece = rig.drawing.pieces[size_t(rig.drawing.findPiece(slot))];
        auto [px, py] = pivot(piece.part);
        // A region is placed by its centre. A box at left 110, top 200, 20 wide and 40 high has
        // its centre at (120, 220); from a pivot at (100, 300) with scale 2, that gives x 40 and y
        // 160.
        double cx = placed.left + placed.width / 2, cy = placed.top + placed.height / 2;
        json region = {{"x", tidy((cx - px) * rig.scale)},
                       {"y", tidy((py - cy) * rig.scale)},
                       {"width", placed.pixelWidth},
                       {"height", placed.pixelHeight}};
        // Written only when the atlas frame has another name than the drawing, as it does outside
        // the default skin.
        if (placed.image != drawing) region["image"] = placed.image;
        skins[skin][slot][drawing] = region;
      }
  return {{"bones", bones}, {"slots", slots}, {"skins", skins}, {"animations", rig.animations}};
}

bool bakeRig(const Rig& rig, const std::string& outputDir, const std::string& atlasKey, std::string& error) {
  images::AtlasKey key;
  // Tested before any rendering, so a bad key stops the bake with no files written. A rig that is
  // not encrypted ignores the key altogether.
  if (rig.encrypted && !images::parseAtlasKey(atlasKey, key)) {
    error = "the texture is to be sealed, but the atlas key is not 32 hex digits";
    return false;
  }
  constexpr int kMargin = 1;  // a clear pixel round each drawing, so its edge fades out inside its own region
  std::vector<images::Picture> pictures;
  Placements placements;
  std::map<std::string, size_t> defaults;  // drawing -> its default picture
  // The default skin must come first: the others are compared with its pictures, and defaults.at
  // would throw if they were not there yet.
  std::vector<SkinVariant> skins = {{"default", {}}};
  skins.insert(skins.end(), rig.skins.begin(), rig.skins.end());
  for (auto& skin : skins) {
    for (auto& piece : rig.drawing.pieces) {
      std::vector<std::string> drawings = {piece.name};
      drawings.insert(drawings.end(), piece.alternates.begin(), piece.alternates.end());
      for (auto& drawing : drawings) {
        std::string svg, element;
        if (!pieceSvg(rig.drawing, piece, drawing == piece.name ? "" : drawing, svg, element, error)) return false;
        images::RenderOptions options;
        options.element = element;
        options.scale = rig.scale;
        // Only the replacements this piece has a use for: the renderer rejects a colour it cannot find.
        for (auto& [from, to] : skin.colors)
          if (mentions(svg, from)) options.variant.colors[from] = to;
        images::Rendered rendered;
        if (!images::renderSvgText(svg, rig.drawingFile, options, rendered, error)) {
          error =
              rig.drawingFile + ": " + drawing + (skin.name == "default" ? "" : " in skin " + skin.name) + ": " + error;
          return false;
        }
        images::Image image = images::pad(rendered.image, kMargin);
        if (skin.name == "default") {
          // The index of the picture pushed at the end of this pass. An index stays right when the
          // vector grows, which a pointer would not. Drawings are looked up by name alone, so
          // names have to differ across pieces.
          defaults[drawing] = pictures.size();
        } else if (auto& same = pictures[defaults.at(drawing)].image;
                   same.width == image.width && same.height == image.height && same.rgba == image.rgba) {
          // Skips both the picture and the placement, so a skin that recolours only the tail adds
          // only the tail to the atlas.
          continue;  // the default skin backs this one up
        }
        Placed placed;
        placed.image = skin.name == "default" ? drawing : skin.name + "/" + drawing;
        // The margin is in pixels but the box is in drawing units: at scale 2, one pixel moves the
        // edge out by 0.5. Without this the drawing would sit off its place by the margin.
        placed.left = rendered.x - kMargin / rig.scale;
        placed.top = rendered.y - kMargin / rig.scale;
        placed.pixelWidth = image.width, placed.pixelHeight = image.height;
        // Taken from the padded picture, so the box covers the margin on both sides: 42 pixels at
        // scale 2 are 21 units.
        placed.width = image.width / rig.scale, placed.height = image.height / rig.scale;
        placements[skin.name][piece.name][drawing] = placed;
        // The image is moved away here, so its sizes have to be read before this line.
        pictures.push_back({placed.image, std::move(image)});
      }
    }
  }
  images::AtlasOptions options;
  images::Atlas atlas;
  if (!images::packAtlas(pictures, options, atlas, error)) return false;
  // Failures to make a folder are not looked at here; the result of the bake comes from the writes
  // that follow.
  std::error_code ignored;
  for (auto* path : {&rig.skeleton, &rig.atlas, &rig.texture})
    fs::create_directories((fs::path(outputDir) / *path).parent_path(), ignored);
  auto skeleton = skeletonJson(rig, placements).dump();
  // The skeleton is written last, and only once the atlas and its texture have succeeded. The key
  // is passed on only for an encrypted rig; otherwise it was never filled in.
  return images::writeAtlas(atlas, (fs::path(outputDir) / rig.atlas).string(),
                            (fs::path(outputDir) / rig.texture).string(), rig.encrypted ? &key : nullptr, error) &&
         images::writeFile((fs::path(outputDir) / rig.skeleton).string(),
                           std::vector<uint8_t>(skeleton.begin(), skeleton.end()), error);
}

}  // namespace bake::rigs
