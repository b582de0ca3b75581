/*
 * Checks three sides of GameManager: settings kept in the key-value store, layout values worked
 * out from density and visible size, and buttons built from tagged child images. The settings
 * tests look at the store directly, to tell what was written from what is merely a default answer.
 * The layout tests run one body over a table of worked values. The button tests read child tags,
 * visibility, scale and depth, and those that follow an animation first put the button into a
 * running scene.
 */
#include <gmock/gmock.h>

#include "Stage.h"
#include "app/GameManager.h"
#include "common/Lib.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "scene/Scene.h"

using engine::KeyValueStore;
using engine::Node;

namespace {

KeyValueStore& store() { return KeyValueStore::instance(); }

}  // namespace

using Settings = Stage;

TEST_F(Settings, TheFirstLaunchWritesTheDefaultsButNoLanguage) {
  GameManager* manager = GameManager::getInstance();
  EXPECT_TRUE(store().has("GMSoundOn"));
  EXPECT_TRUE(manager->getSoundOn());
  EXPECT_TRUE(store().has("GMIsValid"));
  // The fallback passed here is true, so false can only come from a stored value.
  EXPECT_FALSE(store().getBool("GMIsValid", true));
  EXPECT_EQ(store().getString("GMPlayPubKey"), GameManager::defaultPlayPubKey());
  // rfind with position 0 looks only at the start, so 0 means that the key begins with this
  // prefix.
  EXPECT_EQ(GameManager::defaultPlayPubKey().rfind("pub:", 0), 0u);
  EXPECT_EQ(store().getString("GMAppstorePubKey"), GameManager::defaultAppstorePubKey());
  EXPECT_FALSE(store().has("GMLanguage"));
  EXPECT_EQ(manager->getLanguage(), "");
}

TEST_F(Settings, ALaterLaunchWithALanguageSavedWritesNothing) {
  // Written before the manager is first asked for, so it starts with a language already saved.
  // That alone marks a later launch: the other defaults stay unwritten even though they are
  // missing.
  store().setString("GMLanguage", "Fr");
  store().setBool("GMSoundOn", false);
  GameManager* manager = GameManager::getInstance();
  EXPECT_FALSE(manager->getSoundOn());
  EXPECT_FALSE(store().has("GMPlayPubKey"));
  EXPECT_FALSE(store().has("GMIsValid"));
  EXPECT_EQ(manager->getLanguage(), "Fr");
}

TEST_F(Settings, ChangesAreOnDiskAtOnceAndReadBackAtEachUse) {
  GameManager* manager = GameManager::getInstance();
  manager->setLanguage("Jp");
  manager->setSoundOn(false);
  // Another launch: the store reopened from its file.
  store().close();
  store().open(data.string());
  EXPECT_EQ(manager->getLanguage(), "Jp");
  EXPECT_FALSE(manager->getSoundOn());
  // No copy is kept: a value written behind the manager's back is what it answers next.
  store().setBool("GMSoundOn", true);
  store().setString("GMLanguage", "Pt");
  EXPECT_TRUE(manager->getSoundOn());
  EXPECT_EQ(manager->getLanguage(), "Pt");
}

// The first three fields are the input; the rest are the values expected from it.
struct Metrics {
  int dpi;
  float w, h;
  float g;
  int ads, gap, btn;
  float spriteScale;
};

class LayoutMetrics : public Stage, public testing::WithParamInterface<Metrics> {};

TEST_P(LayoutMetrics, FollowTheDensityAndTheVisibleSize) {
  const Metrics m = GetParam();
  engine::Director::instance().setVisibleSize({m.w, m.h});
  engine::Director::instance().setDpi(float(m.dpi));
  GameManager* manager = GameManager::getInstance();
  manager->applyScreenMetrics();
  EXPECT_FLOAT_EQ(manager->getScaleValue(), m.g);
  EXPECT_EQ(manager->getAdsBanerHValue(), m.ads);
  EXPECT_EQ(manager->getGapValue(), m.gap);
  EXPECT_EQ(manager->getBtnHValue(), m.btn);
  EXPECT_EQ(manager->getActualWidthValue(), m.w);
  EXPECT_EQ(manager->getActualHeightValue(), m.h);
  EXPECT_NEAR(Lib::scale_of_sprite, m.spriteScale, 1e-4);
  // This one keeps its fraction: a factor of 1.375 gives 137.5 here but 137 from
  // getAdsBanerHValue().
  EXPECT_FLOAT_EQ(Lib::ads_height, m.g * 100);
  EXPECT_EQ(Lib::window_object, (engine::Size{m.w, m.h}));
}

