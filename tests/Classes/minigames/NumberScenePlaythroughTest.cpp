// The toy phone played by touch alone in the whole game with its baked art: every digit key said and shown by its
// animal, a count up that wraps from 9 to 0 and a count down from 0 to 9, calls answered by the animal of the last
// digit, by nobody, or cut short by a key, and nothing asked for is missing.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "core/Random.h"
#include "minigames/NumberScene.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"

using playtest::Playtest;
using testing::Contains;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// From a say of the count (0.5 s after its step) to the next step.
constexpr double kCountStepRest = NumberScene::kCountInterval - 0.55;

std::string voice(int n) { return "number/En/" + std::to_string(n) + ".mp3"; }
std::string phone(const std::string& name) { return "sounds/phone/" + name + ".mp3"; }

// The call's draws, in order: x picks busy, no answer or a ring; y the ring's length; z "hello" or the animal.
enum class Outcome { Busy, NoAnswer, Animal, Hello };

bool gives(Outcome outcome, float x, float z) {
  switch (outcome) {
    case Outcome::Busy:
      return x < 0.08f;
    case Outcome::NoAnswer:
      return x >= 0.08f && x < 0.15f;
    case Outcome::Animal:
      return x >= 0.15f && z >= 0.1f;
    case Outcome::Hello:
      return x >= 0.15f && z < 0.1f;
  }
  return false;
}

// Seeds the engine's random engine so that the next call ends as asked; answers the ring's length.
float seedFor(Outcome outcome) {
  for (uint32_t seed = 1;; ++seed) {
    engine::reseedRandom(seed);
    const float x = engine::random01(), y = engine::random01(), z = engine::random01();
    if (gives(outcome, x, z)) {
      engine::reseedRandom(seed);
      return y * 8 + 1.5f;
    }
  }
}

struct Phone : testing::Test {
  std::unique_ptr<Playtest> game;
  NumberScene* scene = nullptr;

  void open(const std::string& size = "750x1334", int dpi = 320) {
    const std::string resources = NUMBER_RESOURCES;
    if (!std::filesystem::exists(resources + "spine/number-animal.json"))
      GTEST_SKIP() << "the phone's art is not baked yet (spine/number-animal.json)";
    auto options = Playtest::options();
    options.resources = resources;
    options.size = *engine::parseScreenSize(size);
    options.dpi = dpi;
    game = std::make_unique<Playtest>(options);
    ASSERT_TRUE(game->ready()) << game->failure();
    ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
    auto* scenes = SceneManager::getInstance();
    if (!scenes->hasFactory(NUMBER_SCENE)) scenes->setFactory(NUMBER_SCENE, &NumberScene::createScene);
    scenes->runSceneWithType(NUMBER_SCENE, 0);
    ASSERT_TRUE(game->waitUntil([&] { return (scene = running()) != nullptr; }));
    game->wait(0.6);
    heard();
  }
  // Nothing asked for along the way may be missing, from the title screen on.
  void TearDown() override {
    if (game) heard();
  }

  static NumberScene* running() {
    auto* s = engine::Director::instance().runningScene();
    for (auto& child : s ? s->children() : std::vector<engine::Ptr<engine::Node>>{})
      if (auto* found = dynamic_cast<NumberScene*>(child.get())) return found;
    return nullptr;
  }

  void press(int tag) {
    const engine::Rect box = scene->key(tag)->worldBoundingBox();
    ASSERT_TRUE(game->tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2)) << "key " << tag;
  }
  // The sounds started since the last call.
  std::vector<std::string> heard() {
    std::vector<std::string> out;
    for (const auto& event : game->takeEvents()) {
      EXPECT_FALSE(event.contains("missing")) << event.dump();
      if (event.contains("sound")) out.push_back(event["sound"].get<std::string>());
    }
    return out;
  }
  std::string showing() const { return scene->animal()->current(0)->animationName(); }
  // Saves a screen when NUMBER_SHOTS names a folder, so the phone can be looked at in motion.
  void shot(const std::string& name) {
    if (const char* folder = std::getenv("NUMBER_SHOTS")) game->shot(std::string(folder) + "/" + name + ".png");
  }
};

TEST_F(Phone, EveryDigitKeySaysItsDigitAndShowsItsAnimal) {
  open();
  EXPECT_EQ(showing(), "0");
  for (int n : {3, 0, 9, 1, 8, 2, 7, 4, 6, 5}) {
    press(n);
    EXPECT_THAT(heard(), ElementsAreArray({voice(n)})) << "key " << n;
    EXPECT_EQ(showing(), std::to_string(n));
    EXPECT_EQ(scene->digitForAnswer(), n);
    ASSERT_TRUE(scene->particle());
    EXPECT_EQ(scene->particle()->position(), scene->key(n)->position()) << "the stars burst from the key";
    game->wait(0.3);
  }
}

