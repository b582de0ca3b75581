// Every digit in every theme, learnt by touch alone in the whole game with its baked art: plays 1 and 2 in each
// theme, play 3 once per digit; each finale runs out, every egg and banana appears, the progress keys are written
// and nothing asked for is missing.
#include <gmock/gmock.h>

#include <filesystem>

#include "app/SceneManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "digits/AutoActionNumberScene.h"
#include "digits/DrawNumberScene.h"
#include "digits/MenuChooseNumberScene.h"
#include "digits/TouchActionNumberScene.h"
#include "playtest/Finale.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

using playtest::Playtest;

namespace {

struct Case {
  int digit;
  std::string theme;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "digit " << c.digit << " in " << c.theme; }

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (int n = 0; n <= 9; ++n)
    for (const auto& theme : themeNames) cases.push_back({n, theme});
  return cases;
}

template <class T>
T* running() {
  auto* scene = engine::Director::instance().runningScene();
  for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
    if (auto* found = dynamic_cast<T*>(child.get())) return found;
  return nullptr;
}

engine::Vec2 centre(const engine::Node* node) {
  engine::Rect box = node->worldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

struct Playthrough : testing::TestWithParam<Case> {
  std::unique_ptr<Playtest> game;

  void SetUp() override {
    const std::string resources = NUMBER_RESOURCES;
    for (int n = 0; n <= 9; ++n)
      if (!std::filesystem::exists(resources + "images/csb_number/" + std::to_string(n) + "_draw.csb"))
        GTEST_SKIP() << "the digit layouts are not baked yet (images/csb_number/" << n << "_draw.csb)";
    auto options = Playtest::options();
    options.resources = resources;
    game = std::make_unique<Playtest>(options);
    ASSERT_TRUE(game->ready()) << game->failure();
    ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
  }

  void tap(engine::Vec2 at) { game->tap(at.x, at.y); }
  // Presses the drag dot and follows the stroke's dots in steps of a few pixels, ending on the last one's centre.
  template <class Play>
  void trace(Play* play, int stroke) {
    engine::Vec2 at = play->dragDot->position();
    ASSERT_TRUE(game->down(at.x, at.y));
    for (int i = 1; i < play->dotCount(stroke); ++i) {
      const engine::Vec2 to = play->dotPosition(stroke, i);
      const int steps = std::max(1, int(glm::distance(at, to) / 8));
      const engine::Vec2 from = at;
      for (int j = 1; j <= steps; ++j) {
        at = from + (to - from) * (float(j) / float(steps));
        game->move(at.x, at.y);
      }
    }
    game->up(at.x, at.y);
  }
  // Traces every stroke in turn, waiting after each release until the next press may begin.
  template <class Play>
  void traceAll(Play* play) {
    for (int k = 0; k < play->strokeCount; ++k) {
      ASSERT_TRUE(game->waitUntil([&] { return play->tracer.isReady; })) << "stroke " << k + 1;
      trace(play, k);
      ASSERT_TRUE(play->tracer.strokeDone[size_t(k)]) << "stroke " << k + 1 << " was not completed";
    }
  }
  std::vector<std::string> missing() const {
    std::vector<std::string> out;
    for (const auto& event : game->events())
      if (event.contains("missing")) out.push_back(event["missing"].get<std::string>());
    return out;
  }
  // An egg or a banana that has appeared stays shown; an egg keeps its tag, a banana may already be eaten.
  static bool appeared(const engine::Node* object) {
    return object && object->isVisible() && (!dynamic_cast<const engine::SkeletonNode*>(object) || object->tag() == 1);
  }
  static bool key(const std::string& name) { return engine::KeyValueStore::instance().getBool(name); }
};

TEST_P(Playthrough, EveryStrokeByTouchAlone) {
  const Case c = GetParam();
  const int n = c.digit;
  auto* scenes = SceneManager::getInstance();
  if (!scenes->hasFactory(MENU_CHOOSE_NUMBER_SCENE))
    scenes->setFactory(MENU_CHOOSE_NUMBER_SCENE, &MenuChooseNumberScene::createScene);
  scenes->runSceneWithType(MENU_CHOOSE_NUMBER_SCENE, 0);
  ASSERT_TRUE(game->waitUntil([&] { return running<MenuChooseNumberScene>() != nullptr; }));
  game->wait(0.6);
  tap(centre(running<MenuChooseNumberScene>()->digitButton(n)));
  // The chooser draws two themes at random; the table puts this case's theme in both plays.
  Lib::effect_number_first = Lib::effect_number_second = c.theme;

  // Play 1: each start marker tapped in turn.
  ASSERT_TRUE(game->waitUntil([&] { return running<AutoActionNumberScene>() != nullptr; }));
  auto* drawing = running<AutoActionNumberScene>();
  ASSERT_EQ(drawing->digit(), n);
  ASSERT_EQ(drawing->strokeCount, DigitTheme::strokesOf(n));
  for (int k = 0; k < drawing->strokeCount; ++k) {
    ASSERT_TRUE(game->waitUntil([&] { return drawing->isReady && drawing->startMarkers[size_t(k)]; }));
    tap(centre(drawing->startMarkers[size_t(k)].get()));
    ASSERT_TRUE(drawing->strokeStarted[size_t(k)]) << "stroke " << k + 1 << " did not start";
  }
  ASSERT_TRUE(game->waitUntil([&] { return drawing->isFinished; }, 30));
  if (c.theme == "egg" || c.theme == "banana") {
    const auto& objects = c.theme == "egg" ? drawing->theme()->eggs : drawing->theme()->bananas;
    for (int i = 0; i < objects.total(); ++i) EXPECT_TRUE(appeared(objects.at(i))) << "play 1, object " << i;
  }
  game->wait(playtest::finaleSeconds(n, c.theme));
  EXPECT_TRUE(key(std::to_string(n) + "_GAME_PLAY_1"));
  ASSERT_TRUE(drawing->mode2Enabled);

  // Play 2: every stroke traced.
  tap(centre(drawing->modeButton(2)));
  ASSERT_TRUE(game->waitUntil([&] { return running<TouchActionNumberScene>() != nullptr; }));
  auto* trace2 = running<TouchActionNumberScene>();
  traceAll(trace2);
  ASSERT_TRUE(trace2->tracer.isFinished);
  if (c.theme == "egg" || c.theme == "banana") {
    const auto& objects = c.theme == "egg" ? trace2->theme()->eggs : trace2->theme()->bananas;
    for (int i = 0; i < objects.total(); ++i) EXPECT_TRUE(appeared(objects.at(i))) << "play 2, object " << i;
  }
  game->wait(playtest::finaleSeconds(n, c.theme));
  EXPECT_TRUE(key(std::to_string(n) + "_GAME_PLAY_2"));
  ASSERT_TRUE(trace2->mode3Enabled);

  // Play 3, once per digit.
  if (c.theme == themeNames[size_t(n)]) {
    tap(centre(trace2->modeButton(3)));
    ASSERT_TRUE(game->waitUntil([&] { return running<DrawNumberScene>() != nullptr; }));
    auto* board = running<DrawNumberScene>();
    traceAll(board);
    game->wait(2);
    EXPECT_TRUE(key(std::to_string(n) + "_GAME_PLAY_3"));
    // Spoken by the chooser, and again when the digit is drawn.
    const auto heard = game->sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "number/En/" + std::to_string(n) + ".mp3"), 2);
  }
  EXPECT_THAT(missing(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(DigitsAndThemes, Playthrough, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::to_string(info.param.digit) + "_" + info.param.theme;
                         });

}  // namespace
