/*
 * Runs the one KeyValueStore instance against a real SQLite file, settings.db, in a temporary
 * folder named after the process id. Tests write through the store, close and reopen it, then
 * compare what its getters return. The fixture's script and raw helpers bypass the store and use
 * SQLite directly, so the file itself can be prepared or inspected. Log output is caught in a
 * string, which lets tests count messages. Because the store outlives each test, it has to be
 * closed before its folder is deleted.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct StoreTest : testing::Test {
  fs::path dir = fs::temp_directory_path() / ("kvs-" + std::to_string(::getpid()));
  std::ostringstream logged;

  void SetUp() override {
    // Clears whatever an earlier run with the same process id left behind; remove_all treats a
    // folder that does not exist as nothing to do.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The sink writes into the fixture's own stream, so linesWith sees what is logged through
    // spdlog's default logger from here on.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  }
  void TearDown() override {
    KeyValueStore::instance().close();
    fs::remove_all(dir);
  }
  KeyValueStore& store() { return KeyValueStore::instance(); }
  std::string file() const { return (dir / "settings.db").string(); }

  // Runs SQL on a file directly, as a script would.
  static void script(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from script only, not from the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_exec allocates the message with SQLite's allocator, so it is released with
    // sqlite3_free, which accepts null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
  }
  // One value read back from the file as text with its SQLite type, "" when the key is absent.
  static std::string raw(const std::string& path, const std::string& key) {
    // Opened read-only so that looking at a value can neither create the file nor change it.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM settings WHERE key = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string out;
    // Only the first matching row is read. A stored true comes out as "integer:1", while the text
    // '1' would be "text:1".
    if (sqlite3_step(statement) == SQLITE_ROW)
      out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + ":" +
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
  }
  // Counts lines rather than occurrences: a line holding the word twice adds one.
  int linesWith(const std::string& word) const {
    std::istringstream in(logged.str());
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(word) != std::string::npos;
    return n;
  }
};

}  // namespace

TEST_F(StoreTest, ValuesOfEveryKindPersistAndMissingKeysGiveTheDefault) {
  ASSERT_TRUE(store().open(dir.string()));
  EXPECT_EQ(store().getInt("none"), 0);
  EXPECT_EQ(store().getInt("none", 5), 5);
  EXPECT_TRUE(store().getBool("none", true));
  EXPECT_EQ(store().getString("none", "En"), "En");

  store().setBool("GMSoundOn", true);
  store().setBool("off", false);
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
  store().setInt("stickers", -2147483647 - 1);
  store().setString("GMLanguage", "Fr");
  store().setString("quote", "it's \"x\"");
  store().setInt("gone", 3);
  store().remove("gone");
  store().setInt("twice", 1);
  store().setInt("twice", 2);

  store().close();
  ASSERT_TRUE(store().open(dir.string()));
  EXPECT_TRUE(store().getBool("GMSoundOn"));
  // The default is the opposite of the stored value, so a lost key would show up as true.
  EXPECT_FALSE(store().getBool("off", true));
  EXPECT_EQ(store().getInt("stickers"), -2147483647 - 1);
  EXPECT_EQ(store().getString("GMLanguage"), "Fr");
  EXPECT_EQ(store().getString("quote"), "it's \"x\"");
  EXPECT_FALSE(store().has("gone"));
  EXPECT_EQ(store().getInt("twice"), 2);
  // Booleans are plain integers in the file, for scripts.
  EXPECT_EQ(raw(file(), "GMSoundOn"), "integer:1");
  EXPECT_EQ(raw(file(), "off"), "integer:0");
}

TEST_F(StoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  // The fork comes before this test opens the store, since an SQLite connection must not be
  // carried into a child process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore::instance().open(dir.string());
    KeyValueStore::instance().setBool("1_GAME_PLAY_1", true);
    KeyValueStore::instance().setString("GMLanguage", "De");
    KeyValueStore::instance().setInt("stars", 7);
    ::raise(SIGKILL);
    // Reached only if the signal did not end the child; _exit keeps it from running on into the
    // rest of the test program, and the WIFSIGNALED check then fails.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  // The main file alone holds the values: no journal or log beside it is needed.
  auto alone = dir / "alone";
  fs::create_directories(alone);
  // Copied before the store opens the folder again, as opening could first merge a leftover
  // journal into the main file.
  fs::copy_file(file(), alone / "settings.db");
  EXPECT_EQ(raw((alone / "settings.db").string(), "stars"), "integer:7");

  ASSERT_TRUE(store().open(dir.string()));
  EXPECT_TRUE(store().getBool("1_GAME_PLAY_1"));
  EXPECT_EQ(store().getString("GMLanguage"), "De");
  EXPECT_EQ(store().getInt("stars"), 7);
}

TEST_F(StoreTest, ValuesAScriptWroteReadBackByTheGettersKind) {
  // A script may make the table without a primary key and write text where the game writes numbers.
  script(file(),
         "CREATE TABLE settings(key, value);"
         "INSERT INTO settings VALUES('textOne', '1'), ('textZero', '0'), ('word', 'true'), ('no', 'false'),"
         "('int', 1), ('zero', 0), ('half', '2.5'), ('real', 2.75), ('junk', 'abc'), ('null', NULL),"
         "('big', 99999999999), ('spaced', ' 12 ');");
  ASSERT_TRUE(store().open(dir.string()));
  // Each row lists what the three getters must return for one stored value. For '2.5' that is
  // true, 2 and the untouched text; 99999999999 is held at the largest int, 2147483647. A NULL row
  // gives all three defaults although its key exists.
  struct Case {
    const char* key;
    bool asBool;
    int asInt;
    const char* asString;
  };
  // Unreadable text gives the default (here true, 42 and "?").
  const Case cases[] = {
      {"textOne", true, 1, "1"},
      {"textZero", false, 0, "0"},
      {"word", true, 1, "true"},
      {"no", false, 0, "false"},
      {"int", true, 1, "1"},
      {"zero", false, 0, "0"},
      {"half", true, 2, "2.5"},
      {"real", true, 2, "2.75"},
      {"junk", true, 42, "abc"},
      {"null", true, 42, "?"},
      {"big", true, 2147483647, "99999999999"},
      {"spaced", true, 12, " 12 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Since true is also the default, the rows expecting false (textZero, no, zero) are the ones
    // proving that the value was really read.
    EXPECT_EQ(store().getBool(c.key, true), c.asBool);
    EXPECT_EQ(store().getInt(c.key, 42), c.asInt);
    EXPECT_EQ(store().getString(c.key, "?"), c.asString);
  }
  // A write replaces the script's row instead of adding a second one.
  store().setBool("textOne", false);
  store().close();
  ASSERT_TRUE(store().open(dir.string()));
  EXPECT_FALSE(store().getBool("textOne", true));
  // The script's table has no unique key, so a plain insert would leave the old '1' row in place,
  // and raw could return that one.
  EXPECT_EQ(raw(file(), "textOne"), "integer:0");
}

TEST_F(StoreTest, ADamagedFileIsMovedAsideOnceAndANewOneBegun) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"garbage", [](const std::string& path) { std::ofstream(path) << std::string(5000, 'x') << "garbage"; }},
      {"truncated header",
       [](const std::string& path) {
         script(path, "CREATE TABLE settings(key TEXT PRIMARY KEY, value); INSERT INTO settings VALUES('a', 1);");
         // SQLite's file header is 100 bytes long, so the file still looks like a database but has
         // lost its table and the row 'a'.
         fs::resize_file(path, 100);
       }},
      {"wrong schema", [](const std::string& path) { script(path, "CREATE TABLE settings(name, number);"); }},
      {"another program's file", [](const std::string& path) { script(path, "CREATE TABLE farm(id, eggs);"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on, the store still holds the previous case's file, which must be
    // released before it is deleted.
    store().close();
    fs::remove(file());
    fs::remove(file() + ".damaged");
    // Empties the log so that the count of one below belongs to this case alone.
    logged.str("");
    c.damage(file());
    auto before = fs::file_size(file());

    EXPECT_TRUE(store().open(dir.string()));
    EXPECT_EQ(linesWith("settings.db.damaged"), 1) << logged.str();
    ASSERT_TRUE(fs::exists(file() + ".damaged"));
    // An equal size indicates that the damaged file was moved as it was, not rewritten or cut.
    EXPECT_EQ(fs::file_size(file() + ".damaged"), before);
    EXPECT_FALSE(store().has("a"));
    store().setInt("after", 3);
    store().close();
    EXPECT_TRUE(store().open(dir.string()));
    EXPECT_EQ(store().getInt("after"), 3);
    // Still one line after the second open: the new file is accepted and not moved aside in its
    // turn.
    EXPECT_EQ(linesWith("settings.db.damaged"), 1);
  }
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenKeepsTheSettingsInMemoryWithOneMessage) {
  // Even for root, a folder cannot be made below a plain file.
  std::ofstream(dir / "plain") << "x";
  auto folder = (dir / "plain" / "data").string();
  EXPECT_FALSE(store().open(folder));
  EXPECT_EQ(linesWith("kept in memory"), 1) << logged.str();
  // The failed open leaves the store usable: values set now are read back in the same session.
  store().setString("GMLanguage", "It");
  store().setBool("GMSoundOn", true);
  EXPECT_EQ(store().getString("GMLanguage"), "It");
  EXPECT_TRUE(store().getBool("GMSoundOn"));
  // Neither the writes nor the reads repeat the message.
  EXPECT_EQ(linesWith("kept in memory"), 1);
}
