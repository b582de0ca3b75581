#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestArt.h"
#include "app/GameManager.h"
#include "net/UrlOpener.h"
#include "support/SceneStage.h"

// The title screen's family on a stage of its own: the test art in the resources folder, and records of the
// custom events and links that went out.
struct HomeFixture : SceneStage {
  std::vector<std::string> events, urls;
  std::vector<engine::Ptr<engine::CustomListener>> recorders;

  HomeFixture() : SceneStage("home") {}

  void SetUp() override {
    SceneStage::SetUp();
    testart::write(res);
    testart::writeSound(res / "sounds/click.mp3");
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
    for (const char* name : {"okSetting", "MoreGameClick", "okTrigger", "cancelTrigger", "checkbox_click"})
      recorders.push_back(engine::Director::instance().events().addCustomListener(
          name, [this, name](engine::CustomEvent&) { events.push_back(name); }));
  }

  void TearDown() override {
    engine::UrlOpener::setUrlHandler({});
    SceneStage::TearDown();
  }

  static void setScreen(float w, float h, int dpi) {
    SceneStage::setScreen({w, h});
    engine::Director::instance().setDpi(float(dpi));
  }

  size_t count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }
};
