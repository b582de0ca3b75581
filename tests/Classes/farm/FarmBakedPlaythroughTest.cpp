// The farm in the whole game with its baked art: the two first eggs opened and the rooster fed to the top level by
// touch, a restart that brings the same farm back, every look of the hen and the rooster, and the crowded yard of
// twelve at the screen sizes of a phone, a long phone and a tablet. Nothing asked for is missing. With
// NUMBER_SHOTS naming a folder, the screens are saved there; NUMBER_SIZE=WxH and NUMBER_DPI play at another screen.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/SceneManager.h"
#include "common/Lib.h"
#include "core/Files.h"
#include "farm/ChickenScene.h"
#include "farm/FarmStore.h"
#include "playtest/Playtest.h"
#include "render/Label.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

using playtest::Playtest;
using testing::IsEmpty;
namespace fs = std::filesystem;

namespace {

ChickenScene* running() {
  auto* scene = engine::Director::instance().currentScene();
  for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
    if (auto* found = dynamic_cast<ChickenScene*>(child.get())) return found;
  return nullptr;
}

engine::Vec2 middle(const engine::Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

struct BakedFarm : testing::Test {
  std::unique_ptr<Playtest> game;
  fs::path data = fs::temp_directory_path() / ("farm-baked-" + std::to_string(::getpid()));
  std::vector<std::string> missing;
  engine::Size size{750, 1334};
  int dpi = Playtest::options().dpi;
  std::time_t now = 0;

  void SetUp() override {
    const std::string resources = NUMBER_RESOURCES;
    for (const char* file : {"spine/GaTrong.json", "spine/GaMai.json", "spine/egg.json", "spine/hencoop.json",
                             "spine/egg_machine.json", "spine/Sau.json", "background/BG.png"})
      if (!fs::exists(resources + file)) GTEST_SKIP() << "the farm is not baked yet (" << file << ")";
    fs::remove_all(data);
    fs::create_directories(data);
    now = Playtest::options().now;
    int w = 0, h = 0;
    if (const char* wxh = std::getenv("NUMBER_SIZE"); wxh && std::sscanf(wxh, "%dx%d", &w, &h) == 2)
      size = {float(w), float(h)};
    if (const char* d = std::getenv("NUMBER_DPI")) dpi = std::atoi(d);
  }
  void TearDown() override {
    game.reset();
    fs::remove_all(data);
  }

  // The game launched on its data folder, run to the title screen, then on the farm.
  ChickenScene* launch() {
    if (game) collectMissing();
    game.reset();
    auto options = Playtest::options();
    options.resources = NUMBER_RESOURCES;
    options.data = data.string() + "/";
    options.size = size;
    options.dpi = dpi;
    options.now = now;
    game = std::make_unique<Playtest>(options);
    EXPECT_TRUE(game->ready()) << game->failure();
    EXPECT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
    auto* scenes = SceneManager::getInstance();
    if (!scenes->hasFactory(CHICKEN_SCENE)) scenes->setFactory(CHICKEN_SCENE, &ChickenScene::createScene);
    scenes->runSceneWithType(CHICKEN_SCENE, 0);
    EXPECT_TRUE(game->waitUntil([&] { return running() && !engine::Director::instance().inTransition(); }));
    game->wait(0.5);
    return running();
  }
  // Closed for `away` seconds, then opened on the farm again.
  ChickenScene* relaunch(double away) {
    now += std::time_t(game->time() + away);
    return launch();
  }

  // A farm file of these (level, sex) chickens, written before the game starts.
  void writeFarm(const std::vector<std::pair<int, int>>& flock, bool eggs = false) {
    engine::Files::instance().setWritablePath(data.string() + "/");
    engine::KeyValueStore::instance().open(data.string());
    {
      FarmStore store;
      store.load((data / FarmStore::kFileName).string());
      const LocalTime fed = farmtime::fromEpoch(now);
      for (size_t i = 0; i < flock.size(); ++i) {
        const int id = int(i) + 1;
        if (id > 2) store.insertChicken(id, flock[i].second);
        if (flock[i].first > 0) store.levelUp(id, flock[i].first, fed);
      }
      // One egg of hen 2, and one whose mother has gone into the coop.
      if (eggs) {
        store.lay(2, 1, 1);
        store.lay(99, 0, 2);
      }
    }
    engine::KeyValueStore::instance().setBool(FarmStore::kFirstClickEgg, true);
    engine::KeyValueStore::instance().close();
  }

  void tap(engine::Vec2 p) { game->tap(p.x, p.y); }
  void drag(engine::Vec2 from, engine::Vec2 to) {
    game->down(from.x, from.y);
    for (int i = 1; i <= 10; ++i) {
      const engine::Vec2 p = from + (to - from) * (float(i) / 10);
      game->move(p.x, p.y);
    }
    game->up(to.x, to.y);
  }
  Chicken* chicken(ChickenScene* farm, int id) {
    const int i = farm->getIndexOfChicken(id);
    return i < 0 ? nullptr : farm->chickens[size_t(i)].get();
  }
  void shot(const std::string& moment) {
    if (const char* folder = std::getenv("NUMBER_SHOTS"))
      game->shot(fmt::format("{}/farm-{}x{}-{}.png", folder, int(size.width), int(size.height), moment));
  }
  void collectMissing() {
    for (const auto& event : game->events())
      if (event.contains("missing")) missing.push_back(event["missing"].get<std::string>());
  }
  std::vector<std::string> allMissing() {
    collectMissing();
    std::vector<std::string> out = missing;
    missing.clear();
    return out;
  }

  // Feeds the chosen chicken one meal by dragging each bug onto it; its level after the meal.
  int feedMeal(ChickenScene* farm, int id) {
    const int level = chicken(farm, id)->level;
    auto ready = [&] {
      if (int(farm->bugTargets.size()) != level || !farm->bugTouchOn) return false;
      for (auto& target : farm->bugTargets)
        if (!target->isVisible()) return false;
      return true;
    };
    EXPECT_TRUE(game->waitUntil(ready, 20)) << "the meal at level " << level;
    if (level == 1) shot("3-meal-served");
    for (int i = 0; i < level; ++i) {
      drag(middle(farm->bugTargets[size_t(i)]->boundingBox()), middle(chicken(farm, id)->box()));
      if (level == 1) {
        game->wait(0.3);
        shot("3-levelling-up");
      }
      game->wait(0.7);
    }
    return chicken(farm, id)->level;
  }
};

TEST_F(BakedFarm, TwoEggsOpenedAndTheRoosterFedToTheTopLevel) {
  ChickenScene* farm = launch();
  ASSERT_NE(farm, nullptr);
  shot("1-first-day");
  for (int id : {1, 2}) {
    tap(middle(chicken(farm, id)->box()));
    ASSERT_EQ(chicken(farm, id)->level, 1);
    ASSERT_TRUE(game->waitUntil([&] { return farm->touchOnChicken; }));
  }
  game->wait(1);
  shot("2-two-chicks");
  tap(middle(chicken(farm, 1)->box()));
  for (int level = 1; level < 10; ++level) {
    ASSERT_EQ(feedMeal(farm, 1), level + 1);
    if (level == 1) shot("3-first-meal");
  }
  ASSERT_TRUE(game->waitUntil([&] { return farm->touchOnChicken; }));
  shot("4-rooster-at-ten");
  EXPECT_TRUE(farm->sign->isVisible());

  farm = relaunch(60);
  ASSERT_NE(farm, nullptr);
  ASSERT_EQ(farm->chickens.size(), 2u);
  EXPECT_EQ(chicken(farm, 1)->level, 10);
  EXPECT_EQ(chicken(farm, 2)->level, 1);
  shot("5-restarted");
  EXPECT_THAT(allMissing(), IsEmpty());
}

TEST_F(BakedFarm, AnEggLaidHatchesAndTheRoosterMovesIntoTheCoop) {
  writeFarm({{10, 1}, {10, 2}, {3, 2}});
  ChickenScene* farm = launch();
  ASSERT_NE(farm, nullptr);
  tap(middle(chicken(farm, 2)->box()));
  ASSERT_EQ(feedMeal(farm, 2), 10);
  ASSERT_TRUE(game->waitUntil([&] { return farm->groundEggs.size() == 1; }));
  game->wait(0.5);
  shot("6-laid");
  game->wait(2);
  engine::SkeletonNode* egg = farm->groundEggs[0]->skeleton.get();
  drag(middle(farm::skeletonBox(egg)), middle(farm->dropArea->boundingBox()));
  ASSERT_TRUE(farm->slotBusy[0]);
  game->wait(1.5);
  shot("7-in-the-incubator");
  game->wait(60);
  shot("8-counting-down");

  farm = relaunch(900);
  ASSERT_NE(farm, nullptr);
  ASSERT_EQ(farm->chickens.size(), 4u);
  EXPECT_EQ(chicken(farm, 4)->level, 0);
  shot("9-hatched-while-away");
  ASSERT_TRUE(game->waitUntil([&] { return farm->touchOnChicken; }));
  tap(middle(chicken(farm, 1)->box()));
  game->wait(2.5);
  // Carried by its middle until its feet stand in the coop's doorway.
  const engine::Vec2 grip = middle(chicken(farm, 1)->box());
  const engine::Vec2 feet = chicken(farm, 1)->skeleton->position();
  drag(grip, middle(farm::skeletonBox(farm->coop.get())) + (grip - feet));
  EXPECT_EQ(farm->chickens.size(), 3u);
  EXPECT_EQ(farm->chickensInCoop, 1);
  game->wait(1);
  shot("10-into-the-coop");
  EXPECT_THAT(allMissing(), IsEmpty());
}

// Every look of both: a farm of a rooster and a hen at each level.
TEST_F(BakedFarm, EveryLookOfTheHenAndTheRooster) {
  for (int level = 1; level <= 10; ++level) {
    fs::remove_all(data);
    fs::create_directories(data);
    writeFarm({{level, 1}, {level, 2}});
    ChickenScene* farm = launch();
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(chicken(farm, 1)->level, level);
    EXPECT_EQ(chicken(farm, 1)->skeleton->skin(), chicken(farm, 1)->skin(level));
    EXPECT_EQ(chicken(farm, 2)->skeleton->skin(), chicken(farm, 2)->skin(level));
    shot(fmt::format("look-{:02}", level));
  }
  EXPECT_THAT(allMissing(), IsEmpty());
}

struct CrowdedYard : BakedFarm, testing::WithParamInterface<engine::Size> {};

TEST_P(CrowdedYard, TwelveChickensAndTheirEggs) {
  size = GetParam();
  std::vector<std::pair<int, int>> flock;
  for (int i = 0; i < 12; ++i) flock.push_back({i == 0 ? 10 : 1 + (i * 7) % 10, 1 + i % 2});
  writeFarm(flock, true);
  ChickenScene* farm = launch();
  ASSERT_NE(farm, nullptr);
  ASSERT_EQ(farm->chickens.size(), 12u);
  ASSERT_EQ(farm->groundEggs.size(), 2u);
  for (auto& egg : farm->groundEggs) {
    const engine::Rect box = egg->box();
    EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= size.width) << "egg " << egg->id() << " lies off the screen";
  }
  EXPECT_TRUE(farm->sign->isVisible());
  for (auto& c : farm->chickens) {
    const engine::Rect box = c->box();
    EXPECT_GE(box.minX(), -box.size.width / 2) << "chicken " << c->id() << " stands off the screen";
    EXPECT_LE(box.maxX(), size.width + box.size.width / 2) << "chicken " << c->id();
  }
  game->wait(2);
  shot("crowded");
  // An egg of a crowded yard can still be carried to the incubator.
  engine::SkeletonNode* egg = farm->groundEggs[0]->skeleton.get();
  drag(middle(farm::skeletonBox(egg)), middle(farm->dropArea->boundingBox()));
  EXPECT_TRUE(farm->slotBusy[0]);
  game->wait(2);
  shot("crowded-incubator");
  EXPECT_THAT(allMissing(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(ThreeScreens, CrowdedYard,
                         testing::Values(engine::Size{750, 1334}, engine::Size{1080, 2340}, engine::Size{1536, 2048}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                           return fmt::format("{}x{}", int(info.param.width), int(info.param.height));
                         });

}  // namespace
