#include <gmock/gmock.h>

#include "HomeFixture.h"
#include "home/AboutPanel.h"
#include "home/HomeScene.h"
#include "home/MoreGamePanel.h"
#include "home/SettingPanel.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

constexpr const char* kClick = "sounds/click.mp3";

struct Title : HomeFixture {
  HomeScene* home = nullptr;

  void open() {
    show(HomeScene::createScene());
    home = layer<HomeScene>();
    ASSERT_TRUE(home);
  }
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> found;
    for (auto& child : home->children())
      if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
    return found;
  }
  // Opens the drop-down and taps one entry once it has arrived.
  void choose(const char* entry) {
    if (!home->isSettingShown()) tap(home->settingButton());
    wait(0.6);
    tap(home->entry(entry));
  }
  // A one-game list in the updater's folder, with its icon.
  void oneGameList(const std::string& package) {
    testart::writePicture(data / "Orbelu/icon0.png", {100, 100});
    testart::writeText(data / "Orbelu/moreGame.plist",
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>0</key><dict>"
                       "<key>URL</key><string>icon0.png</string><key>NAME</key><string>Shapes</string>"
                       "<key>LINK_ANDROID</key><string>" +
                           package + "</string></dict></dict></plist>");
  }
};

TEST_F(Title, TheSettingsButtonOpensAndClosesTheDropDownWithAClickEachTime) {
  open();
  EXPECT_EQ(home->settingStrip()->scaleY(), 0);
  tap(home->settingButton());
  EXPECT_TRUE(home->isSettingShown());
  wait(0.6);
  EXPECT_FLOAT_EQ(home->settingStrip()->scaleY(), home->settingStrip()->scaleX());
  tap(home->settingButton());
  frame();
  EXPECT_FALSE(home->isSettingShown());
  EXPECT_EQ(home->settingStrip()->scaleY(), 0);
  EXPECT_EQ(played(kClick), 2u);
  wait(0.2);
  EXPECT_EQ(home->entry("bt_info.png")->position(), home->settingButton()->position());
}

TEST_F(Title, TheMuteEntryTurnsTheSoundOnAndOnlyThenClicks) {
  GameManager::getInstance()->setSoundOn(false);
  open();
  tap(home->settingButton());
  wait(0.6);
  EXPECT_EQ(home->entry("bt_volume.png")->position(), home->settingButton()->position());
  EXPECT_LT(home->entry("bt_mute.png")->position().y, home->entry("bt_language.png")->position().y);
  sounds.clear();
  tap(home->entry("bt_mute.png"));
  frame();
  EXPECT_TRUE(GameManager::getInstance()->getSoundOn());
  EXPECT_THAT(sounds, ElementsAre(kClick));
  EXPECT_FALSE(home->isSettingShown());

  choose("bt_volume.png");  // the next opening shows the volume entry, which turns the sound off in silence
  frame();
  EXPECT_FALSE(GameManager::getInstance()->getSoundOn());
  EXPECT_THAT(sounds, ElementsAre(kClick, kClick));  // the settings button's click only
}

TEST_F(Title, AboutAddsOneModalAndOnePanelAndClosingRemovesBoth) {
  open();
  choose("bt_info.png");
  EXPECT_FALSE(home->isSettingShown());
  ASSERT_EQ(all<AboutPanel>().size(), 1u);
  EXPECT_TRUE(home->childByTag(BaseScene::kModalTag));
  wait(0.6);
  AboutPanel* panel = all<AboutPanel>()[0];
  const engine::Size visible = engine::Director::instance().visibleSize();
  EXPECT_NEAR(centre(panel).x, visible.width / 2, 0.5f);  // slid in to the middle
  tap(panel->closeButton());
  EXPECT_EQ(count("okSetting"), 0u);
  wait(0.6);
  EXPECT_EQ(count("okSetting"), 1u);
  EXPECT_TRUE(all<AboutPanel>().empty());
  EXPECT_FALSE(home->childByTag(BaseScene::kModalTag));
}

