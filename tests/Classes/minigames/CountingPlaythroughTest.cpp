// The dancing numbers played by touch in the whole game with its baked art: up to 20 and back down with plus and
// minus, the auto walk bouncing at both ends, the dancers tapped, and the press filter on a clock past 32 bits.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/SceneManager.h"
#include "core/Clock.h"
#include "minigames/CountingScene.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"

using playtest::Playtest;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

namespace {

engine::Vec2 centre(const engine::Node* node) {
  const engine::Rect box = node->worldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

std::string voice(int n) { return fmt::format("number/En/{}.mp3", n); }

struct Counting : testing::Test {
  std::unique_ptr<Playtest> game;
  CountingScene* scene = nullptr;

  void SetUp() override {
    const std::string resources = NUMBER_RESOURCES;
    for (const char* file :
         {"spine/numberDancing/number_dance.json", "spine/numberDancing/bg_anim.json", "plistFile/ExplodingRing.plist"})
      if (!std::filesystem::exists(resources + file)) GTEST_SKIP() << "not baked yet: " << file;
    auto options = Playtest::options();
    options.resources = resources;
    if (const char* size = std::getenv("NUMBER_SIZE")) {
      int w = 0, h = 0;
      if (std::sscanf(size, "%dx%d", &w, &h) == 2) options.size = {float(w), float(h)};
    }
    if (const char* dpi = std::getenv("NUMBER_DPI")) options.dpi = std::atoi(dpi);
    game = std::make_unique<Playtest>(options);
    ASSERT_TRUE(game->ready()) << game->failure();
    ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
    auto* scenes = SceneManager::getInstance();
    if (!scenes->hasFactory(COUNTING_SCENE)) scenes->setFactory(COUNTING_SCENE, &CountingScene::createScene);
    scenes->runSceneWithType(COUNTING_SCENE, 0);
    ASSERT_TRUE(game->waitUntil([&] { return (scene = running()) != nullptr && game->scene() == "CountingScene"; }));
    game->wait(0.6);  // the fade in
    ASSERT_TRUE(waitForDance());
  }

  static CountingScene* running() {
    auto* current = engine::Director::instance().runningScene();
    for (auto& child : current ? current->children() : std::vector<engine::Ptr<engine::Node>>{})
      if (auto* found = dynamic_cast<CountingScene*>(child.get())) return found;
    return nullptr;
  }

  // With NUMBER_SHOTS naming a folder, the screen is saved there (NUMBER_SIZE=WxH and NUMBER_DPI play at another
  // screen size), so the dancers can be looked at in the game.
  void shot(const std::string& moment) {
    const char* folder = std::getenv("NUMBER_SHOTS");
    if (!folder) return;
    const engine::Size size = engine::Director::instance().visibleSize();
    game->shot(fmt::format("{}/counting-{}x{}-{}.png", folder, int(size.width), int(size.height), moment));
  }

  static std::string playing(engine::SkeletonNode* dancer, int track) {
    auto entry = dancer->current(track);
    return entry ? entry->animationName() : "";
  }
  // The units dancer has whirled in and dances the style drawn for the number shown.
  bool dancing() const {
    const std::string dance = fmt::format("n{}_{}", scene->count % 10, scene->danceStyles[size_t(scene->styleIndex)]);
    return !scene->stepPending && playing(scene->unitsDancer.get(), 0) == dance;
  }
  bool waitForDance() {
    return game->waitUntil([&] { return dancing(); }, 8);
  }

  // The dancers set to one style, as if it had been drawn.
  void dance(int style) {
    scene->styleIndex = style;
    const std::string& name = scene->danceStyles[size_t(style)];
    scene->unitsDancer->setAnimation(0, fmt::format("n{}_{}", scene->count % 10, name), true);
    scene->tensDancer->setAnimation(1, fmt::format("n{}_{}", scene->count / 10, name), true);
    game->frame();
  }

  void tap(const engine::Node* node) {
    const engine::Vec2 at = centre(node);
    ASSERT_TRUE(game->tap(at.x, at.y));
  }
  void tapStage() {
    const engine::Rect box = scene->stage->worldBoundingBox();
    ASSERT_TRUE(game->tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
  }

  std::vector<std::string> balls() const {
    std::vector<std::string> names;
    for (auto& ball : scene->hintBalls) names.push_back(ball->textureName());
    return names;
  }
  std::vector<std::string> missing() const {
    std::vector<std::string> out;
    for (const auto& event : game->events())
      if (event.contains("missing")) out.push_back(event["missing"].get<std::string>());
    return out;
  }

  // One press of plus or minus, from a number that dances, through the whirl to the next number dancing.
  void step(engine::Button* button, int expected) {
    game->takeEvents();
    tap(button);
    ASSERT_TRUE(scene->stepPending);
    ASSERT_EQ(scene->count, expected);
    ASSERT_EQ(playing(scene->unitsDancer.get(), 0),
              fmt::format("n{}_disappear", (expected - int(scene->direction)) % 10));
    ASSERT_TRUE(waitForDance()) << "at " << expected;
    const auto heard = game->takeEvents();
    bool said = false, whirled = false;
    for (const auto& event : heard) {
      said = said || event.value("sound", "") == voice(expected);
      whirled = whirled || event.value("sound", "") == "sounds/tornado.mp3";
    }
    EXPECT_TRUE(said) << expected << " was not said";
    EXPECT_TRUE(whirled) << "no whirlwind before " << expected;
    game->wait(0.7);  // past the press filter and the balls' fall
  }

  void expectShown(int n) {
    ASSERT_EQ(scene->count, n);
    EXPECT_THAT(playing(scene->unitsDancer.get(), 0), testing::StartsWith(fmt::format("n{}_", n % 10)));
    EXPECT_EQ(scene->tensDancer->isVisible(), n >= 10) << n;
    if (n >= 10) {
      EXPECT_THAT(playing(scene->tensDancer.get(), 1), testing::StartsWith(fmt::format("n{}_", n / 10)));
      // The tens stand left of the units on screen, also while a moonwalk has the stage turned round.
      auto onScreen = [&](const engine::Node* dancer) {
        return scene->stage->convertToWorldSpace(dancer->position()).x;
      };
      EXPECT_LT(onScreen(scene->tensDancer.get()), onScreen(scene->unitsDancer.get()));
    }
  }
};

TEST_F(Counting, PlusUpToTwentyAndMinusBackToZeroByTouch) {
  expectShown(0);
  shot("0-zero");
  EXPECT_THAT(game->sounds(), Contains(voice(0)));
  for (int n = 1; n <= 20; ++n) {
    step(scene->plusButton.get(), n);
    expectShown(n);
    EXPECT_EQ(scene->hintBalls.size(), size_t(n)) << "balls at " << n;
    if (n == 3) {
      game->wait(0.9);
      shot("1-three");
    }
    if (n == 15) {
      std::vector<std::string> fifteen(10, "round1.png");
      fifteen.insert(fifteen.end(), 5, "round5.png");
      EXPECT_EQ(balls(), fifteen);
      game->wait(0.9);
      shot("2-fifteen");
    }
    if (n == 10) {
      EXPECT_EQ(balls(), std::vector<std::string>(10, "round1.png"));
    }
  }
  EXPECT_EQ(balls(), std::vector<std::string>(20, "round2.png"));
  // At the top the plus button rests at its size and the minus button pulses; at the bottom, the other way round.
  EXPECT_EQ(scene->plusButton->runningActionCount(), 0u);
  EXPECT_FLOAT_EQ(scene->plusButton->scaleX(), scene->autoButton->scaleX());
  EXPECT_EQ(scene->minusButton->runningActionCount(), 1u);
  shot("3-twenty");
  // No further than 20: the press passes the filter and gathers the balls, and the number stays.
  tap(scene->plusButton.get());
  EXPECT_FALSE(scene->stepPending);
  EXPECT_EQ(scene->count, 20);
  game->wait(0.3);
  shot("4-balls-gather");
  game->wait(1.2);
  EXPECT_TRUE(scene->hintBalls.empty());
  ASSERT_TRUE(scene->ringEffect);
  shot("5-ring");
  game->wait(0.4);
  shot("5-ring-open");
  game->wait(0.1);
  for (int n = 19; n >= 0; --n) {
    step(scene->minusButton.get(), n);
    expectShown(n);
  }
  EXPECT_EQ(scene->direction, -1);
  EXPECT_EQ(scene->minusButton->runningActionCount(), 0u);
  EXPECT_FLOAT_EQ(scene->minusButton->scaleX(), scene->autoButton->scaleX());
  EXPECT_EQ(scene->plusButton->runningActionCount(), 1u);
  EXPECT_THAT(missing(), IsEmpty());
}

// The balls fall into rows of up to ten, centred on the screen, the second row under the first.
TEST_F(Counting, TheCountingBallsStandCentredInRowsOfTen) {
  const float W = scene->visibleSize.width;
  for (int n : {1, 3, 10, 15}) {
    scene->count = n;
    scene->showHint();
    game->wait(2.5);  // every ball has fallen into place
    ASSERT_EQ(scene->hintBalls.size(), size_t(n));
    const int row = std::min(n, 10);
    const engine::Rect first = scene->hintBalls.front()->worldBoundingBox();
    const engine::Rect last = scene->hintBalls[size_t(row - 1)]->worldBoundingBox();
    EXPECT_NEAR(first.minX(), W - last.maxX(), 2) << n << " balls";
    for (size_t i = 10; i < size_t(n); ++i) {
      const engine::Rect below = scene->hintBalls[i]->worldBoundingBox();
      const engine::Rect above = scene->hintBalls[i - 10]->worldBoundingBox();
      EXPECT_FLOAT_EQ(below.minX(), above.minX()) << "ball " << i;
      EXPECT_LT(below.maxY(), above.minY()) << "ball " << i;
    }
    scene->showPartical();
  }
}

TEST_F(Counting, TheWhirlwindAndTheDancesAreSeen) {
  tap(scene->plusButton.get());
  game->wait(0.4);
  shot("6-whirl-away");
  game->wait(2.1 + 0.5);
  shot("7-whirl-in");
  ASSERT_TRUE(waitForDance());
  scene->count = 12;
  scene->showUnit();
  ASSERT_TRUE(waitForDance());
  for (int style = 0; style < 7; ++style) {
    dance(style);
    game->wait(0.5);
    shot(fmt::format("8-dance-{}", scene->danceStyles[size_t(style)]));
  }
  EXPECT_THAT(missing(), IsEmpty());
}

// The walk bounces at both ends and is stopped by a step; the buttons' pulses are left alone.
TEST_F(Counting, TheAutoWalkTurnsAtTwentyAndAtZero) {
  struct Case {
    int from;
    float direction;
    std::vector<int> shown;
  };
  for (const Case& c : {Case{19, 1, {20, 19, 18}}, Case{1, -1, {0, 1, 2}}}) {
    scene->count = c.from;
    scene->direction = c.direction;
    tap(scene->autoButton.get());
    ASSERT_TRUE(scene->autoPlay);
    for (int n : c.shown) {
      ASSERT_TRUE(waitForDance());
      EXPECT_EQ(scene->count, n);
      EXPECT_TRUE(scene->hintBalls.empty()) << "no balls during the walk";
      game->wait(CountingScene::kAutoInterval - 4.5);
      ASSERT_TRUE(game->waitUntil(
          [&] {
            return scene->stepPending || playing(scene->unitsDancer.get(), 0).find("disappear") != std::string::npos;
          },
          6));
    }
    // A second press of the auto button changes nothing while the walk is on.
    const int now = scene->count;
    tap(scene->autoButton.get());
    EXPECT_EQ(scene->count, now);
    game->wait(0.7);
    tap(scene->minusButton.get());
    EXPECT_FALSE(scene->autoPlay);
    EXPECT_FALSE(scene->isScheduled("onAutoPlay"));
    ASSERT_TRUE(waitForDance());
    game->wait(0.7);
  }
  EXPECT_THAT(missing(), IsEmpty());
}

TEST_F(Counting, MinusAtZeroStopsTheWalkButLeavesItOn) {
  tap(scene->autoButton.get());
  ASSERT_TRUE(waitForDance());
  scene->count = 0;
  game->wait(0.7);
  tap(scene->minusButton.get());
  EXPECT_FALSE(scene->isScheduled("onAutoPlay"));
  EXPECT_TRUE(scene->autoPlay);
  EXPECT_EQ(scene->count, 0);
  EXPECT_FALSE(scene->stepPending);
  // So the auto button does nothing until a step is taken.
  game->wait(0.7);
  tap(scene->autoButton.get());
  EXPECT_FALSE(scene->isScheduled("onAutoPlay"));
  game->wait(20);
  EXPECT_EQ(scene->count, 0);
}

TEST_F(Counting, TappingTheDancersSaysTheNumberAgainAndChangesTheDance) {
  step(scene->plusButton.get(), 1);
  dance(6);  // the moonwalk carries the stage away from the centre
  game->wait(1.0);
  ASSERT_NE(scene->stage->position().x, scene->visibleSize.width / 2);
  game->takeEvents();
  tapStage();
  // Back in the centre, unflipped; only a new moonwalk would carry it off again.
  EXPECT_NEAR(scene->stage->position().x, scene->visibleSize.width / 2, 0.01f * scene->visibleSize.width);
  EXPECT_EQ(scene->stage->scaleX(), 1);
  EXPECT_EQ(scene->stage->runningActionCount(), scene->styleIndex == 6 ? 1u : 0u);
  EXPECT_THAT(game->sounds(), Contains(voice(1)));
  EXPECT_GT(scene->voiceId, 0);
  EXPECT_THAT(playing(scene->unitsDancer.get(), 0),
              testing::StrEq(fmt::format("n1_{}", scene->danceStyles[size_t(scene->styleIndex)])));
  // A second tap within 600 ms is refused: the number is not said again.
  const auto before = game->sounds();
  const int said = int(std::count(before.begin(), before.end(), voice(1)));
  game->wait(0.3);
  tapStage();
  const auto heard = game->sounds();
  EXPECT_EQ(int(std::count(heard.begin(), heard.end(), voice(1))), said);
}

TEST_F(Counting, HomeLeavesForTheActivityMenu) {
  tap(scene->homeButton.get());
  EXPECT_FALSE(scene->isScheduled("onAutoPlay"));
  EXPECT_EQ(scene->unitsDancer->current(0), nullptr);
  ASSERT_TRUE(
      game->waitUntil([&] { return SceneManager::getInstance()->getCurrentSceneType() == SELECT_MODE_SCENE; }, 3));
}

// The press filter, on presses far apart in the clock's life: milliseconds past 2^31 and 2^32 no longer fit an int.
TEST_F(Counting, PressesAreFilteredOnAClockPastThirtyTwoBits) {
  for (double days : {0.0, 24.9, 49.8, 400.0}) {
    engine::Clock::instance().advance(days * 86400);
    game->frame();
    const int64_t start = CountingScene::nowMs();
    EXPECT_TRUE(scene->allowClick()) << days << " days";
    EXPECT_EQ(scene->lastPressTime, start);
    engine::Clock::instance().advance(0.5);
    EXPECT_FALSE(scene->allowClick()) << "0.5 s later, " << days << " days";
    // The refused press moved the time, so 0.5 s after it is still too soon.
    engine::Clock::instance().advance(0.5);
    EXPECT_FALSE(scene->allowClick()) << "another 0.5 s later, " << days << " days";
    engine::Clock::instance().advance(0.61);
    EXPECT_TRUE(scene->allowClick()) << "0.61 s later, " << days << " days";
  }
}

TEST_F(Counting, APressDuringTheStepDoesNothingAndKeepsThePressTime) {
  tap(scene->plusButton.get());
  ASSERT_TRUE(scene->stepPending);
  const int64_t pressed = scene->lastPressTime;
  game->wait(1.0);
  tap(scene->plusButton.get());
  tap(scene->minusButton.get());
  EXPECT_EQ(scene->count, 1);
  EXPECT_EQ(scene->lastPressTime, pressed);
  ASSERT_TRUE(waitForDance());
  EXPECT_EQ(scene->count, 1);
}

TEST_F(Counting, EverySongAndEffectIsThere) {
  const std::string resources = NUMBER_RESOURCES;
  for (const auto& song : scene->songs)
    EXPECT_TRUE(std::filesystem::exists(resources + "sounds/" + song + ".mp3")) << song;
  for (const char* effect : {"sounds/tornado.mp3", "sounds/click.mp3"})
    EXPECT_TRUE(std::filesystem::exists(resources + effect)) << effect;
  for (int n = 0; n <= 20; ++n) EXPECT_TRUE(std::filesystem::exists(resources + voice(n))) << voice(n);
  for (int d = 0; d <= 9; ++d) {
    EXPECT_TRUE(scene->unitsDancer->hasAnimation(fmt::format("n{}_appear", d)));
    EXPECT_TRUE(scene->unitsDancer->hasAnimation(fmt::format("n{}_disappear", d)));
    for (const auto& style : scene->danceStyles)
      EXPECT_TRUE(scene->unitsDancer->hasAnimation(fmt::format("n{}_{}", d, style))) << d << " " << style;
  }
}

}  // namespace
