#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "render/SpriteFrame.h"
#include "scene/Director.h"

namespace uitest {

using namespace engine;

constexpr float kFrame = 1.f / 60;

inline void frames(int n) {
  for (int i = 0; i < n; ++i) Director::instance().step(kFrame);
}

// A sprite frame of a plain picture, registered under `name`.
inline void addFrame(const std::string& name, int w, int h) {
  Bytes rgba(size_t(w * h * 4), 255);
  auto frame = SpriteFrame::create(Texture::fromRgba(w, h, rgba), {{0, 0}, {float(w), float(h)}});
  SpriteFrameCache::instance().add(frame, name);
}

// One finger on the screen. Every move is followed by a frame, as on a device.
class Finger {
 public:
  explicit Finger(int id = 0) { touch_.id = id; }
  void down(float x, float y) {
    touch_.location = touch_.previousLocation = {x, y};
    Director::instance().events().dispatchTouch(TouchPhase::Began, touch_);
  }
  void moveTo(float x, float y, bool frame = true) {
    touch_.previousLocation = touch_.location;
    touch_.location = {x, y};
    Director::instance().events().dispatchTouch(TouchPhase::Moved, touch_);
    if (frame) frames(1);
  }
  // Moves in `steps` equal moves, one frame each.
  void slide(float dx, float dy, int steps) {
    Vec2 from = touch_.location;
    for (int i = 1; i <= steps; ++i) moveTo(from.x + dx * i / steps, from.y + dy * i / steps);
  }
  void up() { Director::instance().events().dispatchTouch(TouchPhase::Ended, touch_); }
  void tap(float x, float y) {
    down(x, y);
    up();
  }
  Vec2 location() const { return touch_.location; }

 private:
  Touch touch_;
};

// Runs a fresh scene for each test and records missing-asset lines.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setMissingObserver([this](const std::string& line) { missing.push_back(line); });
    scene = Scene::create();
    Director::instance().runWithScene(scene);
  }
  void TearDown() override {
    Director::instance().reset();
    log::setMissingObserver(nullptr);
  }
  Ptr<Scene> scene;
  std::vector<std::string> missing;
};

}  // namespace uitest
