/*
 * Checks PropertyList in both directions: plist text put into a temporary folder is found by name
 * through the Files search path and read into Values, and Values written to text are parsed again.
 * The fixture collects each name reported through the missing observer, so a good read must leave
 * that list empty and a bad one must add exactly one entry. The observer is global and points into
 * the fixture, so it is removed in TearDown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Files.h"
#include "core/Log.h"
#include "storage/PropertyList.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds one entry for each kind the reading test checks, with edge cases among them: an escaped
// ampersand, a self-closed string, an integer beyond 32 bits, data split over lines and an empty
// array.
const char* kSample = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>0</key>
  <dict>
    <key>URL</key><string>icon_0.png</string>
    <key>NAME</key><string>Fish &amp; Chips</string>
    <key>STATUS</key><string/>
  </dict>
  <key>isValid</key><true/>
  <key>off</key><false/>
  <key>count</key><integer>-42</integer>
  <key>huge</key><integer>9999999999</integer>
  <key>speed</key><real>1.5e2</real>
  <key>when</key><date>2019-03-29T00:00:00Z</date>
  <key>bytes</key><data>
    SGVs
    bG8=
  </data>
  <key>list</key><array><integer>1</integer><string>two</string><array/></array>
</dict>
</plist>
)";

struct PlistTest : testing::Test {
  fs::path dir = fs::temp_directory_path() / ("plist-" + std::to_string(::getpid()));
  std::vector<std::string> missing;

  void SetUp() override {
    fs::create_directories(dir);
    Files::instance().setSearchPaths({dir.string()});
    log::setMissingObserver([this](const std::string& name) { missing.push_back(name); });
  }
  void TearDown() override {
    // The observer captures this fixture, so it must be gone before the fixture is destroyed.
    log::setMissingObserver(nullptr);
    fs::remove_all(dir);
  }
  // Binary mode keeps the bytes exactly as given, without newline translation.
  void put(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
};

}  // namespace

TEST_F(PlistTest, ReadsEveryKindThroughTheSearchPaths) {
  put("moreGame.plist", kSample);
  auto root = PropertyList::readMap("moreGame.plist");
  EXPECT_TRUE(missing.empty());
  const Value& game = root["0"];
  EXPECT_EQ(game["URL"].asString(), "icon_0.png");
  EXPECT_EQ(game["NAME"].asString(), "Fish & Chips");
  // A self-closed string element is an empty string, not a null value.
  EXPECT_TRUE(game["STATUS"].isString());
  EXPECT_EQ(game["STATUS"].asString(), "");
  EXPECT_TRUE(root.at("isValid").isBool() && root.at("isValid").asBool());
  EXPECT_TRUE(root.at("off").isBool() && !root.at("off").asBool());
  EXPECT_TRUE(root.at("count").isInt());
  EXPECT_EQ(root.at("count").asInt(), -42);
  // 9999999999 is larger than an int can hold, so it is read as a double, which represents it
  // exactly.
  EXPECT_DOUBLE_EQ(root.at("huge").asDouble(), 9999999999.0);
  EXPECT_DOUBLE_EQ(root.at("speed").asDouble(), 150.0);
  EXPECT_EQ(root.at("when").asString(), "2019-03-29T00:00:00Z");
  // Data stays in its base64 form; only the whitespace between "SGVs" and "bG8=" is dropped.
  EXPECT_EQ(root.at("bytes").asString(), "SGVsbG8=");
  const auto& list = root.at("list").asVector();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].asInt(), 1);
  EXPECT_EQ(list[1].asString(), "two");
  EXPECT_TRUE(list[2].isVector());
}

TEST_F(PlistTest, AnUnreadableListIsLoggedOnceByNameAndReadsEmpty) {
  std::string sample = kSample;
  struct Case {
    const char* name;
    std::string text;  // nothing written when empty
  };
  // Each text fails at a different point, from a file that is not there to an integer with
  // trailing letters. The empty.plist case holds one space, because an empty text means that no
  // file is written.
  const Case cases[] = {
      {"absent.plist", ""},
      {"truncated.plist", sample.substr(0, sample.size() / 2)},
      {"garbled.plist", "\x01\x02 not xml at all <<<"},
      {"stranger.plist", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
      {"lonely-key.plist", "<plist><dict><key>a</key></dict></plist>"},
      {"bad-number.plist", "<plist><dict><key>a</key><integer>12abc</integer></dict></plist>"},
      {"binary.plist", std::string("bplist00\x01\x02", 10)},
      {"empty.plist", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    missing.clear();
    if (!c.text.empty()) put(c.name, c.text);
    // One bad element spoils the whole list: 12abc gives null, not 12 or a dictionary without that
    // key.
    EXPECT_TRUE(PropertyList::read(c.name).isNull());
    EXPECT_EQ(missing, std::vector<std::string>{c.name});
  }
  // A list whose root is no dictionary is an empty dictionary to a reader that wants one.
  missing.clear();
  put("array.plist", "<plist><array><integer>1</integer></array></plist>");
  EXPECT_TRUE(PropertyList::readMap("array.plist").empty());
  // The XML here is sound, yet readMap still reports the file because its root is an array.
  EXPECT_EQ(missing, std::vector<std::string>{"array.plist"});
}

TEST_F(PlistTest, WrittenListsReadBackTheSame) {
  ValueMap game{{"NAME", "<Tom & \"Jerry\">"}, {"LINK_ANDROID", "com.example.app"}, {"skip", Value()}};
  // Values that are easily lost in text: the smallest int, a third that needs 17 significant
  // digits, a double without a fraction, and empty containers.
  Value original(ValueMap{{"0", game},
                          {"isValid", true},
                          {"off", false},
                          {"min", -2147483647 - 1},
                          {"third", 1.0 / 3.0},
                          {"whole", 2.0},
                          {"list", ValueVector{1, "two", ValueVector{}, ValueMap{}}}});
  auto text = PropertyList::write(original);
  auto back = PropertyList::parse(text.data(), text.size(), "written");
  EXPECT_TRUE(missing.empty()) << text;
  // Comparing the second text with the first covers the whole tree at once. It cannot show what
  // the first write left out, so the null entry is checked separately below.
  EXPECT_EQ(PropertyList::write(back), text);
  EXPECT_EQ(back["0"]["NAME"].asString(), "<Tom & \"Jerry\">");
  EXPECT_FALSE(back["0"].asMap().count("skip"));
  EXPECT_EQ(back["min"].asInt(), -2147483647 - 1);
  // Exact equality on purpose: a writer that rounded to fewer digits would fail here.
  EXPECT_EQ(back["third"].asDouble(), 1.0 / 3.0);
  // The kind has to survive as well as the value, so 2.0 may not come back as an integer.
  EXPECT_TRUE(back["whole"].isDouble());
  EXPECT_TRUE(back["off"].isBool());
}
