/*
 * Loads and saves the farm, split between an SQLite file for chickens, meal times and ground eggs
 * and a key-value store for incubator slots, guide flags and the coop count. Loading checks the
 * file, reads its rows, seeds two chickens if it finds none, and then turns stored times into
 * seconds left for hunger and hatching. Later changes to the file pass through one transaction
 * helper, which needs the connection opened by the load; the key writers need none. No transaction
 * spans both stores, so a hatched chick's rows are written before its slot is freed.
 */
#include "farm/FarmStore.h"

#include <fmt/printf.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/Lib.h"
#include "core/Log.h"
#include "storage/KeyValueStore.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

const char* kCreateChicken =
    "create table chicken(ID integer primary key autoincrement, level integer , sex integer, egg integer, hungry "
    "integer)";
const char* kCreateTime =
    "create table time(ID integer primary key autoincrement, year integer , month integer, day integer, hour "
    "integer, minutes integer, second integer)";
const char* kCreateEgg = "create table egg(ID integer primary key autoincrement, tag integer, belong integer)";

// The inserts name no columns, so their values must follow the column order of the create
// statements, as must the column numbers in readRows. In the updates the new value comes first and
// the ID second.
const char* kInsertChicken = "insert into chicken values(%d, %d, %d, %d, %d)";
const char* kInsertTime = "insert into time values(%d, %d, %d, %d, %d, %d, %d)";
const char* kDeleteChicken = "delete from chicken where ID = %d";
const char* kDeleteTime = "delete from time where ID = %d";
const char* kSetHungry = "update chicken set hungry = %d where ID = %d";
const char* kSetLevel = "update chicken set level = %d where ID = %d";
const char* kSetEggCount = "update chicken set egg = %d where ID = %d";
const char* kInsertEgg = "insert into egg values(%d, %d, %d)";
const char* kDeleteEgg = "delete from egg where ID = %d";
const char* kSetBelong = "update egg set belong = %d where ID = %d";
// Must stay in the same order as the fields array in timeStatements.
const char* kTimeFields[] = {"update time set year = %d where ID = %d",    "update time set month = %d where ID = %d",
                             "update time set day = %d where ID = %d",     "update time set hour = %d where ID = %d",
                             "update time set minutes = %d where ID = %d", "update time set second = %d where ID = %d"};

// Extended result codes keep the primary code in their low byte, so 267 counts as 11,
// SQLITE_CORRUPT. A busy or unreadable file is not damage and must not be moved aside.
bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// A prepared statement that finalizes itself.
class Query {
 public:
  Query(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  // Finalizing a null statement does nothing, so a failed prepare needs no special case.
  ~Query() { sqlite3_finalize(statement_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  // Meaningful only before the first step(), which overwrites the code.
  bool prepared() const { return code_ == SQLITE_OK; }
  int code() const { return code_; }
  // SQLITE_ROW while rows come; anything else ends the read.
  int step() { return code_ = sqlite3_step(statement_); }
  int column(int index) const { return sqlite3_column_int(statement_, index); }
  // Null for an SQL NULL, and valid only until the next step() or the end of the query.
  const char* text(int index) const { return reinterpret_cast<const char*>(sqlite3_column_text(statement_, index)); }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_;
};

// These are updates: for a chicken without a time row they succeed but store nothing, which is why
// settleHunger inserts a missing row.
std::vector<std::string> timeStatements(int id, const LocalTime& t) {
  std::vector<std::string> out;
  const int fields[] = {t.year, t.month, t.day, t.hour, t.minutes, t.second};
  for (int i = 0; i < 6; ++i) out.push_back(fmt::sprintf(kTimeFields[i], fields[i], id));
  return out;
}

std::vector<std::string> newChickenStatements(int id, int sex) {
  // A time row left behind by an old version of the farm would make the insert fail.
  return {fmt::sprintf(kDeleteTime, id), fmt::sprintf(kInsertChicken, id, 0, sex, 0, 0),
          fmt::sprintf(kInsertTime, id, 1, 1, 1, 1, 1, 1)};
}

// The in-memory twin of the row from newChickenStatements; change both together, or a chick would
// differ after the next load.
FarmChicken newChicken(int id, int sex) { return {id, 0, sex, 0, 0, FarmStore::kHungerSeconds}; }

LocalTime slotTime(int slot) {
  auto& keys = KeyValueStore::instance();
  auto names = FarmStore::slotTimeKeys(slot);
  return {keys.getInt(names[0]), keys.getInt(names[1]), keys.getInt(names[2]),
          keys.getInt(names[3]), keys.getInt(names[4]), keys.getInt(names[5])};
}

}  // namespace

std::string FarmStore::slotBusyKey(int slot) { return fmt::format("SET_EGG_{}", slot); }

// slotTime and markSlotBusy both rely on this order, which is also that of the LocalTime fields.
// Slot 2 gives SET_YEAR_2 up to SET_SECOND_2.
std::vector<std::string> FarmStore::slotTimeKeys(int slot) {
  std::vector<std::string> keys;
  for (const char* field : {"YEAR", "MONTH", "DAY", "HOUR", "MIN", "SECOND"})
    keys.push_back(fmt::format("SET_{}_{}", field, slot));
  return keys;
}

FarmStore::~FarmStore() { close(); }

void FarmStore::close() {
  if (db) sqlite3_close(db);
  // A null handle makes a second close() harmless and lets together() refuse to write.
  db = nullptr;
}

bool FarmStore::openFile(const std::string& path) {
  close();
  filePath = path;
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    // SQLite opens a file without reading it, so only a query reveals one that is no database. The
    // check lives inside this block because sqlite3_close refuses to close while a statement is
    // still open.
    Query check(db, "PRAGMA quick_check");
    code = check.prepared() ? check.step() : check.code();
    if (code == SQLITE_ROW && std::string(check.text(0) ? check.text(0) : "") != "ok") code = SQLITE_CORRUPT;
    if (code == SQLITE_ROW) return true;
  }
  const bool damaged = isDamage(code);
  engine::log::info("farm: cannot use {} ({})", path, sqlite3_errstr(code));
  // A failed open can still leave a handle to release, and the file must be closed before it is
  // renamed.
  close();
  // An undamaged file that cannot be used stays where it is. The farm then runs from memory, and
  // each save is logged as failed.
  if (!damaged) return false;
  keepAside(path);
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) return true;
  close();
  return false;
}

