#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioPlayer.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "storage/KeyValueStore.h"

// A scene on a stage of its own, without a window: a resources folder and a data folder of the test's own, the
// key-value store in the data folder, a virtual clock, frames of 1/60 s, one finger, and records of the sounds
// started and of the files found missing.
struct SceneStage : testing::Test {
  // 2026-01-15 12:00 local time.
  static constexpr std::time_t kStart = 1768478400;

  std::filesystem::path root, res, data;
  std::vector<std::string> sounds, loops, missing;
  // The time the stage has run, counting the frame being run, so that what happens inside it has its time.
  double seconds = 0;
  engine::Touch finger;
  // Whether every touch event is followed by a frame, as events come between frames on a device.
  bool frameAfterTouch = false;

  explicit SceneStage(const std::string& name)
      : root(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
        res(root / "res"),
        data(root / "data") {}

  void SetUp() override {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(res);
    std::filesystem::create_directories(data);
    engine::Clock::instance().useVirtual(kStart, 1);
    engine::Files::instance().setSearchPaths({res.string() + "/"});
    engine::Files::instance().setWritablePath(data.string() + "/");
    engine::KeyValueStore::instance().open(data.string());
    engine::Director::instance().reset();
    setScreen({750, 1334});
    engine::AudioPlayer::instance().setPlayObserver([this](const std::string& path, bool loop) {
      sounds.push_back(path);
      if (loop) loops.push_back(path);
    });
    engine::log::setMissingObserver([this](const std::string& what) { missing.push_back(what); });
  }

  void TearDown() override {
    engine::Director::instance().reset();
    engine::AudioPlayer::instance().setPlayObserver({});
    engine::AudioPlayer::instance().stopAll();
    engine::log::setMissingObserver({});
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAll();
    engine::KeyValueStore::instance().close();
    std::filesystem::remove_all(root);
  }

  // The whole screen is safe to draw on.
  static void setScreen(engine::Size size) {
    auto& director = engine::Director::instance();
    director.setVisibleSize(size);
    director.setSafeArea({{0, 0}, size});
  }

  // --- Time ---

  void frame() {
    seconds += 1.0 / 60;
    engine::Clock::instance().advance(1.0 / 60);
    engine::Director::instance().step(1.0f / 60);
    engine::AudioPlayer::instance().update();
  }
  // At least one frame.
  void wait(double s) {
    for (long i = 0, n = std::max(1L, std::lround(s * 60)); i < n; ++i) frame();
  }

  // --- Running a scene ---

  // Runs a scene as the first one and lets it enter the stage.
  void show(engine::Ptr<engine::Scene> scene) {
    ASSERT_TRUE(scene);
    engine::Director::instance().runWithScene(scene);
    frame();
  }
  // The first child of the running scene that is a T.
  template <class T>
  static T* layer() {
    auto* scene = engine::Director::instance().runningScene();
    for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
      if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
  }
  // Every node under `top` made from this file or frame name.
  static std::vector<engine::Node*> made(engine::Node* top, const std::string& source) {
    std::vector<engine::Node*> all, found;
    top->collectInDrawOrder(all);
    for (auto* node : all)
      if (node->source() == source) found.push_back(node);
    return found;
  }

  // --- One finger ---

  // As the platform reports it: the previous location is where the finger was at its last event.
  void touch(engine::TouchPhase phase, engine::Vec2 at, int id = 0) {
    finger.id = id;
    finger.previousLocation = phase == engine::TouchPhase::Began ? at : finger.location;
    finger.location = at;
    engine::Director::instance().events().dispatchTouch(phase, finger);
    if (frameAfterTouch) frame();
  }
  void down(engine::Vec2 at) { touch(engine::TouchPhase::Began, at); }
  void moveTo(engine::Vec2 at) { touch(engine::TouchPhase::Moved, at); }
  void up(engine::Vec2 at) { touch(engine::TouchPhase::Ended, at); }
  void tap(engine::Vec2 at) {
    down(at);
    up(at);
  }
  void tap(const engine::Node* node) { tap(centre(node)); }
  // Slides the finger from where it is to `to` in even steps of at most `step` points, a frame after each.
  void dragTo(engine::Vec2 to, float step = 10) {
    const engine::Vec2 from = finger.location;
    const int steps = std::max(1, int(std::ceil(glm::distance(from, to) / step)));
    for (int i = 1; i <= steps; ++i) {
      moveTo(from + (to - from) * (float(i) / float(steps)));
      if (!frameAfterTouch) frame();
    }
  }
  static engine::Vec2 centre(const engine::Rect& box) {
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  // The centre of a node's box on the screen.
  static engine::Vec2 centre(const engine::Node* node) { return centre(node->worldBoundingBox()); }

  // --- Records ---

  size_t played(const std::string& sound) const { return size_t(std::count(sounds.begin(), sounds.end(), sound)); }
  static bool stored(const std::string& name) { return engine::KeyValueStore::instance().getBool(name, false); }
};
