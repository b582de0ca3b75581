/*
 * Plays the game through the playtest driver, finding nodes by their picture names and tapping
 * them as a player would. One run goes from the title screen through the about panel, the language
 * panel and the parental gate to the menu and out by the back key; a second launch on the same
 * data folder then checks that the language was kept. Both runs also collect the missing files
 * that the game reported. The suite runs once on generated pictures and once on the baked art.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "TestArt.h"
#include "home/HomeScene.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

using playtest::Json;
using playtest::Playtest;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

// The whole game, from the launch to the end of the menu, on the test art or on the baked art once it is there.
class Playthrough : public testing::TestWithParam<bool> {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("playthrough-" + std::to_string(::getpid()));
  fs::path data = root / "data";
  std::string resources;

  void SetUp() override {
    // Clears what an earlier run with the same process id may have left, so the game starts
    // without saved data.
    fs::remove_all(root);
    fs::create_directories(data);
    if (GetParam()) {
      resources = NUMBER_RESOURCES;
      // Skipping here returns from SetUp at once and the test body is not run; TearDown still
      // removes the folder.
      if (!fs::exists(resources + "plistFile/uigame.plist")) GTEST_SKIP() << "the title screen's art is not baked yet";
    } else {
      // File names are appended to this string directly, so it has to end in a slash.
      resources = (root / "res").string() + "/";
      testart::write(resources);
      testart::writeSound(fs::path(resources) / "sounds/click.mp3");
    }
    // One game in the updater's folder, so that the grid has an icon that leads to the gate.
    testart::writePicture(data / "Orbelu/icon0.png", {100, 100});
    testart::writeText(data / "Orbelu/moreGame.plist",
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>0</key><dict><key>URL</key>"
                       "<string>icon0.png</string><key>NAME</key><string>Shapes</string><key>LINK_ANDROID</key>"
                       "<string>org.example.shapes</string></dict></dict></plist>");
  }
  void TearDown() override { fs::remove_all(root); }

  // Both launches in the test get the same data folder from here, which is what lets the second
  // one find the saved language.
  engine::LaunchOptions options() const {
    auto o = Playtest::options();
    o.data = data.string();
    o.resources = resources;
    return o;
  }
  static void tap(Playtest& game, const engine::Rect& box) {
    // Taps the middle of the box: an origin of (100, 200) and a size of 60 x 40 give (130, 220).
    game.tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
  }
  // Returns false without tapping when no node shows the picture, so ASSERT_TRUE around it stops
  // the run at the first step that can't be taken.
  static bool tapOn(Playtest& game, const std::string& source) {
    auto node = game.find(source);
    if (!node.found) return false;
    tap(game, node.box);
    return true;
  }
  // Looks the layer up afresh on each call, because the scene can change between steps. Returns
  // null when no scene is running or the running one has no HomeScene among its children.
  static HomeScene* home() {
    auto* scene = engine::Director::instance().runningScene();
    for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
      if (auto* h = dynamic_cast<HomeScene*>(child.get())) return h;
    return nullptr;
  }
  // The missing files this part of the game asked for: all of them on the baked art, ours on the test art.
  std::vector<std::string> missing(const Playtest& game) const {
    std::vector<std::string> names;
    for (const auto& e : game.events()) {
      if (!e.contains("missing")) continue;
      const std::string name = e["missing"];
      // Generated art covers just the names listed in testart, so other absent files are ignored
      // there. On the baked art each reported name counts.
      if (GetParam() || testart::files().count(name) || testart::frames().count(name)) names.push_back(name);
    }
    return names;
  }
  static bool has(const Playtest& game, const Json& event) {
    // Compares whole events: one that has further fields besides those given does not match.
    return std::find(game.events().begin(), game.events().end(), event) != game.events().end();
  }
};

TEST_P(Playthrough, TitlePanelsGateMenuAndTheDoubleBack) {
  {
    // The inner block ends the first game before the second is launched, so the two don't overlap.
    Playtest game(options());
    ASSERT_TRUE(game.ready()) << game.failure();
    ASSERT_TRUE(game.waitUntil([&] { return game.scene() == "HomeScene"; }, 5));
    game.wait(1);

    // About, then closed.
    ASSERT_TRUE(tapOn(game, "bt_setting.png"));
    // The drop-down and the panels need time to move into place; a tap is sent to where the node
    // is at that moment.
    game.wait(0.6);
    ASSERT_TRUE(tapOn(game, "bt_info.png"));
    game.wait(0.6);
    ASSERT_TRUE(game.find("info_title.png").found);
    ASSERT_TRUE(tapOn(game, "close_bt.png"));
    game.wait(0.6);
    EXPECT_FALSE(game.find("info_title.png").found);

    // The language: French.
    ASSERT_TRUE(tapOn(game, "bt_setting.png"));
    game.wait(0.6);
    ASSERT_TRUE(tapOn(game, "bt_language.png"));
    game.wait(0.6);
    ASSERT_TRUE(tapOn(game, "fr2.png"));
    EXPECT_TRUE(game.find("languageFr.png").found);
    ASSERT_TRUE(tapOn(game, "close_bt.png"));
    game.wait(0.6);

    // The gate: a wrong answer opens nothing, the right one the game's store page.
    ASSERT_TRUE(tapOn(game, "Orbelu/icon0.png"));
    game.wait(0.6);
    ParentGate* gate = home() ? home()->gate() : nullptr;
    ASSERT_TRUE(gate);
    // Option values are a fifth of the number shown. With options 3, 7, 2, 9 and the answer 35,
    // the buttons show 15, 35, 10 and 45: wrong stays 0, and right would stop at 1.
    int wrong = 0, right = 0;
    while (5 * gate->optionValues()[size_t(wrong)] == gate->answer()) ++wrong;
    tap(game, gate->answerButton(wrong)->worldBoundingBox());
    EXPECT_FALSE(has(game, Json{{"url", "market://details?id=org.example.shapes&reviewId=0"}}));
    // A wrong answer leaves the same gate open but asks a new question. The pointer is still good
    // for that reason, and the right index is searched for only now.
    ASSERT_EQ(home()->gate(), gate);
    while (5 * gate->optionValues()[size_t(right)] != gate->answer()) ++right;
    tap(game, gate->answerButton(right)->worldBoundingBox());
    EXPECT_TRUE(has(game, Json{{"url", "market://details?id=org.example.shapes&reviewId=0"}}));
    // After the right answer the title screen lets go of the gate, so the pointer must not be used
    // from here on.
    EXPECT_FALSE(home()->gate());

    // The menu, and out of the app by the back key twice.
    ASSERT_TRUE(tapOn(game, "play_button.png"));
    ASSERT_TRUE(game.waitUntil([&] { return game.scene() == "SelectModeScene"; }, 2));
    game.wait(1);
    EXPECT_TRUE(has(game, Json{{"screen", "HomeScreen"}, {"class", "HomeScreen"}}));
    // No waiting between the two presses: the second has to come within a third of a second to end
    // the game.
    game.back();
    EXPECT_FALSE(game.ended());
    game.back();
    EXPECT_TRUE(has(game, Json{{"quit", true}}));
    EXPECT_THAT(missing(game), IsEmpty());
  }

  // The language outlives the app.
  Playtest again(options());
  ASSERT_TRUE(again.ready()) << again.failure();
  ASSERT_TRUE(again.waitUntil([&] { return again.scene() == "HomeScene"; }, 5));
  // Read from the store as soon as the title screen is up, before a panel is opened that could
  // write the language again.
  EXPECT_EQ(engine::KeyValueStore::instance().getString("GMLanguage"), "Fr");
  again.wait(1);
  ASSERT_TRUE(tapOn(again, "bt_setting.png"));
  again.wait(0.6);
  ASSERT_TRUE(tapOn(again, "bt_language.png"));
  again.wait(0.6);
  EXPECT_TRUE(again.find("languageFr.png").found);
  EXPECT_THAT(missing(again), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Art, Playthrough, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Baked" : "TestArt"; });

}  // namespace
