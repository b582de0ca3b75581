#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "minigames/NumberPuzzle.h"
#include "minigames/SelectPuzzleNumbersScene.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"

// The whole game with its baked art on a virtual clock, opened on the number puzzle at a chosen digit.
namespace puzzlestage {

using playtest::Playtest;

template <class T>
T* running() {
  auto* scene = engine::Director::instance().runningScene();
  for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
    if (auto* found = dynamic_cast<T*>(child.get())) return found;
  return nullptr;
}

inline engine::Vec2 centre(const engine::Node* node) {
  engine::Rect box = node->worldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

struct Stage : testing::Test {
  std::unique_ptr<Playtest> game;

  // Starts the game and waits for the title screen, which sets the layout metrics. NUMBER_SIZE=WxH and NUMBER_DPI
  // play at another screen, NUMBER_SEED with other random draws (the animals, the slots).
  void start() {
    int width = 750, height = 1334, dpi = 320;
    if (const char* size = std::getenv("NUMBER_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    if (const char* d = std::getenv("NUMBER_DPI")) dpi = std::atoi(d);
    const std::string resources = NUMBER_RESOURCES;
    if (!std::filesystem::exists(resources + "spine/number_animation.json"))
      GTEST_SKIP() << "the puzzle's art is not baked yet (spine/number_animation.json)";
    auto options = Playtest::options();
    options.resources = resources;
    options.size = {float(width), float(height)};
    if (const char* seed = std::getenv("NUMBER_SEED")) options.seed = uint32_t(std::strtoul(seed, nullptr, 10));
    options.dpi = dpi;
    game = std::make_unique<Playtest>(options);
    ASSERT_TRUE(game->ready()) << game->failure();
    ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
    auto* scenes = SceneManager::getInstance();
    if (!scenes->hasFactory(NUMBER_PUZZLE)) scenes->setFactory(NUMBER_PUZZLE, &NumberPuzzle::createScene);
    if (!scenes->hasFactory(SELECT_PUZZLE_NUMBERS_SCENE))
      scenes->setFactory(SELECT_PUZZLE_NUMBERS_SCENE, &SelectPuzzleNumbersScene::createScene);
  }

  // Opens the puzzle at digit n and waits until its three pieces stand in their slots.
  NumberPuzzle* openPuzzle(int n) {
    NumberPuzzle::current_number = n;
    SceneManager::getInstance()->runSceneWithType(NUMBER_PUZZLE, 0);
    EXPECT_TRUE(game->waitUntil([&] { return running<NumberPuzzle>() != nullptr; }));
    NumberPuzzle* puzzle = running<NumberPuzzle>();
    if (!puzzle) return nullptr;
    EXPECT_TRUE(game->waitUntil([&] { return !puzzle->isBusy(); }));
    game->wait(0.6);  // the pieces glide to their slots
    return puzzle;
  }

  // Starts the game and opens the puzzle at digit n; nullptr (with the failure or skip said) when it cannot.
  NumberPuzzle* begin(int n) {
    start();
    if (HasFatalFailure() || IsSkipped()) return nullptr;
    return openPuzzle(n);
  }

  // From the puzzle's menu button to the digit picker, once its characters have come in.
  SelectPuzzleNumbersScene* openPicker(NumberPuzzle* puzzle) {
    tap(puzzle->menu());
    EXPECT_TRUE(game->waitUntil([&] { return running<SelectPuzzleNumbersScene>() != nullptr; }, 5));
    auto* picker = running<SelectPuzzleNumbersScene>();
    game->wait(0.8);
    return picker;
  }

  void tap(engine::Vec2 at) { game->tap(at.x, at.y); }
  // The middle of a button's box.
  void tap(const engine::Node* node) { tap(centre(node)); }

  // Presses on a piece, drags it in steps to the point and lifts the finger there.
  void drag(engine::Vec2 from, engine::Vec2 to, int finger = 0) {
    ASSERT_TRUE(game->down(from.x, from.y, finger));
    for (int k = 1; k <= 8; ++k) {
      engine::Vec2 at = from + (to - from) * (float(k) / 8);
      game->move(at.x, at.y, finger);
    }
    game->up(to.x, to.y, finger);
  }

  // With NUMBER_SHOTS naming a folder, the screen is saved there at each moment worth looking at.
  void shot(const std::string& moment) {
    const char* folder = std::getenv("NUMBER_SHOTS");
    if (!folder) return;
    const engine::Size size = engine::Director::instance().visibleSize();
    game->shot(fmt::format("{}/puzzle-{}x{}-{}.png", folder, int(size.width), int(size.height), moment));
  }

  std::vector<std::string> missing() const {
    std::vector<std::string> out;
    for (const auto& event : game->events())
      if (event.contains("missing")) out.push_back(event["missing"].get<std::string>());
    return out;
  }
  // The sounds started since the last call.
  std::vector<std::string> newSounds() {
    std::vector<std::string> out;
    for (const auto& event : game->takeEvents())
      if (event.contains("sound")) out.push_back(event["sound"].get<std::string>());
    return out;
  }
};

}  // namespace puzzlestage
