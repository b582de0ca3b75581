/*
 * Keeps settings in a map in memory, backed by one SQLite file. Opening loads every usable row
 * into the map; reads are then answered from the map alone, while a write that changes something
 * updates the map first and the file second. A file that cannot be used or written leaves the
 * store working from memory, which a null db_ marks. The public calls take mutex_, and the first
 * access opens the store if nobody has. Values keep their stored type, and the getters convert on
 * the way out.
 */
#include "storage/KeyValueStore.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

#include "core/Files.h"
#include "core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* kFileName = "settings.db";

// Extended SQLite codes carry the primary code in their low byte, so 267 (SQLITE_CORRUPT_VTAB)
// masks to 11, SQLITE_CORRUPT. Other failures, such as a locked file, must not count as damage,
// because open moves a damaged file away.
bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string lowerTrimmed(const std::string& text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  std::string s = text.substr(begin, end - begin + 1);
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole string as a number, or nothing; words that scripts use for booleans count as 1 and 0.
std::optional<double> numberOf(const std::string& text) {
  auto s = lowerTrimmed(text);
  if (s == "true" || s == "yes" || s == "on") return 1.0;
  if (s == "false" || s == "no" || s == "off") return 0.0;
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  // The number must fill the whole text: " 12 " gives 12 after trimming, "12abc" gives nothing.
  // Values out of a double's range, such as "1e999", are turned away as well.
  if (end != s.c_str() + s.size() || errno == ERANGE || std::isnan(d)) return std::nullopt;
  return d;
}

// Limits come before the cast, since casting an out-of-range double to an integer is undefined.
// 3e9 gives 2147483647, and -2.7 is cut to -2.
int32_t clampToInt(double d) {
  if (d >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (d <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(d);
}

// Runs one statement that returns no rows of interest; answers the SQLite code.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves the statement null and its code in code_; step then returns that code,
  // so callers need to check step alone.
  Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  // A copy would finalize the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  int code() const { return code_; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return code_ == SQLITE_OK ? sqlite3_step(statement_) : code_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_;
};

// SQLITE_TRANSIENT makes SQLite copy the text, so the value need not outlive the call.
void bind(sqlite3_stmt* statement, int index, const KeyValueStore::Stored& value) {
  if (auto* i = std::get_if<int64_t>(&value))
    sqlite3_bind_int64(statement, index, *i);
  else if (auto* d = std::get_if<double>(&value))
    sqlite3_bind_double(statement, index, *d);
  else if (auto* s = std::get_if<std::string>(&value))
    sqlite3_bind_text(statement, index, s->data(), int(s->size()), SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(statement, index);
}

KeyValueStore::Stored column(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return int64_t(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, index);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
      // The length comes from SQLite, so text with embedded zero bytes stays whole; an empty blob
      // comes back as a null pointer, hence the check.
      return std::string(bytes ? bytes : "", size_t(sqlite3_column_bytes(statement, index)));
    }
    default:
      return std::monostate{};
  }
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
  static KeyValueStore store;
  return store;
}

KeyValueStore::~KeyValueStore() { closeFile(); }

bool KeyValueStore::open(const std::string& folder) {
  std::lock_guard lock(mutex_);
  closeFile();
  values_.clear();
  // Set before anything can fail, so that ensureOpen does not try an unusable folder again on
  // every access.
  opened_ = true;
  std::error_code error;
  if (folder.empty()) {
    log::info("settings: no writable folder; settings are kept in memory for this run");
    return false;
  }
  fs::create_directories(folder, error);
  auto path = (fs::path(folder) / kFileName).string();
  std::string damage;
  // openFile fills in damage just when the contents are at fault. A file that is locked or
  // read-only fails with damage empty and stays where it is.
  if (!error && !openFile(path, damage) && !damage.empty()) {
    // Keep the damaged file for a developer to look at, and start again.
    auto aside = path + ".damaged";
    fs::rename(path, aside, error);
    // SQLite would take a leftover journal of this name as belonging to the new file and try to
    // roll it back.
    if (!error) fs::remove(path + "-journal", error);
    log::info("settings: {} is damaged ({}); moved it to {} and began a new one", path, damage, aside);
    if (!error) openFile(path, damage);
  }
  if (!db_) {
    log::info("settings: cannot save settings in {} ({}); they are kept in memory for this run", folder,
              error ? error.message() : "the file cannot be opened for writing");
    return false;
  }
  return true;
}

bool KeyValueStore::openFile(const std::string& path, std::string& damage) {
  // On the second try from open, this drops rows read from the damaged file before it failed.
  values_.clear();
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int failure) {
    if (isDamage(failure)) damage = sqlite3_errstr(failure);
    sqlite3_close(db);
    return false;
  };
  if (code != SQLITE_OK) return fail(code);
  // Waits up to two seconds for another connection's lock; set first because the statements below
  // can already meet one.
  sqlite3_busy_timeout(db, 2000);
  // A rollback journal and full syncing: once a commit returns, the main file alone holds the value.
  if ((code = exec(db, "PRAGMA journal_mode=DELETE")) != SQLITE_OK) return fail(code);
  if ((code = exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(code);
  {
    Statement check(db, "PRAGMA quick_check");
    code = check.step();
    if (code != SQLITE_ROW) return fail(code);
    // quick_check reports problems as text in its rows while the step itself succeeds, so any
    // verdict but "ok" is turned into SQLITE_CORRUPT to count as damage.
    auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string(verdict) != "ok") return fail(SQLITE_CORRUPT);
  }
  bool hasKey = false, hasValue = false;
  int tables = 0;
  {
    Statement columns(db, "SELECT name FROM pragma_table_info('settings')");
    while ((code = columns.step()) == SQLITE_ROW) {
      std::string name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
      hasKey |= name == "key";
      hasValue |= name == "value";
    }
    if (code != SQLITE_DONE) return fail(code);
    Statement count(db, "SELECT count(*) FROM sqlite_master WHERE type='table'");
    if ((code = count.step()) != SQLITE_ROW) return fail(code);
    tables = sqlite3_column_int(count.get(), 0);
  }
  // A missing table yields no column names. With no tables at all the file is new and gets its
  // table; a file holding just some other table has a count of 1 and is treated as damaged rather
  // than added to. Extra columns beside key and value are accepted.
  if (!hasKey && !hasValue && tables == 0) {
    // The value column has no type, so SQLite keeps integers, reals and text as they were bound.
    if ((code = exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)")) != SQLITE_OK) return fail(code);
  } else if (!hasKey || !hasValue) {
    damage = "it has no table settings(key, value)";
    sqlite3_close(db);
    return false;
  }
  {
    Statement rows(db, "SELECT key, value FROM settings");
    while ((code = rows.step()) == SQLITE_ROW) {
      auto key = column(rows.get(), 0);
      // Rows whose key is not text are skipped. A table without a primary key may repeat a key;
      // the last row read wins.
      if (auto* name = std::get_if<std::string>(&key)) values_[*name] = column(rows.get(), 1);
    }
    if (code != SQLITE_DONE) return fail(code);
  }
  // A file that can be read but not written still gives this run its values.
  if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY);
  // Set last: a non-null db_ means that the file passed the checks, its rows are loaded and it can
  // be written.
  db_ = db;
  path_ = path;
  return true;
}

// Leaves values_ alone, which lets put drop a failing file and carry on from memory.
void KeyValueStore::closeFile() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

// Clearing opened_ makes the next access open the store again from the default folder. Settings
// held just in memory are lost here.
void KeyValueStore::close() {
  std::lock_guard lock(mutex_);
  closeFile();
  values_.clear();
  opened_ = false;
}

void KeyValueStore::ensureOpen() {
  if (!opened_) open(Files::instance().writablePath());
}

// A null in the file counts as absent. The pointer leads into values_, so callers keep mutex_
// locked while they use it.
const KeyValueStore::Stored* KeyValueStore::find(const std::string& key) {
  ensureOpen();
  auto it = values_.find(key);
  if (it == values_.end() || std::holds_alternative<std::monostate>(it->second)) return nullptr;
  return &it->second;
}

// Any number but 0 is true. Text goes through numberOf: "yes" and "0.5" give true, "maybe" gives
// the fallback.
bool KeyValueStore::getBool(const std::string& key, bool fallback) {
  std::lock_guard lock(mutex_);
  auto* v = find(key);
  if (!v) return fallback;
  if (auto* i = std::get_if<int64_t>(v)) return *i != 0;
  if (auto* d = std::get_if<double>(v)) return *d != 0;
  auto n = numberOf(std::get<std::string>(*v));
  return n ? *n != 0 : fallback;
}

// Out-of-range values are clamped and fractions cut: a stored 5000000000 reads as 2147483647, the
// text "3.9" as 3.
int32_t KeyValueStore::getInt(const std::string& key, int32_t fallback) {
  std::lock_guard lock(mutex_);
  auto* v = find(key);
  if (!v) return fallback;
  if (auto* i = std::get_if<int64_t>(v)) return clampToInt(double(*i));
  if (auto* d = std::get_if<double>(v)) return clampToInt(*d);
  auto n = numberOf(std::get<std::string>(*v));
  return n ? clampToInt(*n) : fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) {
  std::lock_guard lock(mutex_);
  auto* v = find(key);
  if (!v) return fallback;
  if (auto* i = std::get_if<int64_t>(v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(v)) return fmt::format("{}", *d);
  return std::get<std::string>(*v);
}

bool KeyValueStore::has(const std::string& key) {
  std::lock_guard lock(mutex_);
  return find(key) != nullptr;
}

// Booleans are stored as integers, so true reads back as 1 from getInt and "1" from getString. An
// empty variant stands for removal.
void KeyValueStore::setBool(const std::string& key, bool value) { put(key, int64_t(value ? 1 : 0)); }
void KeyValueStore::setInt(const std::string& key, int32_t value) { put(key, int64_t(value)); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { put(key, value); }
void KeyValueStore::remove(const std::string& key) { put(key, std::monostate{}); }

void KeyValueStore::put(const std::string& key, Stored value) {
  std::lock_guard lock(mutex_);
  ensureOpen();
  // The comparison includes the type: setInt of 1 over a stored true changes nothing, but over the
  // text "1" it is a write.
  auto it = values_.find(key);
  bool present = it != values_.end();
  // Settings are written often with the value they already hold; those writes cost no disk sync.
  if (present ? it->second == value : std::holds_alternative<std::monostate>(value)) return;
  if (std::holds_alternative<std::monostate>(value))
    values_.erase(key);
  else
    values_[key] = value;
  if (!db_) return;
  auto failure = writeThrough(key, value);
  if (!failure.empty()) {
    // Logged before closeFile, which clears path_. With db_ null afterwards, later writes stop at
    // the check above; the value just set stays in values_.
    log::info("settings: cannot write {} ({}); settings are kept in memory for the rest of this run", path_, failure);
    closeFile();
  }
}

// Returns an empty string on success, otherwise SQLite's message. BEGIN IMMEDIATE takes the write
// lock up front, and the transaction keeps the old row if the insert fails after the delete. For a
// removal the delete is the whole job.
std::string KeyValueStore::writeThrough(const std::string& key, const Stored& value) {
  if (exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return sqlite3_errmsg(db_);
  // Delete and insert rather than upsert, so a table that a script made without a primary key works too.
  Statement erase(db_, "DELETE FROM settings WHERE key = ?");
  sqlite3_bind_text(erase.get(), 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  bool ok = erase.step() == SQLITE_DONE;
  if (ok && !std::holds_alternative<std::monostate>(value)) {
    Statement insert(db_, "INSERT INTO settings(key, value) VALUES(?, ?)");
    sqlite3_bind_text(insert.get(), 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    bind(insert.get(), 2, value);
    ok = insert.step() == SQLITE_DONE;
  }
  if (ok && exec(db_, "COMMIT") == SQLITE_OK) return {};
  // Read before the rollback, which would replace the connection's last error.
  std::string failure = sqlite3_errmsg(db_);
  exec(db_, "ROLLBACK");
  return failure;
}

}  // namespace engine