void FarmStore::keepAside(const std::string& path) {
  std::error_code error;
  std::string aside = path + ".damaged";
  // Tries .damaged, then .damaged-2, .damaged-3 and so on, so an earlier kept file is not
  // overwritten.
  for (int n = 2; fs::exists(aside, error); ++n) aside = fmt::format("{}.damaged-{}", path, n);
  fs::rename(path, aside, error);
  if (error) {
    engine::log::info("farm: could not move the damaged {} aside ({})", path, error.message());
    return;
  }
  // SQLite finds these files by name; one left behind would be taken as part of the new database.
  for (const char* companion : {"-journal", "-wal", "-shm"})
    if (fs::exists(path + companion, error)) fs::rename(path + companion, aside + companion, error);
  engine::log::info("farm: {} is damaged; kept it as {} and began a new farm", path, aside);
}

// Only ever raises the damaged flag, so the caller must start it at false. A table that cannot be
// queried leaves its flag false and its list empty, and seed() creates it.
FarmStore::Rows FarmStore::readRows(bool& damaged) {
  Rows rows;
  auto read = [&](const char* sql, bool& exists, auto&& take) {
    Query query(db, sql);
    exists = query.prepared();
    if (!exists) return;
    int code;
    while ((code = query.step()) == SQLITE_ROW) take(query);
    // Rows read before the error are kept; only a damage code makes load() discard them.
    if (code != SQLITE_DONE) {
      damaged |= isDamage(code);
      engine::log::info("farm: reading '{}' stopped early ({})", sql, sqlite3_errstr(code));
    }
  };
  read("SELECT * FROM chicken", rows.chickenTable, [&](Query& q) {
    // The final 0 is the hunger time, which settleHunger fills in.
    rows.chickens.push_back({q.column(0), q.column(1), q.column(2), q.column(3), q.column(4), 0});
  });
  read("SELECT * FROM egg", rows.eggTable, [&](Query& q) {
    rows.eggs.push_back({q.column(0), q.column(1), q.column(2)});
  });
  read("SELECT * FROM time", rows.timeTable, [&](Query& q) {
    rows.times.push_back({q.column(0), {q.column(1), q.column(2), q.column(3), q.column(4), q.column(5), q.column(6)}});
  });
  return rows;
}

