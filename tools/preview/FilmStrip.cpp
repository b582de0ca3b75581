// The film strip of a skeleton: its animations played through the engine and laid out frame by frame.
#include "FilmStrip.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "images/Atlas.h"
#include "render/AtlasCipher.h"
#include "render/GraphicsContext.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "skeleton/AnimatedSkeleton.h"
#include "skeletonnode/SkeletonNode.h"

namespace preview {

namespace {

using bake::images::Image;

// Starts inside out, so the first add() sets all four edges, and a box that never got one still
// has x1 below x0, which is what empty() tests.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void add(const engine::SkeletonBounds& b) {
    // Bounds without any extent would pull the box towards a meaningless point. A flat shape with
    // a width but no height still counts.
    if (b.width <= 0 && b.height <= 0) return;
    x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
    x1 = std::max(x1, b.x + b.width), y1 = std::max(y1, b.y + b.height);
  }
  bool empty() const { return x1 < x0; }
};

// Spreads the frames from 0 to the full duration, both included: 2 s in 5 frames gives 0, 0.5, 1,
// 1.5 and 2. A single frame shows time 0, which also avoids dividing by zero.
float frameTime(float duration, int frame, int frames) { return frames > 1 ? duration * frame / (frames - 1) : 0; }

// The box round every frame of the strip, from the skeleton's own poses (no drawing needed).
Box poseBox(engine::Ptr<engine::SkeletonData> data, const std::vector<std::string>& animations,
            const FilmOptions& options) {
  // One box serves all the animations, so every cell has the same size and the skeleton keeps its
  // place from row to row.
  Box box;
  for (auto& name : animations) {
    // A new instance for each animation, so that no pose carries over from the one before.
    engine::AnimatedSkeleton animated(data);
    if (!options.skin.empty()) animated.skeleton().setSkin(options.skin);
    animated.state().setAnimation(0, name, false);
    float duration = data->duration(name), shown = 0;
    for (int i = 0; i < options.frames; ++i) {
      float t = frameTime(duration, i, options.frames);
      // update() takes a time difference, hence the running total in shown.
      animated.update(t - shown);
      shown = t;
      box.add(animated.skeleton().boundingBox());
    }
  }
  return box;
}

bool setKey(const std::string& hex, std::string& error) {
  bake::images::AtlasKey key;
  if (!bake::images::parseAtlasKey(hex, key)) {
    error = "the atlas key is not 32 hex digits";
    return false;
  }
  // The key is set for the engine as a whole, not passed along with a file, so filmStrip() calls
  // this before it loads the atlas.
  engine::setAtlasKey(key[0], key[1], key[2], key[3]);
  return true;
}

// Cairo's ARGB32 wants 32-bit words with alpha on top and the colours already multiplied by it:
// 200 at alpha 128 is stored as 100. The caller must destroy the surface.
cairo_surface_t* surfaceOf(const engine::Image& image) {
  auto* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
  uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      auto p = image.pixel(x, y);
      auto* o = reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
      auto pre = [&](uint8_t c) { return uint32_t(c * p.a / 255); };
      *o = uint32_t(p.a) << 24 | pre(p.r) << 16 | pre(p.g) << 8 | pre(p.b);
    }
  // Cairo has to be told that the pixels were written behind its back.
  cairo_surface_mark_dirty(s);
  return s;
}

Image imageOf(cairo_surface_t* s) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  Image out(w, h);
  // Finishes any pending drawing before the memory is read directly.
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      uint8_t a = uint8_t(p >> 24);
      // Undoes the multiplication: 100 at alpha 128 becomes 199, so a round trip may lose a step.
      // Alpha 0 gives 0 instead of a division by zero. The mask lets callers pass the shifted word
      // with its higher bits still in it.
      auto straight = [&](uint32_t c) { return uint8_t(a ? std::min(255u, (c & 255) * 255 / a) : 0); };
      uint8_t* o = out.at(x, y);
      o[0] = straight(p >> 16), o[1] = straight(p >> 8), o[2] = straight(p), o[3] = a;
    }
  return out;
}

