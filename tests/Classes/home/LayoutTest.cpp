/*
 * Checks where the title screen and the activity menu place their nodes on several screen sizes.
 * Each row of a table holds a screen and the coordinates and scales expected on it, and the
 * parameterised tests run once per row. A test sets the screen before it builds the scene, because
 * the layout is computed from the size and dpi in force at that time. Where something moves into
 * place, the test waits 0.6 seconds before comparing.
 */
#include <gmock/gmock.h>

#include "HomeFixture.h"
#include "common/Lib.h"
#include "home/HomeScene.h"
#include "home/MoreGamePanel.h"
#include "home/SelectModeScene.h"

using engine::Vec2;

namespace {

// The layout on four screens, worked out by hand from the metrics: the three reference devices and the
// 1080 x 1920 phone at 480 dpi.
struct Screen {
  // The table fills these fields by position, so a field added here needs its value at the same
  // place in every row.
  float w, h;
  int dpi;
  float spriteScale;
  Vec2 setting;      // the settings button (its top centre)
  float firstEntry;  // the language entry's top once the drop-down is open
  float step;        // between the entries
  float panelScale;
  Vec2 panel;  // the more-games grid's origin
  float bannerY, bannerScale, playY;
  int tile;           // the side of a menu tile
  float evenX, oddX;  // the tiles' final centres
  float rowY[4];      // the rows' centres, bottom up
  float homeScale;
  Vec2 home;  // the home button's top-left corner
};

// spriteScale is the smaller of w / 750 and h / 1334: at 1080 x 2340 that is min(1.44, 1.754) =
// 1.44. The grid is 620 wide before scaling and centred, so its x is (w - 620 x panelScale) / 2:
// at 1080 and 1.8 this gives (1080 - 1116) / 2 = -18, a grid that overhangs both edges.
const Screen kScreens[] = {
    {750,
     1334,
     320,
     1.0f,
     {680, 1314},
     1202,
     112,
     1.0f,
     {65, 400},
     410,
     1.2f,
     750,  //
     258,
     226,
     514,
     {260, 528, 796, 1064},
     1.0f,
     {20, 1314}},
    {1080,
     2340,
     440,
     1.44f,
     {985, 2314},
     2161,
     153,
     1.65f,
     {28.5f, 656.5f},
     669.5f,
     1.65f,
     1287,  //
     400,
     314,
     753,
     {544, 957, 1370, 1783},
     1.65f,
     {26, 2314}},
    {1536,
     2048,
     264,
     2048 / 1334.f,
     {1424, 2016},
     1837,
     179,
     1.92f,
     {172.8f, 764.8f},
     780.8f,
     1.92f,
     1324.8f,  //
     392,
     540,
     980,
     {404, 812, 1220, 1628},
     1.92f,
     {32, 2016}},
    {1080,
     1920,
     480,
     1920 / 1334.f,
     {975, 1890},
     1722,
     168,
     1.8f,
     {-18, 717},
     732,
     1.8f,
     1242,  //
     367,
     327,
     738,
     {379, 761, 1143, 1525},
     1.8f,
     {30, 1890}},
};

class Layout : public HomeFixture, public testing::WithParamInterface<Screen> {};

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST_P(Layout, TitleScreen) {
  const Screen& s = GetParam();
  setScreen(s.w, s.h, s.dpi);
  show(HomeScene::createScene());
  auto* home = layer<HomeScene>();
  ASSERT_TRUE(home);
  EXPECT_NEAR(Lib::scale_of_sprite, s.spriteScale, 1e-4f);
  expectNear(home->settingButton()->position(), s.setting);

  home->showSetting();
  wait(0.6);
  // The sound entry depends on the saved setting: one of the two pictures takes the second place
  // in the list, and the other stays at the settings button.
  const bool soundOn = GameManager::getInstance()->getSoundOn();
  EXPECT_NEAR(home->entry("bt_language.png")->position().y, s.firstEntry, 0.01f);
  EXPECT_NEAR(home->entry(soundOn ? "bt_volume.png" : "bt_mute.png")->position().y, s.firstEntry - s.step, 0.01f);
  EXPECT_NEAR(home->entry("bt_share.png")->position().y, s.firstEntry - 2 * s.step, 0.01f);
  EXPECT_NEAR(home->entry("bt_info.png")->position().y, s.firstEntry - 3 * s.step, 0.01f);
  EXPECT_NEAR(home->entry("bt_info.png")->position().x, s.setting.x, 0.01f);
  expectNear(home->entry(soundOn ? "bt_mute.png" : "bt_volume.png")->position(), s.setting);  // parked

  MoreGamePanel* panel = nullptr;
  for (auto& child : home->children())
    if (auto* p = dynamic_cast<MoreGamePanel*>(child.get())) panel = p;
  ASSERT_TRUE(panel);
  EXPECT_NEAR(panel->scale(), s.panelScale, 1e-5f);
  expectNear(panel->position(), s.panel);

  auto banners = made(home, "background/MG_frame1.png");
  ASSERT_FALSE(banners.empty());
  EXPECT_NEAR(banners[0]->position().y, s.bannerY, 0.01f);
  EXPECT_NEAR(banners[0]->scale(), s.bannerScale, 1e-5f);
  expectNear(home->playButton()->position(), {s.w / 2, s.playY});
}

TEST_P(Layout, ActivityMenu) {
  const Screen& s = GetParam();
  setScreen(s.w, s.h, s.dpi);
  show(SelectModeScene::createScene());
  auto* menu = layer<SelectModeScene>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->tileSize(), s.tile);
  // Read before any waiting, while the tiles are still outside the screen; after the wait they
  // stand at their final centres.
  EXPECT_LT(menu->tile(0)->position().x, 0);    // flying in from the left
  EXPECT_GT(menu->tile(1)->position().x, s.w);  // and from the right
  wait(0.6);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Even tiles form the left column and odd ones the right, two to a row from the bottom: tile 5
    // is expected at oddX and rowY[2].
    expectNear(menu->tile(i)->position(), {i % 2 ? s.oddX : s.evenX, s.rowY[i / 2]});
  }
  auto homes = made(menu, "home3.png");
  ASSERT_FALSE(homes.empty());
  // The picture may be the button itself or a child of it, so the direct child of the menu is the
  // node that gets measured.
  auto* homeButton = homes[0]->parent() == menu ? homes[0] : homes[0]->parent();
  EXPECT_NEAR(homeButton->scale(), s.homeScale, 1e-5f);
  expectNear(homeButton->position(), s.home);
}

// Test names may hold only letters, digits and underscores, hence the casts to int. They must also
// be unique, and the dpi is not part of them, so two rows of the same size would clash.
INSTANTIATE_TEST_SUITE_P(Screens, Layout, testing::ValuesIn(kScreens), [](const auto& info) {
  return std::to_string(int(info.param.w)) + "x" + std::to_string(int(info.param.h));
});

}  // namespace