Farm FarmStore::load(const std::string& path) {
  Farm farm;
  auto& keys = KeyValueStore::instance();
  farm.existing = keys.getBool(kSetUp);
  Rows rows;
  if (openFile(path)) {
    bool damaged = false;
    rows = readRows(damaged);
    // Reading can still meet damage after the check has passed. The file is then put aside and the
    // rows are read again from its replacement, so none of the damaged file's rows are used.
    if (damaged) {
      close();
      keepAside(path);
      rows = openFile(path) ? readRows(damaged) : Rows{};
    }
  }
  farm.eggs = rows.eggs;
  if (rows.chickens.empty()) {
    // A new farm, or one whose file is gone or empty: two eggs, a rooster's and a hen's, as on the first day.
    if (!farm.existing) writeFirstRunKeys();
    // The keys of an existing farm are not reset, so its incubator slots, guides and coop count
    // outlive the lost file.
    if (farm.existing) engine::log::info("farm: no chickens in {}; two new eggs", path);
    // The two chickens below join the farm even if this fails, so play can start without a file.
    seed(rows);
    keys.setBool(kSetUp, true);
    farm.firstRun = true;
    farm.chickens = {newChicken(1, 1), newChicken(2, 2)};
  } else {
    if (!farm.existing) {
      engine::log::info("farm: {} already holds a farm; loading it", path);
      keys.setBool(kSetUp, true);
    }
    farm.chickens = rows.chickens;
    settleHunger(farm, rows);
  }
  // Must follow the filling of the chicken list: a hatching egg takes its ID from the last chicken
  // and counts the others for room.
  settleSlots(farm);
  readKeys(farm);
  return farm;
}

bool FarmStore::seed(const Rows& rows) {
  std::vector<std::string> statements;
  // Only missing tables are created, since creating an existing one would fail and roll back the
  // whole seed.
  if (!rows.chickenTable) statements.push_back(kCreateChicken);
  if (!rows.timeTable) statements.push_back(kCreateTime);
  if (!rows.eggTable) statements.push_back(kCreateEgg);
  // The ID doubles as the sex: chicken 1 gets sex 1 and chicken 2 gets sex 2.
  for (int id : {1, 2})
    for (auto& statement : newChickenStatements(id, id)) statements.push_back(statement);
  return together("the first two eggs", statements);
}

void FarmStore::settleHunger(Farm& farm, const Rows& rows) {
  std::map<int, LocalTime> times(rows.times.begin(), rows.times.end());
  for (auto& chicken : farm.chickens) {
    chicken.level = std::clamp(chicken.level, 0, kTopLevel);
    chicken.hungerRemaining = kHungerSeconds;
    // Level 0 does not get hungry, so it keeps the full time whatever its time row says.
    if (chicken.level < 1) continue;
    auto found = times.find(chicken.id);
    if (found == times.end()) {
      // A chicken without its time row gets a new one, so that its next meal is recorded.
      together("a missing time row", {fmt::sprintf(kInsertTime, chicken.id, 1, 1, 1, 1, 1, 1)});
      // All fields are 1, a moment in 1901, so the chicken counts as hungry right away.
      found = times.emplace(chicken.id, LocalTime{}).first;
    }
    const double elapsed = farmtime::secondsSince(found->second);
    if (elapsed >= kHungerSeconds) {
      setHungry(chicken.id, 1);
      chicken.hungry = 1;
    } else {
      // A meal 10800 seconds ago leaves 43200 - 10800 = 32400 seconds.
      chicken.hungerRemaining = float(kHungerSeconds - elapsed);
    }
  }
}

void FarmStore::settleSlots(Farm& farm) {
  auto& keys = KeyValueStore::instance();
  for (int slot = 1; slot <= 2; ++slot) {
    if (!keys.getBool(slotBusyKey(slot))) continue;
    const double elapsed = farmtime::secondsSince(slotTime(slot));
    // The list grows inside this loop: with 11 chickens and both eggs due, slot 1 hatches the
    // twelfth and slot 2 stays busy.
    if (int(farm.chickens.size()) < kMaxChickens && elapsed >= kHatchSeconds) {
      // The egg hatched while the farm was closed: the chick's rows first, then the slot is free.
      const int id = farm.chickens.back().id + 1;
      const int sex = slot == 1 ? Lib::randomValueBetween(0, 1) : Lib::randomValueBetween(1, 2);
      // If the rows cannot be saved, the chick still joins this session, but the slot stays busy
      // in the key store and the egg can hatch again at the next load.
      if (insertChicken(id, sex)) freeSlot(slot);
      farm.chickens.push_back(newChicken(id, sex));
      continue;
    }
    // A full farm keeps its egg in the slot, counting down from its stored time until there is room.
    farm.slotBusy[slot - 1] = true;
    // Below zero for an overdue egg in a full farm: 1000 seconds elapsed gives -100, which the
    // scene's tick treats as waiting for room.
    farm.slotRemaining[slot - 1] = float(kHatchSeconds - elapsed);
    ++farm.eggsInIncubator;
  }
}

void FarmStore::readKeys(Farm& farm) {
  auto& keys = KeyValueStore::instance();
  farm.guideDone = keys.getBool(kGuideDone);
  farm.firstClickEgg = keys.getBool(kFirstClickEgg);
  farm.firstClickBug = keys.getBool(kFirstClickBug);
  farm.firstClickChicken = keys.getBool(kFirstClickChicken);
  farm.chickensInCoop = keys.getInt(kChickensInCoop);
}