void text(cairo_t* cr, double x, double y, double size, const std::string& s) {
  cairo_set_font_size(cr, size);
  // Cairo places text by its baseline, so y is the foot of the letters, not their top.
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}

}  // namespace

bool filmStrip(const std::string& skeleton, const std::string& atlas, std::vector<std::string> animations,
               const FilmOptions& options, Image& out, std::string& error) {
  if (options.frames < 1 || options.frames > 60 || options.scale <= 0) {
    error = "frames must be 1 to 60 and the scale above 0";
    return false;
  }
  // Comes before any loading, since a sealed texture is opened with this key.
  if (!options.key.empty() && !setKey(options.key, error)) return false;
  auto data = engine::SkeletonData::load(skeleton);
  if (!data) {
    error = skeleton + ": not a skeleton the engine loads";
    return false;
  }
  // No names means all of them. The test that follows therefore fails only for a skeleton that has
  // no animations itself.
  if (animations.empty())
    for (auto& [name, animation] : data->animations()) animations.push_back(name);
  if (animations.empty()) {
    error = skeleton + ": has no animations";
    return false;
  }
  for (auto& name : animations)
    if (!data->findAnimation(name)) {
      error = skeleton + ": no animation " + name;
      return false;
    }
  if (!options.skin.empty() && !data->findSkin(options.skin)) {
    error = skeleton + ": no skin " + options.skin;
    return false;
  }
  // Measured before the window is made, because the window is exactly one cell in size.
  Box box = poseBox(data, animations, options);
  if (box.empty()) {
    error = skeleton + ": nothing shows in its poses";
    return false;
  }
  const int margin = 8;
  // Rounded up, so that no edge is cut off: a box 100.4 wide at scale 2 takes 201 pixels, and 217
  // with both margins.
  int cellW = int(std::ceil((box.x1 - box.x0) * options.scale)) + 2 * margin;
  int cellH = int(std::ceil((box.y1 - box.y0) * options.scale)) + 2 * margin;

  auto& director = engine::Director::instance();
  // The director's size and the context's size both equal a cell, so each picture read back fits
  // its place on the sheet without scaling.
  director.setVisibleSize({float(cellW), float(cellH)});
  auto gfx = engine::GraphicsContext::create(cellW, cellH);
  if (!gfx) {
    error = "no offscreen OpenGL ES context";
    return false;
  }
  auto node = engine::SkeletonNode::create(skeleton, atlas);
  if (!node) {
    error = atlas + ": not an atlas the engine loads (a sealed texture needs --atlas-key)";
    return false;
  }
  if (!options.skin.empty()) node->setSkin(options.skin);
  node->setScale(options.scale);
  // Puts the box's lower corner at the margin whatever the skeleton's origin is. With x0 = -50 and
  // scale 2 the node goes to 108, and its left edge lands at 108 - 100 = 8.
  node->setPosition(margin - box.x0 * options.scale, margin - box.y0 * options.scale);
  auto scene = engine::Scene::create();
  scene->addChild(node);
  director.runWithScene(scene);

  const int label = 150, caption = 18, gap = 6;
  // Eight frames of 100 pixels give 150 + 8 * 106 + 6 = 1004. Rows are counted the same way, with
  // the caption's height added to each cell.
  int width = label + options.frames * (cellW + gap) + gap;
  int height = int(animations.size()) * (cellH + caption + gap) + gap;
  auto* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  const float step = 1.f / 60;
  for (size_t row = 0; row < animations.size(); ++row) {
    const auto& name = animations[row];
    int y0 = gap + int(row) * (cellH + caption + gap);
    float duration = data->duration(name);
    cairo_set_source_rgb(cr, 1, 1, 1);
    text(cr, 10, y0 + cellH / 2.0, 18, name);
    char length[32];
    std::snprintf(length, sizeof length, "%.2f s", duration);
    cairo_set_source_rgb(cr, 0.7, 0.75, 0.8);
    text(cr, 10, y0 + cellH / 2.0 + 22, 13, length);

    // The node is reused for every row, and a bone the next animation does not move would
    // otherwise keep its last pose.
    node->setToSetupPose();
    // Not looped, because the last frame is taken at the full duration, where a loop would be back
    // at its start.
    node->setAnimation(0, name, false);
    float shown = 0;
    for (int i = 0; i < options.frames; ++i) {
      float t = frameTime(duration, i, options.frames);
      // Real frames of the director, the last one taking what is left.
      while (t - shown > 1e-6f) {
        // 0.04 s is played as two steps of 1/60 s and one of about 0.0067 s. The small tolerance
        // in the loop's condition stops it from chasing a float remainder.
        float dt = std::min(step, t - shown);
        director.step(dt);
        shown += dt;
      }
      gfx->drawFrame({0.87f, 0.95f, 0.98f, 1});
      auto pixels = gfx->readPixels();
      if (!pixels) {
        error = "the frame cannot be read back";
        // The cairo objects are not owned by any guard, so this early return has to release them
        // itself.
        cairo_destroy(cr);
        cairo_surface_destroy(sheet);
        return false;
      }
      int x0 = label + gap + i * (cellW + gap);
      auto* picture = surfaceOf(*pixels);
      cairo_set_source_surface(cr, picture, x0, y0);
      cairo_paint(cr);
      // Drops only this code's reference; the context holds its own until another source is set.
      cairo_surface_destroy(picture);
      char when[32];
      std::snprintf(when, sizeof when, "%.2f", t);
      cairo_set_source_rgb(cr, 0.7, 0.75, 0.8);
      text(cr, x0 + cellW / 2.0 - 12, y0 + cellH + 14, 12, when);
    }
    node->clearTracks();
  }
  cairo_destroy(cr);
  // The sheet is converted before it is destroyed, as the surface owns the pixels being read.
  out = imageOf(sheet);
  cairo_surface_destroy(sheet);

  // The textures belong to the window that goes now.
  director.reset();
  engine::SpriteFrameCache::instance().removeAll();
  engine::TextureCache::instance().removeAll();
  return true;
}

