#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "common/Lib.h"
#include "minigames/PopupDoneTowerGame.h"
#include "minigames/TowerGame.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"

// The whole game with its baked art, opened on the tower game in a chosen theme, with the moves a child makes:
// wait for the saucer to hang over the top of the tower (or far from it) and tap.
namespace towerstage {

using playtest::Playtest;

// The game on stage, also while it fades in.
inline TowerGame* running() {
  auto* scene = engine::Director::instance().currentScene();
  for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
    if (auto* found = dynamic_cast<TowerGame*>(child.get())) return found;
  return nullptr;
}

struct Stage : testing::Test {
  std::unique_ptr<Playtest> game;
  std::string sizeName = "750x1334";

  void SetUp() override {
    const std::string resources = NUMBER_RESOURCES;
    for (const char* file : {"images/Tower.plist", "images/ufo.png", "fonts/font_number.fnt"})
      if (!std::filesystem::exists(resources + file)) GTEST_SKIP() << "the tower is not baked yet (" << file << ")";
    auto options = Playtest::options();
    options.resources = resources;
    if (const char* size = std::getenv("NUMBER_SIZE")) {
      int w = 0, h = 0;
      if (std::sscanf(size, "%dx%d", &w, &h) == 2) {
        options.size = {float(w), float(h)};
        sizeName = size;
      }
    }
    game = std::make_unique<Playtest>(options);
    ASSERT_TRUE(game->ready()) << game->failure();
    ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
    auto* scenes = SceneManager::getInstance();
    if (!scenes->hasFactory(TOWER_GAME)) scenes->setFactory(TOWER_GAME, &TowerGame::createScene);
  }

  // Opens the game from the activity menu's road in, in that theme, and waits until a drop is possible.
  TowerGame* open(int theme) {
    Lib::index_bg_tower = theme;
    SceneManager::getInstance()->runSceneWithType(TOWER_GAME, 0);
    return waitForGame(nullptr);
  }
  // Waits for a game other than `previous` to run and take a drop.
  TowerGame* waitForGame(const TowerGame* previous) {
    EXPECT_TRUE(game->waitUntil([&] { return running() && running() != previous && running()->readyToDrop; }));
    return running();
  }

  // The x of the top of the tower in the layer: the newest block, or the base before the first.
  static float topX(TowerGame* tower) {
    return tower->droppedBlocks.empty() ? tower->baseBlock->position().x : tower->droppedBlocks.back()->position().x;
  }
  // A tap away from the home button, where nothing but the drop listens.
  void tapSky() { game->tap(engine::Director::instance().visibleSize().width / 2, 20); }

  // Waits for a drop to be allowed and for the saucer to hang within `near` of `x` (or, with far, at least that
  // far from it), then taps.
  void dropAt(TowerGame* tower, float x, float near, bool far = false) {
    ASSERT_TRUE(game->waitUntil([&] { return tower->readyToDrop; }));
    ASSERT_TRUE(game->waitUntil(
        [&] {
          const float dx = std::abs(tower->ufo->position().x - x);
          return far ? dx >= near : dx <= near;
        },
        30))
        << "the saucer never came " << (far ? "that far from " : "that near to ") << x;
    tapSky();
  }
  // One frame of the saucer's travel now, so that "over the tower" allows for where the next frame puts it.
  static float ufoStep(TowerGame* tower) { return tower->ufoTravel / (tower->crossTime * 60) + 2; }

  // With NUMBER_SHOTS naming a folder, the screen is saved there at this moment of the play.
  void shot(const std::string& moment) {
    const char* folder = std::getenv("NUMBER_SHOTS");
    if (folder) game->shot(fmt::format("{}/tower-{}-{}.png", folder, sizeName, moment));
  }

  std::vector<std::string> missing() const {
    std::vector<std::string> out;
    for (const auto& event : game->events())
      if (event.contains("missing")) out.push_back(event["missing"].get<std::string>());
    return out;
  }
  std::vector<std::string> voices() const {
    std::vector<std::string> out;
    for (const auto& sound : game->sounds())
      if (sound.rfind("number/", 0) == 0) out.push_back(sound);
    return out;
  }
};

inline engine::Vec2 centre(const engine::Node* node) {
  const engine::Rect box = node->worldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

}  // namespace towerstage