TEST_F(Phone, CountingUpWrapsFrom9To0AndSaysTheKeyThatGrows) {
  open();
  press(8);
  heard();
  press(NumberScene::kCountUpKey);
  // Each step grows its key for 0.5 s, then says that key's digit.
  const int expected[] = {9, 0, 1};
  for (int n : expected) {
    game->wait(0.25);
    EXPECT_GT(scene->key(n)->scale(), 1.05f) << "key " << n << " grows";
    EXPECT_THAT(heard(), IsEmpty());
    game->wait(0.3);
    EXPECT_THAT(heard(), ElementsAreArray({voice(n)}));
    EXPECT_EQ(showing(), std::to_string(n));
    game->wait(kCountStepRest);
  }
  EXPECT_TRUE(scene->isCounting());
}

TEST_F(Phone, CountingDownWrapsFrom0To9) {
  open();
  press(1);
  heard();
  press(NumberScene::kCountDownKey);
  std::vector<std::string> said;
  game->wait(3 * NumberScene::kCountInterval + 0.6);
  for (const auto& sound : heard()) said.push_back(sound);
  EXPECT_THAT(said, ElementsAreArray({voice(0), voice(9), voice(8), voice(7)}));
  EXPECT_EQ(showing(), "7");
}

TEST_F(Phone, AKeyStopsTheCountAndItsPendingSay) {
  open();
  press(NumberScene::kCountUpKey);
  game->wait(0.25);  // key 1 is growing, its say still to come
  press(5);
  game->wait(3);
  EXPECT_THAT(heard(), ElementsAreArray({voice(5)}));
  EXPECT_EQ(showing(), "5");
  EXPECT_FALSE(scene->isCounting());
  EXPECT_FLOAT_EQ(scene->key(1)->scale(), 1);
}

TEST_F(Phone, ACallIsAnsweredByTheAnimalOfTheLastDigitCounted) {
  open();
  press(NumberScene::kCountUpKey);
  game->wait(NumberScene::kCountInterval + 0.6);  // says 1, then 2
  press(NumberScene::kCallKey);                   // stops the count at 2
  heard();
  const float ring = seedFor(Outcome::Animal);
  press(NumberScene::kCallKey);
  EXPECT_THAT(heard(), ElementsAreArray({phone("sound12")}));
  game->wait(ring + 0.1);
  EXPECT_THAT(heard(), ElementsAreArray({phone("phone_pick_up")}));
  game->wait(1);
  EXPECT_THAT(heard(), ElementsAreArray({phone("swan4phone")}));
  game->wait(NumberScene::answerOf(2).wait);
  EXPECT_THAT(heard(), ElementsAreArray({phone("phone_hang_up")}));
  game->wait(10);
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(Phone, EachAnimalAnswersForItsDigit) {
  open();
  for (int n = 0; n <= 9; ++n) {
    press(n);
    const float ring = seedFor(Outcome::Animal);
    press(NumberScene::kCallKey);
    game->wait(ring + 1.1 + NumberScene::answerOf(n).wait);
    EXPECT_THAT(heard(), ElementsAreArray({voice(n), phone("sound12"), phone("phone_pick_up"),
                                           phone(NumberScene::answerOf(n).sound), phone("phone_hang_up")}));
  }
}

TEST_F(Phone, BusyNoAnswerAndHelloEndTheCallAsTheyShould) {
  open();
  press(4);
  heard();
  seedFor(Outcome::Busy);
  press(NumberScene::kCallKey);
  game->wait(12);
  EXPECT_THAT(heard(), ElementsAreArray({phone("phone-busy")}));

  seedFor(Outcome::NoAnswer);
  press(NumberScene::kCallKey);
  game->wait(12);
  EXPECT_THAT(heard(), ElementsAreArray({phone("noanswer")}));

  const float ring = seedFor(Outcome::Hello);
  press(NumberScene::kCallKey);
  game->wait(ring + 1.1);
  EXPECT_THAT(heard(), ElementsAreArray({phone("sound12"), phone("phone_pick_up"), phone("hello")}));
  game->wait(NumberScene::kHelloHangUpWait);
  EXPECT_THAT(heard(), ElementsAreArray({phone("phone_hang_up")}));
}

TEST_F(Phone, ACallBeforeAnyDigitIsAnsweredBySilence) {
  open();
  const float ring = seedFor(Outcome::Animal);
  press(NumberScene::kCallKey);
  game->wait(ring + 1.1);
  EXPECT_THAT(heard(), ElementsAreArray({phone("sound12"), phone("phone_pick_up")}));
  game->wait(NumberScene::kNoDigitHangUpWait - 0.2);
  EXPECT_THAT(heard(), IsEmpty());
  game->wait(0.3);
  EXPECT_THAT(heard(), ElementsAreArray({phone("phone_hang_up")}));
}

TEST_F(Phone, AKeyDuringACallDropsItAndStopsOnlyTheRecordedSound) {
  open();
  press(6);
  float ring = seedFor(Outcome::Animal);
  press(NumberScene::kCallKey);
  heard();
  game->wait(ring / 2);
  const int ringing = scene->recordedSound();
  ASSERT_TRUE(engine::AudioPlayer::instance().isPlaying(ringing));
  press(3);  // while ringing: the ring stops, no pick-up follows
  EXPECT_THAT(heard(), ElementsAreArray({voice(3)}));
  EXPECT_FALSE(engine::AudioPlayer::instance().isPlaying(ringing));
  game->wait(12);
  EXPECT_THAT(heard(), IsEmpty());

  ring = seedFor(Outcome::Animal);
  press(NumberScene::kCallKey);
  game->wait(ring + 1.1);
  EXPECT_THAT(heard(), Contains(phone("eagle4phone")));
  press(7);  // while answering: the answer plays on, the hang-up never comes
  game->wait(12);
  EXPECT_THAT(heard(), ElementsAreArray({voice(7)}));
}

TEST_F(Phone, WithTheSoundOffNothingIsHeardButThePhoneRunsAsUsual) {
  open();
  GameManager::getInstance()->setSoundOn(false);
  press(NumberScene::kCountUpKey);
  game->wait(NumberScene::kCountInterval + 0.6);
  EXPECT_EQ(showing(), "2");
  const float ring = seedFor(Outcome::Animal);
  press(NumberScene::kCallKey);
  game->wait(ring + 1.1 + NumberScene::answerOf(2).wait + 1);
  EXPECT_THAT(heard(), IsEmpty());
  EXPECT_EQ(scene->nextCountValue(), 3);
}

TEST_F(Phone, TheHomeKeyLeavesForTheActivityMenu) {
  open();
  press(NumberScene::kCountUpKey);
  auto* home = dynamic_cast<engine::Widget*>(scene->layoutNode()->childByName("home_btn"));
  ASSERT_TRUE(home);
  const engine::Rect box = home->worldBoundingBox();
  game->tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
  EXPECT_FALSE(scene->isCounting());
  EXPECT_THAT(heard(), Contains("sounds/click.mp3"));
  EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneType(), NUMBER_SCENE);
  ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "SelectModeScene"; }, 3));
}

