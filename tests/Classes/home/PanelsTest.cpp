/*
 * Tests the language panel and the about panel by opening them on an empty scene. Each test sets
 * the saved language or the background picture first, since the panel reads them while it is
 * built, and then calls handlers or sends touches. The results are read from the panel's nodes,
 * from the saved language and from the events, sounds and addresses the fixture has recorded.
 */
#include <gmock/gmock.h>

#include "BuildSettings.h"
#include "HomeFixture.h"
#include "home/AboutPanel.h"
#include "home/SettingPanel.h"
#include "ui/WidgetImage.h"

using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr engine::Color4B kClear{255, 255, 255, 0};

struct Panels : HomeFixture {
  engine::Scene* stage = nullptr;

  void SetUp() override {
    HomeFixture::SetUp();
    show(engine::Scene::create());
    stage = engine::Director::instance().runningScene();
  }
  // Builds a panel over the whole visible area with a fully transparent colour and runs a frame.
  // The stage holds the panel, so the returned pointer must not be used once the panel has closed
  // and left the stage.
  template <class T>
  T* add() {
    const engine::Size visible = engine::Director::instance().visibleSize();
    auto panel = T::create(kClear, visible.width, visible.height);
    stage->addChild(panel);
    frame();
    return panel.get();
  }
  // Replaces the popup background with one of another height. Call it before add(), because the
  // panel places its contents by this picture.
  void background(int height) { testart::writePicture(res / "background/popup_bg.png", {640, height}); }
};