int filmCommand(std::vector<std::string> args) {
  FilmOptions options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option counts only if a word follows it. Otherwise it falls through to the positional
    // words, as an unknown option does, and is then taken for a file or animation name.
    bool hasValue = i + 1 < args.size();
    // atoi() and atof() give 0 for text that is not a number, which filmStrip() refuses with its
    // message on frames and scale.
    if (args[i] == "--frames" && hasValue)
      options.frames = std::atoi(args[++i].c_str());
    else if (args[i] == "--scale" && hasValue)
      options.scale = float(std::atof(args[++i].c_str()));
    else if (args[i] == "--skin" && hasValue)
      options.skin = args[++i];
    else if (args[i] == "--atlas-key" && hasValue)
      options.key = args[++i];
    else
      positional.push_back(args[i]);
  }
  if (positional.size() < 3) {
    std::fprintf(stderr,
                 "usage: preview film OUT.png SKELETON.json ATLAS [ANIMATION...] [--frames N] [--scale S] "
                 "[--skin NAME] [--atlas-key HEX]\n");
    return 2;
  }
#ifdef NUMBER_ATLAS_KEY
  // The key built in is only a default; one given on the command line wins.
  if (options.key.empty()) options.key = NUMBER_ATLAS_KEY;
#endif
  // The inputs are made absolute, so that they refer to the caller's current folder and not to a
  // search path of the engine.
  auto absolute = [](const std::string& p) { return std::filesystem::absolute(p).string(); };
  std::vector<std::string> animations(positional.begin() + 3, positional.end());
  Image strip;
  std::string error;
  std::vector<uint8_t> png;
  // Each step runs only if the one before it succeeded, so error holds the reason of the first
  // that failed.
  if (!filmStrip(absolute(positional[1]), absolute(positional[2]), animations, options, strip, error) ||
      !bake::images::encodePng(strip, png, error) || !bake::images::writeFile(positional[0], png, error)) {
    std::fprintf(stderr, "preview: %s\n", error.c_str());
    return 1;
  }
  std::printf("preview: %s, %d x %d\n", positional[0].c_str(), strip.width, strip.height);
  return 0;
}

}  // namespace preview
