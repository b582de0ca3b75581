/*
 * Tests the grid of more-games icons against list files written for each case. The fixture puts an
 * empty scene on the stage and the extra pictures into the data folder; a test then writes a list,
 * builds a panel from it and inspects the buttons among the panel's children. Lists have to be
 * written before the panel is built. The cases cover positions, random choice, damaged lists,
 * badges, icon paths and the touch that leads to the parental gate.
 */
#include <gmock/gmock.h>

#include <set>

#include "HomeFixture.h"
#include "home/MoreGamePanel.h"

using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// An empty url makes list() draw an icon and name it after the index; a given url goes into the
// file as it is and no picture is written for it.
struct Game {
  int index;
  std::string url = "", status = "";
};

struct MoreGames : HomeFixture {
  engine::Scene* stage = nullptr;
  void SetUp() override {
    HomeFixture::SetUp();
    show(engine::Scene::create());
    stage = engine::Director::instance().runningScene();
    testart::writePicture(data / "Orbelu/more.png", {100, 100});
    testart::writePicture(data / "Orbelu/new.png", {40, 40});
    testart::writePicture(data / "Orbelu/hot.png", {40, 40});
  }
  // A list file of these games (and extra raw entries), each with an icon of its own.
  void list(const std::vector<Game>& games, const std::string& extra = "") {
    std::string body;
    for (const auto& g : games) {
      const std::string n = std::to_string(g.index);
      const std::string url = g.url.empty() ? "icon" + n + ".png" : g.url;
      if (g.url.empty()) testart::writePicture(data / "Orbelu" / url, {100, 100});
      // The store ids are derived from the index so that a test can tell them apart: game 3 gets
      // "org.example.game3" and "300".
      body += "<key>" + n + "</key><dict><key>URL</key><string>" + url + "</string><key>NAME</key><string>Game " + n +
              "</string><key>LINK_ANDROID</key><string>org.example.game" + n + "</string><key>LINK_IOS</key><string>" +
              n + "00</string><key>STATUS</key><string>" + g.status + "</string></dict>";
    }
    testart::writeText(data / "Orbelu/moreGame.plist",
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + extra + "</dict></plist>");
  }
  // The stage keeps the panel alive after the local pointer is gone, so the raw pointer is good
  // while the panel stays on the stage. Calling this again adds a further panel beside the earlier
  // ones.
  MoreGamePanel* panel() {
    auto p = MoreGamePanel::create();
    stage->addChild(p);
    frame();
    return p.get();
  }
  // Takes direct children that are buttons, in child order, so the index in the result is the
  // slot's place in the grid.
  static std::vector<engine::Button*> slots(MoreGamePanel* p) {
    std::vector<engine::Button*> found;
    for (auto& child : p->children())
      if (auto* b = dynamic_cast<engine::Button*>(child.get())) found.push_back(b);
    return found;
  }
  // A game's slot is tagged with its index in the list; the slot for more games carries 9999.
  static std::vector<int> tags(MoreGamePanel* p) {
    std::vector<int> t;
    for (auto* b : slots(p)) t.push_back(b->tag());
    return t;
  }
};

// Slots stand 130 apart, five to a row, with rows going down. Slot 4 is at x = 4 x 130 = 520; slot
// 6 is in the second row, second column, at (130, -130). The more slot takes the next free place,
// number 7, at (260, -130).
TEST_F(MoreGames, SevenGamesFillARowAndAHalfAndTheMoreSlotFollows) {
  std::vector<Game> games;
  for (int i = 0; i < 7; ++i) games.push_back({i});
  list(games);
  auto* p = panel();
  EXPECT_EQ(p->contentSize(), (engine::Size{620, 390}));
  EXPECT_THAT(tags(p), ElementsAre(0, 1, 2, 3, 4, 5, 6, 9999));
  auto s = slots(p);
  EXPECT_EQ(s[4]->position(), Vec2(520, 0));
  EXPECT_EQ(s[6]->position(), Vec2(130, -130));
  EXPECT_EQ(s[7]->position(), Vec2(260, -130));
  EXPECT_EQ(s[7]->scale(), 1.1f);
  // Building the panel also saves each game's icon path and store ids under keys that end in its
  // index.
  EXPECT_EQ(engine::KeyValueStore::instance().getString("icon3"), "Orbelu/icon3.png");
  EXPECT_EQ(engine::KeyValueStore::instance().getString("idAnd3"), "org.example.game3");
  EXPECT_EQ(engine::KeyValueStore::instance().getString("idIOS3"), "300");
}