TEST_F(Title, ALanguageChosenInThePanelIsSavedAtOnce) {
  GameManager::getInstance()->setLanguage("En");
  open();
  choose("bt_language.png");
  ASSERT_EQ(all<SettingPanel>().size(), 1u);
  wait(0.6);
  SettingPanel* panel = all<SettingPanel>()[0];
  tap(panel->flag(1));  // French, near the top of the list
  EXPECT_EQ(GameManager::getInstance()->getLanguage(), "Fr");
  EXPECT_EQ(panel->current(), panel->flag(1));
  tap(panel->closeButton());
  wait(0.6);
  EXPECT_TRUE(all<SettingPanel>().empty());
  EXPECT_FALSE(home->childByTag(BaseScene::kModalTag));
}

TEST_F(Title, TheGateGuardsTheStoreWrongAnswersCancelAndTheRightAnswer) {
  oneGameList("org.example.shapes");
  open();
  auto icon = made(home, "Orbelu/icon0.png");
  ASSERT_FALSE(icon.empty());
  const engine::Vec2 iconAt = centre(icon[0]);

  // The icon acts on first contact: the screen dims and the gate comes up, nothing opens.
  down(iconAt);
  EXPECT_EQ(count("MoreGameClick"), 1u);
  ParentGate* gate = home->gate();
  ASSERT_TRUE(gate);
  EXPECT_TRUE(home->childByTag(BaseScene::kModalTag));
  up(iconAt);
  wait(0.6);

  // Nothing under the gate reacts.
  tap(home->settingButton());
  EXPECT_FALSE(home->isSettingShown());

  // A wrong answer: a new question on new buttons, no event, nothing opened.
  int wrong = 0;
  while (gate->optionValues()[size_t(wrong)] * 5 == gate->answer()) ++wrong;
  engine::Ptr<engine::Button> old = gate->answerButton(wrong);
  tap(old.get());
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(count("okTrigger"), 0u);
  EXPECT_EQ(home->gate(), gate);

  // Closing: the gate and the modal go, nothing opens.
  tap(engine::Vec2(centre(gate).x + (291 + 0.f) * gate->scale(), centre(gate).y + 285 * gate->scale()));
  EXPECT_EQ(count("cancelTrigger"), 1u);
  EXPECT_FALSE(home->gate());
  EXPECT_FALSE(home->childByTag(BaseScene::kModalTag));
  EXPECT_THAT(urls, IsEmpty());

  // The same icon again, then the right answer: only now the store opens, on that app's page.
  tap(iconAt);
  gate = home->gate();
  ASSERT_TRUE(gate);
  wait(0.6);
  int right = 0;
  while (gate->optionValues()[size_t(right)] * 5 != gate->answer()) ++right;
  tap(gate->answerButton(right));
  EXPECT_EQ(count("okTrigger"), 1u);
  EXPECT_FALSE(home->gate());
  EXPECT_FALSE(home->childByTag(BaseScene::kModalTag));
  EXPECT_THAT(urls, ElementsAre("market://details?id=org.example.shapes&reviewId=0"));

  // And the screen answers again.
  tap(home->settingButton());
  EXPECT_TRUE(home->isSettingShown());
}

TEST_F(Title, TheMoreSlotActsOnReleaseAndStoresThePublishersPage) {
  testart::writePicture(data / "Orbelu/more.png", {100, 100});
  open();
  auto more = made(home, "Orbelu/more.png");
  ASSERT_FALSE(more.empty());
  down(centre(more[0]));
  EXPECT_FALSE(home->gate());
  up(centre(more[0]));
  EXPECT_EQ(GameManager::getInstance()->getActionAfterParentGate(), OPEN_MORE_GAME);
  EXPECT_TRUE(home->gate());
  EXPECT_THAT(urls, IsEmpty());
}

}  // namespace