// The factor starts as dpi / 320. The banner is 100 times the factor, the gap 10 times and the
// button 120 times, with fractions cut: 1.375 gives 137, 13 and 165. The sprite scale depends on
// the shape: 1920 / 1080 = 1.7778 is just under 1334 / 750 = 1.7787, so the height decides, while
// 2340 / 1080 = 2.17 is above it and gives 1080 / 750 = 1.44.
INSTANTIATE_TEST_SUITE_P(WorkedValues, LayoutMetrics,
                         testing::Values(
                             // 1.5; not taller than the design screen, so h / 1334.
                             Metrics{480, 1080, 1920, 1.5f, 150, 15, 180, 1920.f / 1334},
                             // 0.5 raised to 0.7, then to 0.9 below 1000 points wide.
                             Metrics{160, 800, 1280, 0.9f, 90, 9, 108, 1280.f / 1334},
                             // 0.625 raised to 0.7, then to 1.6 above 1500 points wide.
                             Metrics{200, 1600, 2560, 1.6f, 160, 16, 192, 2560.f / 1334},
                             // Exactly 1000 wide: neither width rule applies.
                             Metrics{160, 1000, 1500, 0.7f, 70, 7, 84, 1500.f / 1334},
                             // The design screen itself is not above the threshold.
                             Metrics{320, 750, 1334, 1.0f, 100, 10, 120, 1.0f},
                             // Taller than the design screen: the width decides.
                             Metrics{440, 1080, 2340, 1.375f, 137, 13, 165, 1.44f}),
                         [](const testing::TestParamInfo<Metrics>& info) {
                           const Metrics& m = info.param;
                           // Gives names such as Dpi480On1080x1920. GoogleTest accepts only
                           // letters, digits and underscores here, and each name must be unique.
                           return "Dpi" + std::to_string(m.dpi) + "On" + std::to_string(int(m.w)) + "x" +
                                  std::to_string(int(m.h));
                         });

using Buttons = Stage;

namespace {

std::vector<int> childTags(Node* node) {
  std::vector<int> tags;
  for (const auto& child : node->children()) tags.push_back(child->tag());
  return tags;
}

// Tag 0 is the normal image, 1 the pressed one, 2 the disabled one and 3 the label. The button
// must have a child with the tag asked for, as the result is used unchecked.
bool shown(Node* button, int tag) { return button->childByTag(tag)->isVisible(); }

}  // namespace

TEST_F(Buttons, ImagesAreChildrenByTagAndOnlyTheNamedOnesExist) {
  GameManager* manager = GameManager::getInstance();
  auto three = manager->createButton("btn.png", "", "label.png", 200, 80, false);
  // The empty name for the pressed image makes no child, so tag 1 is absent.
  EXPECT_THAT(childTags(three), testing::ElementsAre(0, 3));
  EXPECT_EQ(three->contentSize(), (engine::Size{200, 80}));

  auto four = manager->createButton("btn.png", "down.png", "off.png", "label.png", 200, 80, true);
  EXPECT_THAT(childTags(four), testing::UnorderedElementsAre(0, 1, 2, 3));
  EXPECT_TRUE(shown(four, 0));
  EXPECT_FALSE(shown(four, 1));
  EXPECT_FALSE(shown(four, 2));
  EXPECT_TRUE(shown(four, 3));
  EXPECT_EQ(four->childByTag(0)->localZ(), 0);
  EXPECT_EQ(four->childByTag(1)->localZ(), 1);
  // The label lies above the images, so it stays visible whichever of them is shown.
  EXPECT_EQ(four->childByTag(3)->localZ(), 2);
  // Nine-slice images take the button's size.
  EXPECT_EQ(four->childByTag(0)->contentSize(), (engine::Size{200, 80}));

  manager->setLabelBtn(three, "other.png");
  manager->setLabelBtn(three, "third.png");
  // Each new label takes the place of the one before; otherwise tag 3 would appear more than once.
  EXPECT_THAT(childTags(three), testing::UnorderedElementsAre(0, 3));
}

TEST_F(Buttons, AButtonOfAGivenHeightTakesItsWidthFromTheNormalImage) {
  auto& frames = engine::SpriteFrameCache::instance();
  auto frame = [](float w, float h) {
    // The layout under test needs only sizes, so the frames carry an empty texture pointer.
    return engine::SpriteFrame::create(engine::Ptr<engine::Texture>(), {{0, 0}, {w, h}});
  };
  frames.add(frame(45, 100), "tall.png");
  frames.add(frame(20, 10), "word.png");
  GameManager* manager = GameManager::getInstance();
  manager->setScaleValue(0.5f);
  auto button = manager->createButton("tall.png", "tall.png", "word.png", 50);
  // 45 x 0.5 = 22.5, cut to 22.
  EXPECT_EQ(button->contentSize(), (engine::Size{22, 50}));
  EXPECT_THAT(childTags(button), testing::ElementsAre(0, 1, 3));
  for (int tag : {0, 1}) {
    EXPECT_FLOAT_EQ(button->childByTag(tag)->scale(), 0.5f) << tag;
    EXPECT_EQ(button->childByTag(tag)->position(), (engine::Vec2{0, 0})) << tag;
  }
  EXPECT_TRUE(shown(button, 0));
  EXPECT_FALSE(shown(button, 1));
  // The label at the layout factor, centred: ((22 - 20 x 0.5) / 2, (50 - 10 x 0.5) / 2).
  Node* label = button->childByTag(3);
  EXPECT_FLOAT_EQ(label->scale(), 0.5f);
  EXPECT_EQ(label->position(), (engine::Vec2{6, 22.5f}));
  // The cache is a shared instance, so the frames are taken out again to keep them from later
  // tests.
  frames.removeAll();
}