void FarmStore::writeFirstRunKeys() {
  auto& keys = KeyValueStore::instance();
  keys.setBool(slotBusyKey(1), false);
  keys.setBool(slotBusyKey(2), false);
  keys.setBool(kGuideDone, false);
  keys.setBool(kFirstClickEgg, false);
  keys.setBool(kFirstClickBug, false);
  keys.setInt(kChickensInCoop, 0);
  keys.flush();
}

// True means that the statements ran and were committed, not that a row changed: an update for an
// unknown ID also succeeds. The name in what is used only for the log.
bool FarmStore::together(const char* what, const std::vector<std::string>& statements) {
  if (!db) {
    engine::log::info("farm: {} not saved: the farm file is not open", what);
    return false;
  }
  auto run = [&](const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); };
  if (run("BEGIN") != SQLITE_OK) {
    engine::log::info("farm: {} not saved: {}", what, sqlite3_errmsg(db));
    return false;
  }
  for (const auto& sql : statements) {
    if (run(sql) != SQLITE_OK) {
      // Logged before the rollback, which would replace the connection's last error message.
      engine::log::info("farm: {} not saved: '{}' failed ({})", what, sql, sqlite3_errmsg(db));
      run("ROLLBACK");
      return false;
    }
  }
  if (run("COMMIT") != SQLITE_OK) {
    engine::log::info("farm: {} not saved: {}", what, sqlite3_errmsg(db));
    // A failed commit can leave the transaction open, and the next BEGIN would then fail too.
    run("ROLLBACK");
    return false;
  }
  return true;
}

bool FarmStore::insertChicken(int id, int sex) { return together("a new chicken", newChickenStatements(id, sex)); }

bool FarmStore::setHungry(int id, int hungry) { return together("hunger", {fmt::sprintf(kSetHungry, hungry, id)}); }

bool FarmStore::setLevel(int id, int level) { return together("a level", {fmt::sprintf(kSetLevel, level, id)}); }

bool FarmStore::writeTime(int id, const LocalTime& time) { return together("a hatch time", timeStatements(id, time)); }

// Level, hunger and meal time change together; a new level saved with the old time would make the
// chicken hungry again at the next load.
bool FarmStore::levelUp(int id, int level, const LocalTime& time) {
  std::vector<std::string> statements{fmt::sprintf(kSetLevel, level, id), fmt::sprintf(kSetHungry, 0, id)};
  for (auto& statement : timeStatements(id, time)) statements.push_back(statement);
  return together("a level-up", statements);
}

// The count is the hen's new total, not an increment. The egg ID must be unused, or the insert
// fails and the count is rolled back with it.
bool FarmStore::lay(int motherId, int count, int eggId) {
  return together("a laid egg",
                  {fmt::sprintf(kSetEggCount, count, motherId), fmt::sprintf(kInsertEgg, eggId, motherId, 1)});
}

bool FarmStore::eggIntoIncubator(int eggId, int motherId, int motherCount) {
  std::vector<std::string> statements;
  if (motherCount >= 0) statements.push_back(fmt::sprintf(kSetEggCount, motherCount, motherId));
  statements.push_back(fmt::sprintf(kDeleteEgg, eggId));
  return together("an egg into the incubator", statements);
}

bool FarmStore::moveIntoCoop(int id, const std::vector<int>& herEggs) {
  std::vector<std::string> statements{fmt::sprintf(kDeleteChicken, id), fmt::sprintf(kDeleteTime, id)};
  // The egg rows stay and still name the departed mother; belong = 0 marks that she is gone.
  for (int egg : herEggs) statements.push_back(fmt::sprintf(kSetBelong, 0, egg));
  return together("a move into the coop", statements);
}

void FarmStore::markSlotBusy(int slot, const LocalTime& time) {
  auto& keys = KeyValueStore::instance();
  auto names = slotTimeKeys(slot);
  const int fields[] = {time.year, time.month, time.day, time.hour, time.minutes, time.second};
  for (int i = 0; i < 6; ++i) keys.setInt(names[size_t(i)], fields[i]);
  keys.setBool(slotBusyKey(slot), true);
  keys.flush();
}

void FarmStore::freeSlot(int slot) {
  // The six time keys keep their old values, which are not read while the busy key is false.
  KeyValueStore::instance().setBool(slotBusyKey(slot), false);
  KeyValueStore::instance().flush();
}

// Can only raise a flag; on a first run writeFirstRunKeys does the clearing.
void FarmStore::setFlag(const char* key) {
  KeyValueStore::instance().setBool(key, true);
  KeyValueStore::instance().flush();
}

// Stores the new total as given, so the caller does the counting.
void FarmStore::setChickensInCoop(int count) {
  KeyValueStore::instance().setInt(kChickensInCoop, count);
  KeyValueStore::instance().flush();
}