struct Screen {
  const char* size;
  int dpi;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.size; }

struct PhoneOnScreen : Phone, testing::WithParamInterface<Screen> {};

bool inside(const engine::Rect& outer, const engine::Rect& inner) {
  return inner.origin.x >= outer.origin.x - 0.5f && inner.origin.y >= outer.origin.y - 0.5f &&
         inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + 0.5f &&
         inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + 0.5f;
}

// Every key and the phone's screen are on the device's screen, the animal in the middle of the phone's, whatever
// the device; every digit, a count and a call are played there (and saved, with NUMBER_SHOTS, mid-motion).
TEST_P(PhoneOnScreen, FitsAndPlays) {
  open(GetParam().size, GetParam().dpi);
  const std::string size = GetParam().size;
  const engine::Size visible = engine::Director::instance().visibleSize();
  const engine::Rect screen{{0, 0}, visible};
  for (int tag = 0; tag < NumberScene::kKeyCount; ++tag)
    EXPECT_TRUE(inside(screen, scene->key(tag)->worldBoundingBox())) << "key " << tag;
  auto* home = scene->layoutNode()->childByName("home_btn");
  EXPECT_TRUE(inside(screen, home->worldBoundingBox()));
  const engine::Rect glass = scene->layoutNode()->childByName("screen")->worldBoundingBox();
  EXPECT_TRUE(inside(screen, glass));
  EXPECT_NEAR(scene->animal()->convertToWorldSpace({0, 0}).x, glass.origin.x + glass.size.width / 2, 1);
  for (int n = 0; n <= 9; ++n) {
    press(n);
    game->wait(0.4);
    EXPECT_EQ(showing(), std::to_string(n));
    shot("phone-" + size + "-digit" + std::to_string(n));
  }
  press(NumberScene::kCountUpKey);
  game->wait(0.3);
  shot("phone-" + size + "-count");
  game->wait(NumberScene::kCountInterval + 0.3);
  EXPECT_EQ(showing(), "1") << "9 was the last digit, so the count goes on from 0";
  const float ring = seedFor(Outcome::Animal);
  press(NumberScene::kCallKey);
  game->wait(ring + 1.6);
  shot("phone-" + size + "-answer");
  heard();
}

INSTANTIATE_TEST_SUITE_P(Devices, PhoneOnScreen,
                         testing::Values(Screen{"750x1334", 320}, Screen{"1080x2340", 440}, Screen{"1536x2048", 264}));

TEST_F(Phone, TheBackKeyDoesNothing) {
  open();
  game->back();
  game->wait(1);
  EXPECT_EQ(running(), scene);
}

}  // namespace
