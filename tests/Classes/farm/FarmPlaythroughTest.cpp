// The farm played by touch on the virtual clock with small fixture files: two eggs opened and fed up to level 10, a
// laid egg through the incubator to a new chick, a move into the coop and a full farm of twelve, with restarts in
// between that bring back the same farm, and hunger and hatching that went on while the farm was closed.
#include "FarmStage.h"
#include "app/SceneManager.h"

using farmstage::kEggW;
using farmstage::Stage;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;
namespace fs = std::filesystem;

namespace {

struct FarmPlay : Stage {
  // The farm's chickens as (ID, level, sex) in list order.
  std::vector<std::tuple<int, int, int>> flock() const {
    std::vector<std::tuple<int, int, int>> out;
    for (auto& c : farm->chickens) out.emplace_back(c->id(), c->level, c->sex);
    return out;
  }
  // Drags the egg onto the incubator's drop area.
  void eggIntoIncubator(size_t index) {
    engine::SkeletonNode* egg = farm->groundEggs[index]->skeleton.get();
    const engine::Vec2 from = centre(farm::skeletonBox(egg));
    const engine::Vec2 drop = centre(farm->dropArea->boundingBox());
    drag(from, drop);
  }
  // A farm file with these chickens (ID order, from 1), each fed `fedAgo` seconds ago at its level.
  void writeFarm(const std::vector<std::pair<int, int>>& levelAndSex, double fedAgo = 60) {
    FarmStore store;
    store.load(dataFile());
    const LocalTime fed = farmtime::fromEpoch(engine::Clock::instance().now() - std::time_t(fedAgo));
    for (size_t i = 0; i < levelAndSex.size(); ++i) {
      const int id = int(i) + 1;
      if (id > 2) store.insertChicken(id, levelAndSex[i].second);
      store.levelUp(id, levelAndSex[i].first, fed);
    }
  }
};

TEST_F(FarmPlay, TheYardIsLaidOutFromTheIncubatorsWidth) {
  for (engine::Size size : {engine::Size{750, 1334}, engine::Size{1000, 1334}}) {
    SCOPED_TRACE(size.width);
    screen = size;
    fs::remove_all(data);
    fs::create_directories(data);
    engine::KeyValueStore::instance().open(data.string());
    ASSERT_NE(open(), nullptr);
    const float effective = std::min(size.width, 0.5625f * size.height);
    EXPECT_FLOAT_EQ(farm->effectiveWidth, effective);
    EXPECT_NEAR(farm->incubator->boundingBox().size.width, effective * 380 / 750, 0.01);
    EXPECT_FLOAT_EQ(farm->feedingLineY, (120 + 66) * Lib::scale_of_sprite);
    EXPECT_FLOAT_EQ(Lib::scale_for_chicken, 0.8f * Lib::scale_of_sprite);
    ASSERT_EQ(farm->chickens.size(), 2u);
    EXPECT_EQ(farm->chickens[0]->skeleton->position(), (engine::Vec2{0.25f * size.width, 0.3785f * size.height}));
    EXPECT_EQ(farm->chickens[1]->skeleton->position(), (engine::Vec2{0.75f * size.width, 0.3785f * size.height}));
    EXPECT_FALSE(farm->incubator->isVisible()) << "no egg yet";
    EXPECT_FALSE(farm->sign->isVisible()) << "no grown chicken yet";
    EXPECT_TRUE(farm->eggGuide->isVisible());
  }
  // The home button leaves through the interstitial's road, back to the activity menu.
  int menus = 0;
  SceneManager::getInstance()->setFactory(SELECT_MODE_SCENE, [&menus] {
    ++menus;
    return engine::Scene::create();
  });
  GameManager::getInstance()->setSoundOn(true);
  // It answers the press: a finger that stays down has already left.
  const engine::Vec2 home = centre(farm->homeButton->worldBoundingBox());
  down(home);
  EXPECT_THAT(sounds, Contains("sounds/click.mp3"));
  wait(0.3);
  EXPECT_EQ(menus, 1);
  EXPECT_THAT(missing, IsEmpty());
}

TEST_F(FarmPlay, TwoEggsAreOpenedAndFedToTheTopLevelAcrossRestarts) {
  ASSERT_NE(open(), nullptr);
  hatch(1);
  EXPECT_EQ(played("sounds/break_egg.mp3"), 1u);
  EXPECT_FALSE(farm->eggGuide->isVisible());
  EXPECT_TRUE(engine::KeyValueStore::instance().getBool("SET_FIRST_CLICK_EGG"));
  hatch(2);
  EXPECT_EQ(animationOf(chicken(1)), "IDLE LV1");
  EXPECT_EQ(animationOf(chicken(2)), "idle LV1");

  // The rooster's first meals: one bug, then two; each counted aloud.
  tapChicken(1);
  EXPECT_EQ(played("sounds/chosen_chicken.mp3"), 1u);
  EXPECT_TRUE(farm->digitBoard->isVisible());
  ASSERT_EQ(feedMeal(1), 2);
  EXPECT_THAT(voices(), testing::ElementsAre("number/En/1.mp3"));
  wait(1.6);
  EXPECT_THAT(sounds, Contains("sounds/chick_level_up.mp3"));
  ASSERT_EQ(feedMeal(1), 3);
  EXPECT_THAT(voices(), testing::ElementsAre("number/En/1.mp3", "number/En/1.mp3", "number/En/2.mp3"));
  while (chicken(1)->level < 6) feedMeal(1);
  ASSERT_TRUE(waitUntil([&] { return chicken(1)->skeleton->skin() == "GA TRONG LV6"; }));

  // Closed for a moment: the same farm comes back.
  restart(30);
  EXPECT_EQ(flock(), (std::vector<std::tuple<int, int, int>>{{1, 6, 1}, {2, 1, 2}}));
  EXPECT_EQ(chicken(1)->skeleton->skin(), "GA TRONG LV6");
  EXPECT_FALSE(farm->eggGuide->isVisible()) << "the tap-the-egg hand is done with";
  growTo(1, 10);
  EXPECT_TRUE(farm->sign->isVisible()) << "a top-level chicken shows the coop";
  EXPECT_EQ(chicken(1)->skeleton->skin(), "GA TRONG 10");
  EXPECT_FALSE(chicken(1)->max);
  growTo(2, 10);
  EXPECT_EQ(chicken(2)->skeleton->skin(), "10");
  EXPECT_THAT(sounds, Contains("sounds/hen_level_up.mp3"));
  EXPECT_THAT(sounds, Contains("sounds/rooster_level_up.mp3"));

  // Half a day away: both are hungry when the farm opens.
  restart(43200);
  EXPECT_EQ(flock(), (std::vector<std::tuple<int, int, int>>{{1, 10, 1}, {2, 10, 2}}));
  EXPECT_EQ(farm->hungryFlags, (std::vector<int>{1, 1}));
  wait(1.1);
  EXPECT_EQ(animationOf(chicken(1)), "HUNGRY LV10");
  EXPECT_EQ(animationOf(chicken(2)), "HUNGRY LV10");
  EXPECT_TRUE(farm->sign->isVisible());

  // A meal at the top level: the rooster crows.
  tapChicken(1);
  ASSERT_EQ(feedMeal(1), 10);
  EXPECT_TRUE(chicken(1)->max);
  EXPECT_EQ(farm->hungryFlags[0], 0);
  ASSERT_TRUE(waitUntil([&] { return animationOf(chicken(1)) == "GA GAY LV10"; }));
  EXPECT_THAT(voices().back(), "number/En/10.mp3");
  ASSERT_TRUE(waitUntil([&] { return played("sounds/rooster_sound.mp3") == 1; }, 5));

  // ... and the hen lays an egg on the ground, and the incubator appears.
  ASSERT_TRUE(waitUntil([&] { return farm->touchOnChicken; }));
  tapChicken(2);
  ASSERT_EQ(feedMeal(2), 10);
  ASSERT_TRUE(waitUntil([&] { return farm->groundEggs.size() == 1; }));
  EXPECT_EQ(animationOf(chicken(2)), "GA DE TRUNG LV10");
  EXPECT_THAT(sounds, Contains("sounds/hen_lay_egg.mp3"));
  EXPECT_EQ(farm->eggIds, std::vector<int>{1});
  EXPECT_EQ(chicken(2)->eggs, 1);
  EXPECT_TRUE(farm->incubator->isVisible());
  restart(5);
  EXPECT_EQ(farm->groundEggs.size(), 1u);
  EXPECT_EQ(chicken(2)->eggs, 1);
  EXPECT_EQ(farm->hungryFlags, (std::vector<int>{0, 0}));
  EXPECT_THAT(missing, IsEmpty());
}

TEST_F(FarmPlay, ALaidEggHatchesInTheIncubatorAndAGrownChickenMovesIntoTheCoop) {
  writeFarm({{10, 1}, {10, 2}});
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(farm->sign->isVisible());
  tapChicken(2);
  ASSERT_EQ(feedMeal(2), 10);  // a meal at the top level
  ASSERT_TRUE(waitUntil([&] { return farm->groundEggs.size() == 1; }));
  wait(2.1);  // the egg settles and answers touches
  ASSERT_TRUE(farm->incubatorGuide && farm->incubatorGuide->runningActionCount() > 0) << "the egg-to-incubator hand";

  eggIntoIncubator(0);
  EXPECT_TRUE(farm->slotBusy[0]);
  EXPECT_EQ(farm->eggsInIncubator, 1);
  EXPECT_TRUE(farm->groundEggs.empty());
  EXPECT_EQ(chicken(2)->eggs, 0);
  EXPECT_THAT(sounds, Contains("sounds/egg_in_machine.mp3"));
  EXPECT_TRUE(engine::KeyValueStore::instance().getBool("SET_EGG_1"));
  EXPECT_TRUE(engine::KeyValueStore::instance().getBool("SET_GUIDE"));
  EXPECT_TRUE(farm->timeLabels[0]->isVisible());
  wait(1.3);
  EXPECT_TRUE(farm->slotButtons[0]->isVisible());
  wait(5);
  EXPECT_EQ(farm->timeLabels[0]->string(), "14:54");

  // Ten minutes away; the countdown goes on from the stored time.
  restart(600);
  ASSERT_TRUE(farm->slotBusy[0]);
  EXPECT_NEAR(farm->slotRemaining[0], 900 - 607, 2);
  EXPECT_EQ(farm->eggsInIncubator, 1);
  EXPECT_TRUE(farm->slotButtons[0]->isVisible());
  EXPECT_TRUE(farm->groundEggs.empty()) << "the egg is not on the ground";
  // The rest of the wait on the farm: the chick comes out and jumps to its place.
  ASSERT_TRUE(waitUntil([&] { return farm->chickens.size() == 3; }, 320));
  EXPECT_FALSE(engine::KeyValueStore::instance().getBool("SET_EGG_1"));
  EXPECT_EQ(farm->eggsInIncubator, 0);
  EXPECT_EQ(farm->chickenIds, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(chicken(3)->level, 0);
  EXPECT_FLOAT_EQ(Lib::scale_for_chicken, 2 * Lib::scale_of_sprite / 3);
  wait(2.6);
  EXPECT_LT(glm::distance(chicken(3)->skeleton->position(), farm->rowPlace(2, 3)), 0.5f);
  hatch(3);

  // The rooster goes into the coop: dragged onto it, and let go there.
  const engine::Vec2 coop = farm->coop->position();
  tapChicken(1);  // it runs to the feeding line first
  wait(2.5);
  drag(middleOf(chicken(1)), coop);
  EXPECT_EQ(farm->chickens.size(), 2u);
  EXPECT_EQ(farm->chickensInCoop, 1);
  EXPECT_EQ(farm->coopCounter->string(), "1");
  EXPECT_EQ(farm->chosenId, -1) << "nothing names the chicken that left";
  EXPECT_EQ(farm->previousChosenId, -1);
  EXPECT_TRUE(farm->bugTargets.empty()) << "its meal is cleared away";
  EXPECT_EQ(engine::KeyValueStore::instance().getInt("NUMBER_OF_CHICKENS_IN_CAGE"), 1);
  // With two left none may follow: the hen is held below the coop and stays where she is let go.
  ASSERT_TRUE(waitUntil([&] { return farm->touchOnChicken; }));
  tapChicken(2);
  ASSERT_EQ(feedMeal(2), 10);
  ASSERT_TRUE(waitUntil([&] { return farm->groundEggs.size() == 1 && farm->touchOnChicken; }));
  wait(2.1);
  drag(middleOf(chicken(2)), coop);
  EXPECT_EQ(farm->chickens.size(), 2u);
  EXPECT_EQ(farm->chickensInCoop, 1);
  const engine::Rect held = chicken(2)->box();
  EXPECT_LE(chicken(2)->skeleton->position().y + held.size.height / 2, 0.644f * 1334 + 0.5f);
  EXPECT_FALSE(farm->coopWaiting);

  // Her egg goes into the incubator, and hatches while the farm is closed.
  eggIntoIncubator(0);
  ASSERT_TRUE(farm->slotBusy[0]);
  restart(1000);
  EXPECT_EQ(farm->chickenIds, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(chicken(4)->level, 0) << "the chick comes out as an egg to tap open";
  EXPECT_FALSE(farm->slotBusy[0]);
  EXPECT_EQ(farm->eggsInIncubator, 0);
  EXPECT_EQ(chicken(3)->level, 1);
  EXPECT_EQ(chicken(2)->level, 10);
  EXPECT_EQ(farm->coopCounter->string(), "1");
  EXPECT_TRUE(farm->coopCounter->isVisible());
  EXPECT_TRUE(farm->groundEggs.empty());
  EXPECT_THAT(missing, IsEmpty());
}

TEST_F(FarmPlay, EggsOnTheGroundPushEachOtherApartAndStayOnTheScreen) {
  writeFarm({{10, 1}, {10, 2}});
  {
    FarmStore store;
    store.load(dataFile());
    store.lay(2, 1, 1);
    store.lay(2, 2, 2);
    store.lay(99, 0, 3);  // its mother has gone into the coop: it lies at the second chicken's place
  }
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(farm->groundEggs.size(), 3u);
  EXPECT_EQ(farm->eggsOnGround, 3);
  EXPECT_TRUE(farm->incubator->isVisible());
  for (auto& egg : farm->groundEggs)
    EXPECT_LT(glm::distance(egg->skeleton->position(), chicken(2)->skeleton->position()), 1.5f);
  wait(10);
  std::vector<engine::Rect> boxes;
  for (auto& egg : farm->groundEggs) boxes.push_back(egg->box());
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(boxes[i].minX() > -kEggW && boxes[i].maxX() < 750 + kEggW) << "egg " << i << " drifted away";
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_GT(glm::distance(centre(boxes[i]), centre(boxes[j])), 40) << "eggs " << i << " and " << j;
  }
  const engine::Vec2 settled = farm->groundEggs[0]->skeleton->position();
  wait(5);
  EXPECT_LT(glm::distance(farm->groundEggs[0]->skeleton->position(), settled), 1) << "the eggs come to rest";
  EXPECT_THAT(missing, IsEmpty());
}

TEST_F(FarmPlay, AFullFarmOfTwelveWaitsWithItsEggs) {
  // The first two are the first day's rooster and hen; the hen is at the top level.
  std::vector<std::pair<int, int>> flock{{5, 1}, {10, 2}};
  for (int i = 2; i < 11; ++i) flock.push_back({1 + i % 9, 1 + i % 2});
  writeFarm(flock);
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(farm->chickens.size(), 11u);
  EXPECT_FLOAT_EQ(Lib::scale_for_chicken, 2 * 0.7f * 0.25f * Lib::scale_of_sprite);
  EXPECT_EQ(farm->chickens[8]->skeleton->position(), (engine::Vec2{0.125f * 750, 0.26f * 1334}));

  // The hen lays, the egg hatches: twelve.
  tapChicken(2);
  ASSERT_EQ(feedMeal(2), 10);
  ASSERT_TRUE(waitUntil([&] { return farm->groundEggs.size() == 1; }));
  wait(2.1);
  eggIntoIncubator(0);
  ASSERT_TRUE(farm->slotBusy[0]);
  ASSERT_TRUE(waitUntil([&] { return farm->chickens.size() == 12; }, 905));
  wait(2.6);  // it jumps to its place
  EXPECT_LT(glm::distance(farm->chickens[11]->skeleton->position(), farm->rowPlace(11, 12)), 0.5f);

  // A top-level hen of a full farm lays nothing.
  ASSERT_TRUE(waitUntil([&] { return farm->touchOnChicken; }));
  ASSERT_EQ(feedMeal(2), 10);
  ASSERT_TRUE(waitUntil([&] { return animationOf(chicken(2)) == "IDLE LV"; }));
  EXPECT_THAT(sounds, Contains("sounds/hen_sound.mp3"));
  wait(4);
  EXPECT_TRUE(farm->groundEggs.empty());

  // An egg put in by an earlier day waits at 00:00 with a full farm, and counts as in the incubator.
  FarmStore::markSlotBusy(2, farmtime::fromEpoch(engine::Clock::instance().now() - 1000));
  restart(1);
  ASSERT_EQ(farm->chickens.size(), 12u);
  EXPECT_TRUE(farm->slotBusy[1]);
  EXPECT_EQ(farm->eggsInIncubator, 1);
  wait(2.1);
  EXPECT_EQ(farm->timeLabels[1]->string(), "00:00");
  EXPECT_EQ(farm->slotBars[1]->percentage(), 100);
  EXPECT_EQ(farm->chickens.size(), 12u);

  // A hen of twelve goes into the coop: the waiting egg hatches at the next tick.
  Chicken* hen = chicken(2);
  ASSERT_FALSE(hen->isRooster());
  tapChicken(2);
  wait(2.5);
  drag(middleOf(hen), farm->coop->position());
  ASSERT_EQ(farm->chickens.size(), 11u);
  ASSERT_TRUE(waitUntil([&] { return farm->chickens.size() == 12; }, 2));
  EXPECT_FALSE(farm->slotBusy[1]);
  EXPECT_THAT(missing, IsEmpty());
}

}  // namespace
