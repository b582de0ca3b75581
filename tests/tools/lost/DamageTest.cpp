// Save files damaged between two runs: each gives a line in the log and a game that starts, reaches the activity
// menu and can be played; a damaged file is kept aside for a developer, and the next save works.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <fstream>
#include <random>

#include "GameRun.h"
#include "lost/SavedState.h"

namespace fs = std::filesystem;
using fs::path;
using testing::HasSubstr;

namespace {

void writeBytes(const path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& c : bytes) c = char(random());
  return bytes;
}

// A settings file with a child's progress in it, large enough that cutting it loses rows.
void writeProgress(const path& data) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &db), SQLITE_OK);
  std::string sql = "BEGIN; CREATE TABLE settings(key TEXT PRIMARY KEY, value);";
  for (int i = 0; i < 400; ++i) sql += "INSERT INTO settings VALUES('GUIDE_MODE_" + std::to_string(i) + "', 1);";
  sql += "INSERT INTO settings VALUES('APPLE_NUMBER_STICKER', 1); INSERT INTO settings VALUES('APPLE_STICKER_0', 12);";
  EXPECT_EQ(sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

struct Damage {
  const char* name;
  void (*damage)(const path& data);
  const char* logLine;     // what the log must say
  bool settingsSaved;      // whether this run's settings reach the disk
  bool onTheFarm = false;  // the file is read only on the farm, which is then the game played
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const Damage kDamages[] = {
    {"garbled_settings", [](const path& d) { writeBytes(d / "settings.db", noise(8192, 1)); }, "is damaged", true},
    {"settings_of_text", [](const path& d) { writeBytes(d / "settings.db", "GMSoundOn=1\n"); }, "is damaged", true},
    {"truncated_settings",
     [](const path& d) {
       writeProgress(d);
       fs::resize_file(d / "settings.db", fs::file_size(d / "settings.db") / 2);
     },
     "is damaged", true},
    {"settings_header_only",
     [](const path& d) {
       writeProgress(d);
       fs::resize_file(d / "settings.db", 100);
     },
     "is damaged", true},
    {"settings_is_a_folder", [](const path& d) { fs::create_directories(d / "settings.db" / "inside"); },
     "kept in memory", false},
    {"garbled_journal",
     [](const path& d) {
       writeProgress(d);
       writeBytes(d / "settings.db-journal", noise(4096, 2));
     },
     "", true},
    {"garbled_saved_manifest", [](const path& d) { writeBytes(d / "Orbelu" / "project.manifest", noise(300, 3)); },
     "saved manifest", true},
    {"saved_manifest_of_wrong_types",
     [](const path& d) {
       writeBytes(d / "Orbelu" / "project.manifest", R"({"version": ["9"], "manifestUrl": 7, "assets": "all"})");
     },
     "saved manifest", true},
    {"garbled_farm", [](const path& d) { writeBytes(d / "data.sql", noise(20480, 4)); }, "is damaged", true, true},
    {"farm_file_is_a_folder", [](const path& d) { fs::create_directories(d / "data.sql" / "inside"); },
     "farm: cannot use", true, true},
    {"extras_folder_is_a_file", [](const path& d) { writeBytes(d / "Orbelu", "not a folder"); },
     "cannot make the folder", true},
};

struct DamagedFiles : testing::TestWithParam<Damage> {};

TEST_P(DamagedFiles, GiveALogLineAndAPlayableGame) {
  if (!gamerun::baked()) GTEST_SKIP() << "not baked yet";
  const Damage& c = GetParam();
  const path data = gamerun::freshFolder(std::string("damage-") + c.name);
  c.damage(data);
  {
    gamerun::GameRun game(data);
    game.reachActivityMenu();
    if (c.onTheFarm)
      game.openTheFarm();
    else
      game.playThePhone();
    EXPECT_EQ(game.finish(), 0);
    if (*c.logLine) {
      EXPECT_THAT(game.log(), HasSubstr(c.logLine));
    }
  }
  auto saved = lost::readSettings(data.string());
  if (c.settingsSaved) {
    EXPECT_TRUE(saved.ok) << saved.problem;
    EXPECT_EQ(saved.settings.count("GMSoundOn"), 1u) << "the first start's settings reached the new file";
  }
  // A second start on what the first one left.
  gamerun::GameRun again(data, "again.log");
  again.reachActivityMenu();
  EXPECT_EQ(again.finish(), 0);
  EXPECT_THAT(again.log(), testing::Not(HasSubstr("is damaged"))) << "the damage was dealt with once";
  fs::remove_all(data.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFiles, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
