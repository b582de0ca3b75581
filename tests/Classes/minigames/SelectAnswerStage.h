#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "minigames/SelectAnswerScene.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

// The whole game with its baked art on a virtual clock, opened on the balloon quiz, and what the quiz's tests
// read and touch on it.
namespace quizstage {

using playtest::Playtest;

inline SelectAnswerScene* quiz() {
  auto* scene = engine::Director::instance().runningScene();
  for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
    if (auto* found = dynamic_cast<SelectAnswerScene*>(child.get())) return found;
  return nullptr;
}

inline std::vector<engine::Sprite*> answerButtons() {
  return {quiz()->leftButton.get(), quiz()->middleButton.get(), quiz()->rightButton.get()};
}

inline engine::Vec2 centreOf(engine::Node* button) {
  return button->position() + engine::Vec2(0, button->contentSize().height / 2);
}

// The middle of a balloon's round part, well above its string.
inline engine::Vec2 bodyOf(const engine::SkeletonNode* balloon) {
  const engine::Rect box = SelectAnswerScene::balloonBox(balloon);
  return {box.origin.x + box.size.width / 2, box.minY() + box.size.height * 0.7f};
}

// The image a sprite button shows now: 0 normal, 1 pressed, 2 disabled.
inline int look(engine::Node* button) {
  for (int tag : {1, 2})
    if (auto* image = button->childByTag(tag); image && image->isVisible()) return tag;
  return 0;
}

// The animation a balloon plays now on its own track.
inline std::string playing(engine::SkeletonNode* balloon) {
  auto entry = balloon->current(balloon->tag());
  return entry ? entry->animationName() : "";
}

// Balloons that show on the screen, whole or in part.
inline int balloonsOnScreen() {
  const engine::Rect view{{0, 0}, engine::Director::instance().visibleSize()};
  int shown = 0;
  for (auto& balloon : quiz()->balloons) {
    const engine::Rect box = SelectAnswerScene::balloonBox(balloon.get());
    if (box.size.width > 0 && box.intersects(view)) ++shown;
  }
  return shown;
}

// The button that holds the right count, or one that does not.
inline engine::Sprite* buttonWith(bool right) {
  for (auto* button : answerButtons())
    if ((button->tag() == quiz()->count) == right) return button;
  return nullptr;
}

struct Stage : testing::Test {
  std::unique_ptr<Playtest> game;
  std::string name = "quiz";
  int shots = 0;

  // Starts the game, waits for the title screen (which sets the layout metrics) and opens the quiz.
  void open(int width = 750, int height = 1334, int dpi = 320) {
    const std::string resources = NUMBER_RESOURCES;
    for (const char* file : {"spine/Demso.json", "background/selectTrueBg1.jpg", "background/selectTrueBg2.png",
                             "particles/particle_texture6.plist"})
      if (!std::filesystem::exists(resources + file)) GTEST_SKIP() << "not baked yet: " << file;
    auto options = Playtest::options();
    options.resources = resources;
    options.size = {float(width), float(height)};
    options.dpi = dpi;
    game = std::make_unique<Playtest>(options);
    ASSERT_TRUE(game->ready()) << game->failure();
    ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
    auto* scenes = SceneManager::getInstance();
    if (!scenes->hasFactory(SELECT_ANSWER_SCENE))
      scenes->setFactory(SELECT_ANSWER_SCENE, &SelectAnswerScene::createScene);
    scenes->runSceneWithType(SELECT_ANSWER_SCENE, 0);
    ASSERT_TRUE(game->waitUntil([&] { return quiz() != nullptr; }));
    game->wait(0.6);  // the fade
  }

  // With NUMBER_SHOTS naming a folder, the screen is saved there at each moment of the play.
  void shot(const std::string& moment) {
    const char* folder = std::getenv("NUMBER_SHOTS");
    if (!folder) return;
    const engine::Size size = engine::Director::instance().visibleSize();
    game->shot(
        fmt::format("{}/{}-{}x{}-{:02}-{}.png", folder, name, int(size.width), int(size.height), ++shots, moment));
  }

  void tap(engine::Vec2 at) { ASSERT_TRUE(game->tap(at.x, at.y)) << "at " << at.x << ", " << at.y; }
  long heard(const std::string& sound) const {
    const auto sounds = game->sounds();
    return long(std::count(sounds.begin(), sounds.end(), sound));
  }
  std::vector<std::string> missing() const {
    std::vector<std::string> out;
    for (const auto& event : game->events())
      if (event.contains("missing")) out.push_back(event["missing"].get<std::string>());
    return out;
  }
  // Asks new questions until one of n balloons comes up.
  void askFor(int n) {
    for (int k = 0; k < 1000 && quiz()->count != n; ++k) quiz()->setQuestion();
    ASSERT_EQ(quiz()->count, n);
  }
};

}  // namespace quizstage