TEST_F(Panels, TheHighlightSitsBehindTheFlagOfTheSavedLanguage) {
  GameManager::getInstance()->setLanguage("Pt");
  auto* panel = add<SettingPanel>();
  // The index is the flag's place in the list and the picture follows the country, not the
  // language code: "Pt" is flag 4 and shows br2.png.
  EXPECT_EQ(panel->current(), panel->flag(4));
  EXPECT_EQ(panel->current()->normalName(), "br2.png");
  EXPECT_EQ(panel->highlight()->parent(), panel->flag(4));
  EXPECT_EQ(panel->titleImage()->textureName(), "languagePt.png");
  // Drawn before the flag's own picture, so it shows behind it.
  std::vector<engine::Node*> order;
  panel->flag(4)->collectInDrawOrder(order);
  // Gives a node's place in the draw order; a lower number is drawn earlier and so lies further
  // back. A node that isn't in the list gets order.size().
  auto at = [&](const engine::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
  EXPECT_LT(at(panel->highlight()), at(panel->flag(4)->shownRenderer()));
}

TEST_F(Panels, AnUnknownLanguageHighlightsEnglishAndWritesNothing) {
  GameManager::getInstance()->setLanguage("Xx");
  auto* panel = add<SettingPanel>();
  EXPECT_EQ(panel->current(), panel->flag(0));
  // The fallback to English is for display only: the unknown code stays saved until a flag is
  // chosen.
  EXPECT_EQ(GameManager::getInstance()->getLanguage(), "Xx");
}

TEST_F(Panels, AFlagSavesItsLanguageAndAReopenedPanelShowsIt) {
  GameManager::getInstance()->setLanguage("En");
  auto* panel = add<SettingPanel>();
  // The handler saves at once and also moves the highlight and changes the title on the open
  // panel, so the checks need no reopening.
  panel->onJpHandle();
  EXPECT_EQ(GameManager::getInstance()->getLanguage(), "Jp");
  EXPECT_EQ(panel->highlight()->parent(), panel->flag(9));
  EXPECT_EQ(panel->titleImage()->textureName(), "languageJp.png");
  panel->onClose();
  // A new panel has nothing from the first one to go by, so its highlight and title must come from
  // the saved language.
  auto* again = add<SettingPanel>();
  EXPECT_EQ(again->current(), again->flag(9));
  EXPECT_EQ(again->titleImage()->textureName(), "languageJp.png");
}

TEST_F(Panels, AShortBackgroundShowsPartOfTheListUnderTheTitle) {
  background(600);
  auto* panel = add<SettingPanel>();
  // The list begins 180 below the top of the background, 600 - 180 = 420, and shows 240 of its
  // 2110 points; the rest is reached by scrolling. The 120 in the sum is the height of the flag
  // pictures in TestArt.h.
  EXPECT_EQ(panel->list()->position().y, 420);
  EXPECT_EQ(panel->list()->contentSize().height, 240);  // the list, 15 x (120 + 20) + 10, is taller than 500
  EXPECT_EQ(panel->list()->innerContainerSize().height, 2110);
}

TEST_F(Panels, OnlyAFlagFarDownTheListScrollsIntoView) {
  GameManager::getInstance()->setLanguage("Fr");
  // The French flag is near enough to the top to need no scrolling, whereas the Thai one starts a
  // scroll as the panel opens.
  EXPECT_FALSE(add<SettingPanel>()->list()->isAutoScrolling());
  GameManager::getInstance()->setLanguage("Th");
  EXPECT_TRUE(add<SettingPanel>()->list()->isAutoScrolling());
}

TEST_F(Panels, TwoTapsOnCloseDuringTheSlideSendOneOkSetting) {
  auto* panel = add<SettingPanel>();
  tap(panel->closeButton());
  // The second tap lands 0.2 seconds into the closing slide, while the panel is still on the
  // stage. It must not report again; after the slide the panel has removed itself.
  wait(0.2);
  tap(panel->closeButton());
  wait(1);
  EXPECT_EQ(count("okSetting"), 1u);
  EXPECT_TRUE(stage->children().empty());
}

TEST_F(Panels, TheAboutTextsStandOnTheLinesBelowTheTitle) {
  auto* panel = add<AboutPanel>();  // background 1000 points high
  std::vector<float> ys;
  for (auto& label : panel->labels()) ys.push_back(label->position().y);
  // The first three headings have their value 60 below them and the next heading 100 below that:
  // 780 and 720, then 620 and 560. The last four lines are 80 apart.
  EXPECT_THAT(ys, ElementsAre(780, 720, 620, 560, 460, 400, 300, 220, 140, 60));
  EXPECT_EQ(panel->labels()[0]->string(), "Company");
  EXPECT_EQ(panel->companyLabel()->string(), settings::kAboutCompany);
  EXPECT_EQ(panel->shareAndroidButton()->position().y, 60);
  // Colours are read from single letters, since that is where the label's colour has to arrive to
  // be seen.
  EXPECT_EQ(panel->labels()[0]->letter(0)->color(), AboutPanel::kHeadingColour);
  EXPECT_EQ(panel->companyLabel()->letter(0)->color(), AboutPanel::kValueColour);
}

TEST_F(Panels, TheAboutLinksOpenTheirPagesAndTheIosLinkNothing) {
  auto* panel = add<AboutPanel>();
  tap(panel->iosLabel());
  EXPECT_THAT(urls, IsEmpty());
  frame();
  EXPECT_EQ(played("sounds/click.mp3"), 1u);
  tap(panel->androidLabel());
  // A touch that begins on the company's name and ends elsewhere still opens the web site.
  down(centre(panel->companyLabel()));
  // The company link acts when the touch begins, so lifting the finger in the corner doesn't
  // cancel it.
  up({1, 1});
  tap(panel->fanpageLabel());
  // ElementsAre also fixes the order, which is that of the taps, and proves that the iOS link
  // added nothing.
  EXPECT_THAT(urls, ElementsAre(std::string("market://details?id=") + settings::kStoreIdAndroid + "&reviewId=0",
                                settings::kAboutWebsiteUrl, settings::kAboutFanpageUrl));
}

TEST_F(Panels, TheShareButtonsStandJustRightOfTheLinkTextsAndOnlyTheTextsOpenPages) {
  auto* panel = add<AboutPanel>();
  for (engine::Label* link : {panel->iosLabel(), panel->androidLabel()}) {
    const engine::Rect drawn = link->boundingBox();
    // The label's position is the middle of its text, so half the text width leads to the right
    // edge. A text 200 wide at x = 300 ends at 400, and its share button stands at 410.
    const float textRight = link->position().x + link->textWidth() / 2;
    // The case below needs a box wider than its text; without that margin there would be nothing
    // to tap beside the text.
    ASSERT_LT(link->textWidth(), drawn.size.width);
    auto* share = link == panel->iosLabel() ? panel->shareIosButton() : panel->shareAndroidButton();
    EXPECT_FLOAT_EQ(share->position().x, textRight + 10);
  }
  // Inside the link's box but left of its text: nothing opens.
  const engine::Label* android = panel->androidLabel();
  tap(Vec2{android->position().x - android->textWidth() / 2 - 20, android->position().y});
  EXPECT_THAT(urls, IsEmpty());
}

TEST_F(Panels, APanelSwallowsEveryTouchBeneathIt) {
  add<AboutPanel>();
  int heard = 0;
  auto below = engine::TouchListener::create();
  // The comma expression counts the touch and then returns true to claim it, so one touch getting
  // through the panel would show in the count.
  below->onBegan = [&](engine::Touch&) { return ++heard, true; };
  engine::Director::instance().events().addListener(below, 1);
  // A point in the corner, away from the panel's texts and buttons, is still covered because add()
  // makes the panel as large as the visible area.
  tap(Vec2{3, 3});
  EXPECT_EQ(heard, 0);
}

}  // namespace
