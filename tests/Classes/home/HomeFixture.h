#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestArt.h"
#include "app/GameManager.h"
#include "audio/AudioPlayer.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "net/UrlOpener.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

// The title screen's family on a stage of its own: the test art in a resources folder, a data folder, a virtual
// clock, and records of the custom events, links and sounds that went out.
struct HomeFixture : testing::Test {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("home-" + std::to_string(::getpid()));
  std::filesystem::path res = root / "res", data = root / "data";
  std::vector<std::string> events, urls, sounds, missing;
  std::vector<engine::Ptr<engine::CustomListener>> recorders;

  void SetUp() override {
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(data);
    testart::write(res);
    testart::writeSound(res / "sounds/click.mp3");
    engine::Clock::instance().useVirtual(1768478400, 1);
    engine::Files::instance().setSearchPaths({res.string() + "/"});
    engine::Files::instance().setWritablePath(data.string() + "/");
    engine::KeyValueStore::instance().open(data.string());
    // The manager writes the first-run settings only once a process; every test starts from them.
    GameManager::getInstance();
    engine::KeyValueStore::instance().setBool("GMSoundOn", true);
    setScreen(750, 1334, 320);
    GameManager::getInstance()->applyScreenMetrics();
    engine::SpriteFrameCache::instance().addSpriteFrames("plistFile/uigame.plist", "plistFile/uigame.png");
    engine::UrlOpener::setUrlHandler([this](const std::string& url) {
      urls.push_back(url);
      return true;
    });
    engine::AudioPlayer::instance().setPlayObserver([this](const std::string& path, bool) { sounds.push_back(path); });
    engine::log::setMissingObserver([this](const std::string& what) { missing.push_back(what); });
    for (const char* name : {"okSetting", "MoreGameClick", "okTrigger", "cancelTrigger", "checkbox_click"})
      recorders.push_back(engine::Director::instance().events().addCustomListener(
          name, [this, name](engine::CustomEvent&) { events.push_back(name); }));
  }

  void TearDown() override {
    engine::Director::instance().reset();
    engine::UrlOpener::setUrlHandler({});
    engine::AudioPlayer::instance().setPlayObserver({});
    engine::AudioPlayer::instance().stopAll();
    engine::log::setMissingObserver({});
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAll();
    engine::KeyValueStore::instance().close();
    std::filesystem::remove_all(root);
  }

  static void setScreen(float w, float h, int dpi) {
    auto& director = engine::Director::instance();
    director.setVisibleSize({w, h});
    director.setDpi(float(dpi));
    director.setSafeArea({{0, 0}, {w, h}});
  }

  // Runs a scene as the first one and lets it enter the stage.
  void show(engine::Ptr<engine::Scene> scene) {
    ASSERT_TRUE(scene);
    engine::Director::instance().runWithScene(scene);
    frame();
  }
  template <class T>
  T* layer() const {
    auto* scene = engine::Director::instance().runningScene();
    for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
      if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
  }

  void frame() {
    engine::Clock::instance().advance(1.0 / 60);
    engine::Director::instance().step(1.0f / 60);
    engine::AudioPlayer::instance().update();
  }
  void wait(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) frame();
  }

  void touch(engine::TouchPhase phase, engine::Vec2 at) {
    engine::Touch t;
    t.id = 0;
    t.location = t.previousLocation = t.startLocation = at;
    engine::Director::instance().events().dispatchTouch(phase, t);
  }
  void down(engine::Vec2 at) { touch(engine::TouchPhase::Began, at); }
  void up(engine::Vec2 at) { touch(engine::TouchPhase::Ended, at); }
  void tap(engine::Vec2 at) {
    down(at);
    up(at);
  }
  // The centre of a node's box on the screen.
  static engine::Vec2 centre(const engine::Node* node) {
    engine::Rect box = node->worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  void tap(const engine::Node* node) { tap(centre(node)); }

  size_t count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }
  // Every node under `top` made from this file or frame name.
  static std::vector<engine::Node*> made(engine::Node* top, const std::string& source) {
    std::vector<engine::Node*> all, found;
    top->collectInDrawOrder(all);
    for (auto* node : all)
      if (node->source() == source) found.push_back(node);
    return found;
  }
};