TEST_F(Buttons, WithoutAPressedImageTheButtonGrowsWhilePressedAndShrinksBack) {
  auto scene = engine::Scene::create();
  engine::Director::instance().runWithScene(scene);
  GameManager* manager = GameManager::getInstance();
  auto button = manager->createButton("btn.png", "", "label.png", 200, 80, false);
  // The growth is an action, which advances only while the button is in the running scene.
  scene->addChild(button);

  manager->buttonDownHandle(button, false);
  wait(0.25);
  EXPECT_GT(button->scale(), 1.0f);
  wait(0.3);
  // By 0.55 s the growth has ended, and the button stays at 1.05 until it is released.
  EXPECT_FLOAT_EQ(button->scale(), 1.05f);
  manager->buttonUpHandle(button);
  wait(0.6);
  EXPECT_FLOAT_EQ(button->scale(), 1.0f);

  // A release half-way through the growth stops it before it shrinks back.
  manager->buttonDownHandle(button, false);
  wait(0.25);
  // If the growth were left running beside the shrinking, the two would both set the scale and it
  // might not end at 1.
  manager->buttonUpHandle(button);
  wait(0.6);
  EXPECT_FLOAT_EQ(button->scale(), 1.0f);
}

TEST_F(Buttons, APressedImageTakesTheNormalImagesPlaceWhilePressed) {
  GameManager* manager = GameManager::getInstance();
  auto button = manager->createButton("btn.png", "down.png", "label.png", 200, 80, false);
  manager->buttonDownHandle(button, false);
  EXPECT_FALSE(shown(button, 0));
  EXPECT_TRUE(shown(button, 1));
  // No action is running, so with a pressed image the button does not grow as well. The swap is
  // immediate, which is why this test needs no scene.
  EXPECT_EQ(button->runningActionCount(), 0u);
  manager->buttonUpHandle(button);
  EXPECT_TRUE(shown(button, 0));
  EXPECT_FALSE(shown(button, 1));
}

TEST_F(Buttons, TheMoveStyleIsAPushIntoTheScreenAndBack) {
  auto scene = engine::Scene::create();
  engine::Director::instance().runWithScene(scene);
  GameManager* manager = GameManager::getInstance();
  manager->setScaleValue(2.0f);
  auto button = manager->createButton("btn.png", "down.png", "label.png", 200, 80, false);
  scene->addChild(button);
  manager->buttonDownHandle(button, true);
  // The depth starts at the layout factor set above, 2, and not at 0.
  EXPECT_FLOAT_EQ(button->positionZ(), 2.0f);
  EXPECT_TRUE(shown(button, 0));  // the images stay as they are
  wait(0.2);
  // 2 - 30 = -28 at the far end of the push. The way back follows by itself within the next 0.2 s,
  // without a call to buttonUpHandle().
  EXPECT_NEAR(button->positionZ(), 2.0f - 30.0f, 1e-3);
  wait(0.2);
  EXPECT_NEAR(button->positionZ(), 2.0f, 1e-3);
}

TEST_F(Buttons, DisablingShowsTheDisabledImageOnlyWhereThereIsOne) {
  GameManager* manager = GameManager::getInstance();
  auto plain = manager->createButton("btn.png", "down.png", "label.png", 200, 80, false);
  manager->buttonDisableHandle(plain);
  // With no disabled image to show, the normal one has to stay, or the button would show only its
  // label.
  EXPECT_TRUE(shown(plain, 0));
  EXPECT_FALSE(shown(plain, 1));

  auto button = manager->createButton("btn.png", "down.png", "off.png", "label.png", 200, 80, false);
  manager->buttonDisableHandle(button);
  EXPECT_FALSE(shown(button, 0));
  EXPECT_TRUE(shown(button, 2));
  manager->buttonDownHandle(button, false);
  // Enabling restores the normal image whatever came before, here a disabling followed by a press,
  // so neither of the other two images may remain visible.
  manager->buttonEnableHandle(button);
  EXPECT_TRUE(shown(button, 0));
  EXPECT_FALSE(shown(button, 1));
  EXPECT_FALSE(shown(button, 2));
}