TEST_F(MoreGames, FifteenOfManyAreChosenAtRandomAndShownInListOrder) {
  std::vector<Game> games;
  for (int i = 0; i < 20; ++i) games.push_back({i});
  list(games);
  std::set<std::vector<int>> seen;
  for (int round = 0; round < 4; ++round) {
    // The time is the same in each round and only the second argument changes, so that is what has
    // to make the selections differ.
    engine::Clock::instance().useVirtual(1768478400, uint32_t(round + 1));
    auto t = tags(panel());
    EXPECT_EQ(t.size(), 15u);
    // Sorted tags show that the chosen games keep the order of the list. With all 15 places taken,
    // no more slot (9999) is added.
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
    EXPECT_EQ(std::count(t.begin(), t.end(), 9999), 0);
    seen.insert(t);
  }
  // Two rounds may pick the same games by chance, so two different selections among the four are
  // enough.
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(MoreGames, GapsInTheIndexesAndEntriesOfTheWrongTypeAreSkipped) {
  // A value saved earlier shows whether an absent index touches the store: index 2 has no entry,
  // so its old path must survive.
  engine::KeyValueStore::instance().setString("icon2", "Orbelu/earlier.png");
  list({{0}, {3}}, "<key>1</key><string>not a game</string>");
  // Three entries, so indexes 0 to 2 are tried: 0 is read, 1 is no game, 2 is absent; 3 is never reached.
  EXPECT_THAT(tags(panel()), ElementsAre(0, 9999));
  EXPECT_EQ(engine::KeyValueStore::instance().getString("icon2"), "Orbelu/earlier.png");
}

TEST_F(MoreGames, OnlyUpperCaseStatusesGetABadge) {
  list({{0, "", "NEW"}, {1, "", "HOT"}, {2, "", "new"}});
  auto s = slots(panel());
  auto badge = [](engine::Button* b) {
    // A badge is recognised as the first child whose picture comes from the extras folder; rfind
    // with position 0 tests for a prefix. An empty string means there is no badge.
    for (auto& child : b->children())
      if (child->source().rfind("Orbelu/", 0) == 0) return child->source();
    return std::string();
  };
  EXPECT_EQ(badge(s[0]), "Orbelu/new.png");
  EXPECT_EQ(badge(s[1]), "Orbelu/hot.png");
  EXPECT_EQ(badge(s[2]), "");
  // Near the icon's top-right corner: 100 - 0.25 x 40.
  for (auto& child : s[0]->children())
    if (child->source() == "Orbelu/new.png") {
      EXPECT_EQ(child->position(), Vec2(90, 90));
    }
}

TEST_F(MoreGames, AnIconOutsideTheExtrasFolderCountsAsMissing) {
  // This picture really exists, so a zero size below comes from where it lies and not from a
  // failed lookup of an absent file.
  testart::writePicture(root / "secret.png", {100, 100});
  list({{0, (root / "secret.png").string()}, {1, "../../res/play_button.png"}, {2}});
  auto s = slots(panel());
  // Three games and the more slot: a refused icon keeps its slot, with an empty size, and does not
  // shift the games after it.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0]->contentSize(), (engine::Size{0, 0}));
  EXPECT_EQ(s[1]->contentSize(), (engine::Size{0, 0}));
  EXPECT_EQ(s[2]->contentSize(), (engine::Size{100, 100}));
  EXPECT_THAT(missing, IsEmpty());  // extras that are not there are no missing assets
}

TEST_F(MoreGames, AnIconActsOnFirstContactWithItsStoreAction) {
  list({{0}, {1}});
  auto s = slots(panel());
  // The action is chosen when the finger goes down; lifting it adds no second event. The panel
  // only records what is to follow the gate.
  down(centre(s[1]));
  EXPECT_THAT(events, ElementsAre("MoreGameClick"));
  EXPECT_EQ(GameManager::getInstance()->getActionAfterParentGate(), OPEN_APP_ON_STORE);
  up(centre(s[1]));
  EXPECT_THAT(events, ElementsAre("MoreGameClick"));
  EXPECT_THAT(urls, IsEmpty());  // nothing opens before the parental gate
}

TEST_F(MoreGames, ExtrasShippedWithTheResourcesAreFoundThroughARelativeSearchPath) {
  // With the copy in the data folder gone, the picture can come only from the resources. No list
  // is written here, so slot 0 is the more slot and its size is that of more.png.
  std::filesystem::remove(data / "Orbelu/more.png");
  testart::writePicture(res / "Orbelu/more.png", {100, 100});
  const auto before = std::filesystem::current_path();
  // The relative path "res/" resolves against the working directory, which belongs to the whole
  // process. It is put back before the checks so that later tests don't inherit it.
  std::filesystem::current_path(root);
  engine::Files::instance().setSearchPaths({"res/"});
  auto size = slots(panel())[0]->contentSize();
  std::filesystem::current_path(before);
  EXPECT_EQ(size, (engine::Size{100, 100}));
  EXPECT_THAT(missing, IsEmpty());
}

TEST_F(MoreGames, NoListShowsTheMoreSlotAlone) {
  EXPECT_THAT(tags(panel()), ElementsAre(9999));
  // This builds a second panel; without games the more slot takes the first place of the grid.
  EXPECT_EQ(slots(panel())[0]->position(), Vec2(0, 0));
}

}  // namespace
