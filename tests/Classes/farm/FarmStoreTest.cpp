// The farm's store: the first set-up, the load, and the faults it mends: a damaged file kept aside, a farm found in
// the file or missing from it, statements kept together, the order of writes between the file and the key-value
// store, time rows matched by ID, levels clamped, and stored times read in their own season.
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>

#include "FarmStage.h"

using farmstage::Stage;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

struct Row {
  int id, level, sex, egg, hungry;
  bool operator==(const Row&) const = default;
};

// Every test works on a real database file and checks it over a SQLite connection of its own, so
// what is compared is what reached the disk and not what the store reports. The keys are checked
// beside it, since a farm's state is split between the two.
struct FarmFile : Stage {
  // The rows of a table, every column, as the file holds them.
  std::vector<std::vector<int>> rows(const std::string& table) {
    sqlite3* db = nullptr;
    std::vector<std::vector<int>> out;
    // Read-only, because a plain open would create a missing file and so change the very state
    // under test. A file that cannot be opened, a missing table and an empty table all come back
    // as no rows.
    if (sqlite3_open_v2(dataFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table).c_str(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) {
          std::vector<int> row;
          for (int c = 0; c < sqlite3_column_count(statement); ++c) row.push_back(sqlite3_column_int(statement, c));
          out.push_back(row);
        }
      // The statement has to go before the connection, which SQLite refuses to close while one is
      // open. Finalizing null, after a failed prepare, does nothing.
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return out;
  }
  // SQL run on the file the way an old version of the farm, or a script, would.
  void script(const std::string& sql) {
    sqlite3* db = nullptr;
    // Unlike the read-only open above, this one creates the file if it is missing. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(dataFile().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  // The store lives only for this call, so calling it twice stands for two starts of the app, with
  // nothing carried over but the file and the keys.
  Farm load() {
    FarmStore store;
    return store.load(dataFile());
  }
  // Counted from the engine's clock, so it follows virtual time too. A negative argument gives a
  // time in the future: ago(-3600) is an hour ahead.
  static LocalTime ago(double seconds) {
    return farmtime::fromEpoch(engine::Clock::instance().now() - std::time_t(seconds));
  }
  engine::KeyValueStore& keys() { return engine::KeyValueStore::instance(); }
};

TEST_F(FarmFile, TheFirstRunSeedsARoosterEggAndAHenEgg) {
  const Farm farm = load();
  EXPECT_TRUE(farm.firstRun);
  EXPECT_FALSE(farm.existing);
  // The columns are id, level, sex, egg and hungry: both start at level 0, still eggs, with sex 1
  // for the rooster and 2 for the hen.
  EXPECT_EQ(rows("chicken"), (std::vector<std::vector<int>>{{1, 0, 1, 0, 0}, {2, 0, 2, 0, 0}}));
  // The ID, then year, month, day, hour, minutes and second. The ones only fill the row: read as a
  // last meal they would mean long hungry, yet a level 0 egg still has its full 43200 seconds.
  EXPECT_EQ(rows("time"), (std::vector<std::vector<int>>{{1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}}));
  EXPECT_TRUE(rows("egg").empty());
  ASSERT_EQ(farm.chickens.size(), 2u);
  EXPECT_EQ(farm.chickens[0].hungerRemaining, 43200);
  EXPECT_TRUE(keys().getBool("CHECKEXIST"));
  for (const char* key : {"SET_EGG_1", "SET_EGG_2", "SET_GUIDE", "SET_FIRST_CLICK_EGG", "SET_FIRST_CLICK_BUG"}) {
    EXPECT_TRUE(keys().has(key)) << key;
    EXPECT_FALSE(keys().getBool(key)) << key;
  }
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(keys().getInt("NUMBER_OF_CHICKENS_IN_CAGE", -1), 0);
  EXPECT_FALSE(keys().has("SET_FIRST_CLICK_CHICKEN"));

  // The next start loads the same two eggs.
  const Farm again = load();
  EXPECT_TRUE(again.existing);
  EXPECT_FALSE(again.firstRun);
  EXPECT_EQ(again.chickens.size(), 2u);
  EXPECT_EQ(rows("chicken").size(), 2u);
}

TEST_F(FarmFile, AFarmInTheFileIsLoadedEvenWhenTheSetUpMarkIsLost) {
  {
    FarmStore store;
    store.load(dataFile());
    store.levelUp(1, 4, ago(10));
    store.lay(2, 1, 1);
  }
  keys().remove("CHECKEXIST");
  // A first set-up writes this key as false, so finding it still true after the load shows that no
  // set-up ran.
  keys().setBool("SET_GUIDE", true);
  const Farm farm = load();
  EXPECT_FALSE(farm.firstRun);
  ASSERT_EQ(farm.chickens.size(), 2u);
  EXPECT_EQ(farm.chickens[0].level, 4);
  EXPECT_EQ(farm.eggs.size(), 1u);
  EXPECT_TRUE(farm.guideDone) << "the keys are left as they are";
  EXPECT_TRUE(keys().getBool("CHECKEXIST"));
}

TEST_F(FarmFile, AFarmWithoutChickensIsSeededAnewKeepingItsIncubator) {
  struct Case {
    const char* name;
    std::function<void(FarmFile&)> damage;
  };
  const Case cases[] = {
      {"the file is gone", [](FarmFile& f) { fs::remove(f.dataFile()); }},
      {"no chicken rows", [](FarmFile& f) { f.script("delete from chicken; delete from time"); }},
      {"no tables", [](FarmFile& f) { f.script("drop table chicken; drop table time; drop table egg"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // File and mark go together, so that each case begins with a true first run and not with the
    // farm the last case left.
    fs::remove(dataFile());
    keys().remove("CHECKEXIST");
    load();
    // The slot's state lives in the keys, which is why it outlasts even the loss of the whole
    // file. Of the 900 seconds an egg needs, 100 have passed, which leaves 800.
    FarmStore::markSlotBusy(1, ago(100));
    c.damage(*this);
    const Farm farm = load();
    EXPECT_TRUE(farm.existing);
    ASSERT_EQ(farm.chickens.size(), 2u) << "an empty farm would stay empty and divide by zero";
    EXPECT_EQ(rows("chicken"), (std::vector<std::vector<int>>{{1, 0, 1, 0, 0}, {2, 0, 2, 0, 0}}));
    EXPECT_TRUE(farm.slotBusy[0]) << "the egg in the incubator is kept";
    EXPECT_NEAR(farm.slotRemaining[0], 800, 1);
  }
}

TEST_F(FarmFile, ADamagedFileIsKeptAsideAndANewFarmBegun) {
  // The second round damages the new farm while the first copy is still there, so the copy must
  // take another name instead of overwriting it. The round's number in the text tells the two
  // apart.
  for (int round = 1; round <= 2; ++round) {
    const std::string garbage = "this is not a farm " + std::to_string(round) + std::string(4000, 'x');
    testfiles::writeText(dataFile(), garbage);
    const Farm farm = load();
    EXPECT_EQ(farm.chickens.size(), 2u);
    EXPECT_EQ(rows("chicken").size(), 2u) << "a new farm in the file";
    const std::string aside = dataFile() + (round == 1 ? ".damaged" : ".damaged-2");
    ASSERT_TRUE(fs::exists(aside)) << aside;
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage) << "kept as it was, never deleted";
  }
  EXPECT_THAT(logged.str(), HasSubstr("damaged"));
}

TEST_F(FarmFile, StatementsThatBelongTogetherAreSavedWholeOrNotAtAll) {
  FarmStore store;
  store.load(dataFile());
  ASSERT_TRUE(store.lay(2, 1, 1));
  // The egg's row cannot go in twice, so the count raised with it must not stay either.
  EXPECT_FALSE(store.lay(2, 2, 1));
  EXPECT_EQ(rows("chicken")[1], (std::vector<int>{2, 0, 2, 1, 0}));
  EXPECT_EQ(rows("egg"), (std::vector<std::vector<int>>{{1, 2, 1}}));
  EXPECT_THAT(logged.str(), HasSubstr("a laid egg not saved"));

  ASSERT_TRUE(store.levelUp(1, 6, ago(60)));
  const LocalTime t = ago(60);
  EXPECT_EQ(rows("chicken")[0], (std::vector<int>{1, 6, 1, 0, 0}));
  EXPECT_EQ(rows("time")[0], (std::vector<int>{1, t.year, t.month, t.day, t.hour, t.minutes, t.second}));
  // Chicken 2 leaves both the chicken and the time table, while its egg's row stays and only the
  // last column changes.
  ASSERT_TRUE(store.moveIntoCoop(2, {1}));
  EXPECT_EQ(rows("chicken").size(), 1u);
  EXPECT_EQ(rows("time").size(), 1u);
  EXPECT_EQ(rows("egg"), (std::vector<std::vector<int>>{{1, 2, 0}}));
}

// Hunger by the time of the last meal, and the incubator by the time its egg went in.
TEST_F(FarmFile, HungerAndHatchingCountFromTheStoredTimes) {
  struct Case {
    double fedAgo;
    int hungry;
    float remaining;
  };
  // The limit itself counts as hungry, and the countdown then starts again at 43200; one second
  // earlier there is 1 left. A meal an hour in the future is not cut down to the limit: 43200 +
  // 3600 = 46800.
  for (const Case& c : {Case{43200, 1, 43200}, Case{43199, 0, 1}, Case{-3600, 0, 46800}, Case{100, 0, 43100}}) {
    SCOPED_TRACE(c.fedAgo);
    fs::remove(dataFile());
    keys().remove("CHECKEXIST");
    {
      FarmStore store;
      store.load(dataFile());
      // Level 3 matters here, since a level 0 egg would not grow hungry however old its time.
      store.levelUp(1, 3, ago(c.fedAgo));
    }
    const Farm farm = load();
    EXPECT_EQ(farm.chickens[0].hungry, c.hungry);
    EXPECT_FLOAT_EQ(farm.chickens[0].hungerRemaining, c.remaining);
    EXPECT_EQ(rows("chicken")[0][4], c.hungry) << "a chicken found hungry is saved hungry";
    EXPECT_FLOAT_EQ(farm.chickens[1].hungerRemaining, 43200) << "an egg never grows hungry";
  }
  struct Slot {
    double storedAgo;
    bool hatched;
    float remaining;
  };
  // The same edge for the incubator: 900 seconds hatch, 899 leave 1, and an egg put in 60 seconds
  // ahead has 960 to go. Slot 2 is SET_EGG_2 in the keys but index 1 in the farm's arrays.
  for (const Slot& c : {Slot{900, true, 0}, Slot{899, false, 1}, Slot{-60, false, 960}}) {
    SCOPED_TRACE(c.storedAgo);
    fs::remove(dataFile());
    keys().remove("CHECKEXIST");
    load();
    FarmStore::markSlotBusy(2, ago(c.storedAgo));
    const Farm farm = load();
    EXPECT_EQ(farm.chickens.size(), c.hatched ? 3u : 2u);
    EXPECT_EQ(keys().getBool("SET_EGG_2"), !c.hatched);
    EXPECT_EQ(farm.slotBusy[1], !c.hatched);
    if (c.hatched) {
      EXPECT_EQ(farm.chickens[2].id, 3);
      EXPECT_EQ(farm.chickens[2].level, 0);
      EXPECT_TRUE(farm.chickens[2].sex == 1 || farm.chickens[2].sex == 2) << "slot 2 draws from 1..2";
      EXPECT_EQ(rows("chicken").size(), 3u);
      EXPECT_EQ(rows("time").size(), 3u);
    } else {
      EXPECT_FLOAT_EQ(farm.slotRemaining[1], c.remaining);
      EXPECT_EQ(farm.eggsInIncubator, 1);
    }
  }
}

TEST_F(FarmFile, AFullFarmKeepsItsEggsInTheIncubatorCountingDown) {
  {
    FarmStore store;
    store.load(dataFile());
    // Ten more beside the two seeded make 12, at which the farm takes no more chicks.
    for (int id = 3; id <= 12; ++id) store.insertChicken(id, id);
  }
  FarmStore::markSlotBusy(1, ago(2000));
  FarmStore::markSlotBusy(2, ago(300));
  const Farm farm = load();
  EXPECT_EQ(farm.chickens.size(), 12u);
  EXPECT_TRUE(farm.slotBusy[0] && farm.slotBusy[1]);
  EXPECT_EQ(farm.eggsInIncubator, 2);
  // The countdown is not stopped at zero: 900 - 2000 = -1100.
  EXPECT_FLOAT_EQ(farm.slotRemaining[0], -1100) << "run out: it waits for room";
  EXPECT_FLOAT_EQ(farm.slotRemaining[1], 600);
  EXPECT_TRUE(keys().getBool("SET_EGG_1"));
}

TEST_F(FarmFile, AChickIsWrittenBeforeItsSlotIsFreed) {
  load();
  FarmStore::markSlotBusy(1, ago(1000));
  // Another program holds the file's write lock: the chick's rows cannot be written.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dataFile().c_str(), &other), SQLITE_OK);
  // This takes the write lock but still lets others read, so the load sees both chickens and fails
  // only when it saves the third.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Farm locked = load();
  EXPECT_EQ(locked.chickens.size(), 3u) << "the chick shows";
  EXPECT_TRUE(keys().getBool("SET_EGG_1")) << "the egg stays in the incubator until the chick is saved";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The slot is still marked, so this load hatches the egg again and can now save it. Three rows,
  // not four, show that the failed attempt left nothing behind.
  const Farm farm = load();
  EXPECT_EQ(farm.chickens.size(), 3u);
  EXPECT_EQ(rows("chicken").size(), 3u);
  EXPECT_FALSE(keys().getBool("SET_EGG_1"));
}

TEST_F(FarmFile, TimeRowsAreMatchedByIdAndLevelsClamped) {
  load();
  {
    FarmStore store;
    store.load(dataFile());
    store.insertChicken(3, 2);
    store.levelUp(1, 2, ago(50000));  // hungry
    store.levelUp(3, 5, ago(100));    // fed
  }
  // An old version left a time row without its chicken, ahead of chicken 3's, and wrote levels out of range.
  script(
      "update time set year = 100 where ID = 2; delete from chicken where ID = 2;"
      "update chicken set level = 14 where ID = 3; insert into chicken values(4, -3, 1, 0, 0)");
  // The chickens are now 1, 3 and 4, the time rows 1, 2 and 3. Paired by position, chicken 3 would
  // get row 2 with its year 100 and be found hungry.
  const Farm farm = load();
  ASSERT_EQ(farm.chickens.size(), 3u);
  EXPECT_EQ(farm.chickens[0].hungry, 1);
  EXPECT_EQ(farm.chickens[1].id, 3);
  EXPECT_EQ(farm.chickens[1].level, 10);
  EXPECT_EQ(farm.chickens[1].hungry, 0) << "chicken 3 is read with its own time row";
  EXPECT_FLOAT_EQ(farm.chickens[1].hungerRemaining, 43100);
  EXPECT_EQ(farm.chickens[2].level, 0);
}

TEST_F(FarmFile, AStoredTimeIsReadWithItsOwnDaylightSaving) {
  const char* before = std::getenv("TZ");
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  // Fed on a summer evening; loaded six real hours later, after the clocks went back.
  const std::time_t now = 1792893600;  // 2026-10-25 03:00 CET
  engine::Clock::instance().useVirtual(now, 1);
  // The wall clock shows only five hours between 22:00 and 03:00. Read with the winter offset, the
  // meal would seem an hour later and leave 25200 seconds instead of 21600.
  const std::time_t fed = now - 6 * 3600;  // 22:00 CEST the evening before
  {
    FarmStore store;
    store.load(dataFile());
    store.levelUp(1, 3, farmtime::fromEpoch(fed));
  }
  const Farm farm = load();
  EXPECT_FLOAT_EQ(farm.chickens[0].hungerRemaining, 43200 - 6 * 3600);
  // The time zone belongs to the whole process, so it is put back, or removed if there was none,
  // lest later tests read their local times in Berlin's.
  if (before)
    ::setenv("TZ", before, 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
