/*
 * Pins down the game's shared tables and small helpers: names and scales, string splitting, random
 * values, searches, the choice of font, the click sound and shuffling. The helpers are called
 * directly, and only the click test needs files on disk. Lib's settings are static and outlive a
 * test, so a value left changed is seen by the tests that run later in the same process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "audio/AudioPlayer.h"
#include "common/GameConstants.h"
#include "common/GameTables.h"
#include "common/GameUtils.h"
#include "common/Lib.h"
#include "common/VectorUtils.h"
#include "core/Files.h"
#include "storage/KeyValueStore.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
namespace fs = std::filesystem;

TEST(Tables, PicturesThemesAndChickenTablesHaveTheirSizesAndOddEntries) {
  // Asserted, not just expected, because the lines below index up to 29.
  ASSERT_EQ(itemNames.size(), 30u);
  EXPECT_EQ(itemNames[0], "APPLE");
  EXPECT_EQ(itemNames[26], "SCRARECROW");
  EXPECT_EQ(itemNames[29], "HORSE");
  EXPECT_EQ(themeNames.size(), 10u);
  // A set drops duplicates, so a size of 30 proves that the names are all different.
  EXPECT_EQ(std::set<std::string>(itemNames.begin(), itemNames.end()).size(), 30u);

  const std::vector<const std::vector<std::string>*> names = {&roosterSkins,
                                                              &henSkins,
                                                              &roosterIdleAnimations,
                                                              &henIdleAnimations,
                                                              &roosterEatingAnimations,
                                                              &henEatingAnimations,
                                                              &roosterRunAnimations,
                                                              &henRunAnimations,
                                                              &roosterHungryAnimations,
                                                              &henHungryAnimations,
                                                              &roosterHappyAnimations,
                                                              &henHappyAnimations};
  // One entry per level, 0 to 10. The tables are read side by side with the same index, so they
  // must agree in length.
  for (auto* table : names) EXPECT_EQ(table->size(), 11u);
  EXPECT_EQ(roosterScales.size(), 11u);
  EXPECT_EQ(henScales.size(), 11u);

  // The hen's animations differ from the rooster's exactly at these levels.
  auto differences = [](const std::vector<std::string>& hen, const std::vector<std::string>& rooster) {
    // Pairs of the level and the hen's name where the two tables disagree. The loop runs over the
    // hen's length and relies on the rooster's table being as long.
    std::vector<std::pair<int, std::string>> out;
    for (size_t i = 0; i < hen.size(); ++i)
      if (hen[i] != rooster[i]) out.push_back({int(i), hen[i]});
    return out;
  };
  using P = std::pair<int, std::string>;
  // Names are compared exactly, upper and lower case and spaces included, so the odd spellings in
  // the tables are part of what is fixed here.
  EXPECT_THAT(differences(henIdleAnimations, roosterIdleAnimations), ElementsAre(P{0, "idle LV0"}, P{1, "idle LV1"}));
  EXPECT_THAT(differences(henEatingAnimations, roosterEatingAnimations), ElementsAre(P{1, "EATING1"}));
  EXPECT_THAT(differences(henHungryAnimations, roosterHungryAnimations), ElementsAre(P{1, "hungry LV1"}));
  EXPECT_TRUE(differences(henRunAnimations, roosterRunAnimations).empty());
  EXPECT_TRUE(differences(henHappyAnimations, roosterHappyAnimations).empty());
  EXPECT_EQ(roosterIdleAnimations[10], "IDLE LV10");
  EXPECT_EQ(roosterSkins[9], "GA TRONG 9");
  EXPECT_EQ(roosterScales[10], 1.4);
  EXPECT_EQ(henScales[7], 0.65);
}

// There is one more piece than there are matches, so ";;" gives three empty pieces and an empty
// text gives one.
TEST(Split, CutsAtEachDelimiterAndKeepsEmptyPieces) {
  struct Case {
    std::string text, delimiter;
    std::vector<std::string> pieces;
  };
  // In the last case "ab" is found at 1, which gives "x". The search resumes at 2, on the "b",
  // finds the next match at 4 and gives "by". The rest from 5 on is "bz".
  const std::vector<Case> cases = {
      {"", ";", {""}},
      {";;", ";", {"", "", ""}},
      {"a;b;", ";", {"a", "b", ""}},
      {"a;b", ";", {"a", "b"}},
      {"plain", ";", {"plain"}},
      // After a match the search goes on one character past its start, whatever the delimiter's length.
      {"xabyabz", "ab", {"x", "by", "bz"}},
  };
  for (const auto& c : cases)
    EXPECT_THAT(GameUtils::getInstance()->split(c.text, c.delimiter), ElementsAreArray(c.pieces)) << c.text;
}

TEST(Lib, RandomValueBetweenStaysInsideBothEnds) {
  // A fixed seed makes the draws repeatable. With 2000 draws over ten values, missing one of them
  // is practically impossible, so the set below shows that both ends can be drawn.
  std::srand(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(Lib::randomValueBetween(3, 3), 3);
    seen.insert(Lib::randomValueBetween(0, 9));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Lib::randomValueBetween(-2, -2), -2);
}

TEST(Lib, ArraySearchesCompareWholeValues) {
  EXPECT_FALSE(Lib::checkStringInArray({"abc"}, "ab"));
  EXPECT_TRUE(Lib::checkStringInArray({"x", "ab"}, "ab"));
  // An empty list contains nothing, not even the empty string.
  EXPECT_FALSE(Lib::checkStringInArray({}, ""));
  EXPECT_TRUE(Lib::checkInArray({4, 5, 6}, 6));
  EXPECT_FALSE(Lib::checkInArray({}, 0));
}

// The argument disagrees with the stored language in these cases and has no effect. The stored
// value must match as a whole: "jp" selects its own font, while "jpn" falls back to the English
// one.
TEST(Lib, FontFollowsTheStoredLanguageNotTheArgument) {
  EXPECT_EQ(Lib::setFontForLanguage("cn"), "fonts/font_en.fnt");
  Lib::string_language = "jp";
  EXPECT_EQ(Lib::setFontForLanguage("en"), "fonts/font_jp.fnt");
  Lib::string_language = "jpn";
  EXPECT_EQ(Lib::setFontForLanguage("jp"), "fonts/font_en.fnt");
  Lib::string_language = "de";
  EXPECT_EQ(Lib::setFontForLanguage(""), "fonts/font_en.fnt");
}

// Holds only while no test that ran earlier has changed these members. The click test, which does
// change one, comes later and puts it back.
TEST(Lib, GlobalsStartAtTheirLoadValues) {
  EXPECT_EQ(Lib::scale_of_sprite, 1.0f);
  EXPECT_EQ(Lib::ads_height, 100.0f);
  EXPECT_TRUE(Lib::enable_sound);
  EXPECT_EQ(Lib::count_of_chicken, 2);
  EXPECT_EQ(Lib::index_bg_tower, 1);
  EXPECT_FALSE(Lib::check_has_sticker);
}

TEST(Lib, TheClickShortcutIgnoresTheSoundSettingButNotEnableSound) {
  // The process id keeps test processes running side by side out of each other's folder. The sound
  // written there is passed with its length of 44, because the bytes include zeros, at which a
  // plain literal would be cut off.
  fs::path root = fs::temp_directory_path() / ("lib-" + std::to_string(::getpid()));
  fs::create_directories(root / "sounds");
  // Any decodable file will do: the player looks at the bytes, not the name.
  std::ofstream(root / "sounds" / "click.mp3", std::ios::binary)
      << std::string("RIFF$\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x22\x56\0\0\x44\xac\0\0\2\0\x10\0data\0\0\0\0", 44);
  engine::Files::instance().setSearchPaths({root.string() + "/"});
  engine::KeyValueStore::instance().open(root.string());
  // The stored setting is off while enable_sound is still on, so the first call must start the
  // sound. With enable_sound off the second must not, which leaves one entry.
  engine::KeyValueStore::instance().setBool("GMSoundOn", false);
  std::vector<std::string> started;
  engine::AudioPlayer::instance().setPlayObserver([&](const std::string& path, bool) { started.push_back(path); });

  Lib::playSoundClick();
  Lib::enable_sound = false;
  Lib::playSoundOne("sounds/click.mp3");
  EXPECT_THAT(started, ElementsAre("sounds/click.mp3"));
  Lib::enable_sound = true;
  // The observer holds a reference to the local list, so it has to be removed before the test
  // returns.
  engine::AudioPlayer::instance().setPlayObserver({});
  fs::remove_all(root);
}

TEST(VectorUtils, ShuffleKeepsTheElementsAndSwapsTwoAboutHalfTheTime) {
  std::vector<int> one = {5};
  utilsTarvik::vectorUtils::shuffle(one);
  EXPECT_THAT(one, ElementsAre(5));

  std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8};
  utilsTarvik::vectorUtils::shuffle(many);
  // Compared as multisets, because the order is random and only the elements and their number are
  // fixed.
  EXPECT_EQ(std::multiset<int>(many.begin(), many.end()), (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  int swapped = 0;
  for (int i = 0; i < 400; ++i) {
    std::vector<int> two = {1, 2};
    utilsTarvik::vectorUtils::shuffle(two);
    // Adds 1 for each swapped pair. A fair shuffle gives about 200 of 400, with a standard
    // deviation of 10.
    swapped += two[0] == 2;
  }
  // Far outside these bounds only if the generator were biased (about ten standard deviations).
  EXPECT_GT(swapped, 100);
  EXPECT_LT(swapped, 300);
}

TEST(VectorUtils, SelectRandomlyReachesEveryElementOfTheRange) {
  std::vector<int> values = {10, 20, 30};
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    auto it = utilsTarvik::vectorUtils::select_randomly(values.begin(), values.end());
    // Stops the test before an iterator at or past the end would be dereferenced.
    ASSERT_TRUE(it >= values.begin() && it < values.end());
    seen.insert(*it);
  }
  // With 300 draws over three values, each one turns up with near certainty.
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}
