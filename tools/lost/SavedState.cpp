/*
 * Loads the SQLite files of a data folder into one flat map and judges such maps. readSettings
 * takes settings.db first and data.sql second, passing one problem string through readFile and
 * each, so trouble in the first file keeps the second from being read. The rest works in memory:
 * changes and applyChanges write and replay a difference, brokenRules examines a single state, and
 * lostSince weighs three against each other. The spelling of the keys ties them together, since
 * farm rows, sticker counts, sticker slots and plays are told apart by key alone.
 */
#include "lost/SavedState.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <filesystem>
#include <regex>
#include <set>

namespace lost {

namespace {

// Goes by the type of the stored cell, not the declared column type. Text and blobs share the last
// case and are copied by byte length, so a zero byte inside does not cut them short.
Json valueOf(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(row, column);
    case SQLITE_FLOAT:
      return sqlite3_column_double(row, column);
    case SQLITE_NULL:
      return nullptr;
    default:
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                         size_t(sqlite3_column_bytes(row, column)));
  }
}

// "APPLE_NUMBER_STICKER" -> "APPLE"; "APPLE_STICKER_3" -> ("APPLE", 3).
const std::regex kCountKey("(.+)_NUMBER_STICKER");
const std::regex kSlotKey("(.+)_STICKER_([0-9]+)");
// These patterns are used with regex_match, so the whole key has to fit: "5_GAME_PLAY_3" is a
// play, and a longer key that merely contains it is not.
const std::regex kPlayKey("[0-9]_GAME_PLAY_[1-3]");

// The -1 for anything but a number lies outside the ranges checked below, so text where a count,
// id or level belongs is reported as broken. A real loses its fraction: 2.7 becomes 2.
int64_t asInteger(const Json& value) { return value.is_number() ? value.get<int64_t>() : -1; }

// A picture without a count key owns nothing, so the answer is 0 and no slot of it is protected in
// lostSince.
int countOf(const Settings& settings, const std::string& item) {
  auto found = settings.find(item + "_NUMBER_STICKER");
  return found == settings.end() ? 0 : int(asInteger(found->second));
}

}  // namespace

namespace {

// Runs a query, handing each row on; the first failure goes into `problem`.
template <class OnRow>
void each(sqlite3* db, const std::string& sql, std::string& problem, OnRow&& onRow) {
  // Starts as null because a failed prepare leaves no statement, and finalizing null does nothing.
  // Failure to prepare and failure while stepping then share the one exit below, where SQLITE_DONE
  // is the sole good ending.
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (code == SQLITE_OK)
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
  sqlite3_finalize(statement);
  if (code != SQLITE_DONE && problem.empty()) problem = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
}

// Opens a file for writing, checks it and hands the connection on; false with `problem` set when it cannot.
template <class Read>
bool readFile(const std::string& path, std::string& problem, Read&& read) {
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error, not a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = fmt::format("cannot open {}: {}", path, sqlite3_errmsg(db));
    // SQLite normally hands back a connection even when opening fails. It has to be closed, and
    // after its message has been read.
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  // A sound file answers with the single row "ok"; a damaged one gives a row per finding, of which
  // the last stays in `problem`.
  each(db, "PRAGMA integrity_check", problem, [&](sqlite3_stmt* row) {
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (verdict != "ok") problem = path + " fails its integrity check: " + verdict;
  });
  if (problem.empty()) read(db);
  sqlite3_close(db);
  // `read` reports into the same string, so a query that fails inside it also makes this false.
  return problem.empty();
}

}  // namespace

bool isFarmRow(const std::string& key) { return key.rfind("data.sql/", 0) == 0; }

ReadResult readSettings(const std::string& folder) {
  ReadResult result;
  const auto path = (std::filesystem::path(folder) / "settings.db").string();
  if (!std::filesystem::exists(path)) {
    result.problem = "no settings.db";
    return result;
  }
  auto& out = result.settings;
  readFile(path, result.problem, [&](sqlite3* db) {
    each(db, "SELECT key, value FROM settings", result.problem, [&](sqlite3_stmt* row) {
      // A row whose key is not text has no place in the map and is passed over.
      Json key = valueOf(row, 0);
      if (key.is_string()) out[key.get<std::string>()] = valueOf(row, 1);
    });
  });
  const auto farm = (std::filesystem::path(folder) / "data.sql").string();
  // A folder without the farm's file is a good result with no farm rows, unlike a missing
  // settings.db.
  if (result.problem.empty() && std::filesystem::is_regular_file(farm))
    readFile(farm, result.problem, [&](sqlite3* db) {
      std::vector<std::string> tables;
      each(db, "SELECT name FROM sqlite_master WHERE type = 'table'", result.problem,
           [&](sqlite3_stmt* row) { tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))); });
      for (const auto& table : tables)
        each(db, fmt::format("SELECT rowid, * FROM \"{}\"", table), result.problem, [&](sqlite3_stmt* row) {
          // Column 0 is the rowid asked for in the query. It goes into the key, so the columns
          // start at 1: row 3 of table chicken becomes "data.sql/chicken/3" with an object such as
          // {"level": 2}.
          Json columns = Json::object();
          for (int c = 1; c < sqlite3_column_count(row); ++c) columns[sqlite3_column_name(row, c)] = valueOf(row, c);
          out[fmt::format("data.sql/{}/{}", table, sqlite3_column_int64(row, 0))] = columns;
        });
    });
  result.ok = result.problem.empty();
  return result;
}

// From {a: 1, b: 2} to {a: 1, c: 3} this gives {b: null, c: 3}; applyChanges on the first state
// then yields the second.
Json changes(const Settings& before, const Settings& after) {
  Json out = Json::object();
  for (const auto& [key, value] : after) {
    auto old = before.find(key);
    if (old == before.end() || old->second != value) out[key] = value;
  }
  for (const auto& [key, value] : before)
    if (!after.count(key)) out[key] = nullptr;
  return out;
}

void applyChanges(Settings& settings, const Json& changes) {
  for (const auto& [key, value] : changes.items()) {
    if (value.is_null())
      settings.erase(key);
    else
      settings[key] = value;
  }
}

std::vector<std::string> brokenRules(const Settings& settings) {
  std::vector<std::string> broken;
  std::smatch match;
  int chickens = 0;
  for (const auto& [key, value] : settings) {
    if (std::regex_match(key, match, kCountKey)) {
      const std::string item = match[1];
      const int64_t count = asInteger(value);
      if (count < 0 || count > 10) {
        broken.push_back(fmt::format("{} holds {}", key, value.dump()));
        // A count out of range says nothing useful about the slots, so they are not examined.
        continue;
      }
      std::set<int64_t> ids;
      // Slots at or above the count are left alone: with a count of 2, an id already in slot 2
      // breaks no rule.
      for (int k = 0; k < count; ++k) {
        auto slot = settings.find(fmt::format("{}_STICKER_{}", item, k));
        const int64_t id = slot == settings.end() ? -1 : asInteger(slot->second);
        if (id < 1 || id > 159)
          broken.push_back(fmt::format("{} owns {} stickers but slot {} holds {}", item, count, k,
                                       slot == settings.end() ? "nothing" : slot->second.dump()));
        else if (!ids.insert(id).second)
          broken.push_back(fmt::format("{} owns sticker {} twice", item, id));
      }
    } else if (key.rfind("data.sql/chicken/", 0) == 0) {
      const int64_t level = value.is_object() ? asInteger(value.value("level", Json())) : -1;
      if (level < 0 || level > 10) broken.push_back(fmt::format("{} holds {}", key, value.dump()));
      // Tests for exactly 13, so a farm of fifteen is reported once and not three times.
      if (++chickens == 13) broken.push_back("the farm holds more than twelve chickens");
    } else if (std::regex_match(key, kPlayKey) && value != 0 && value != 1) {
      broken.push_back(fmt::format("{} holds {}", key, value.dump()));
    }
  }
  return broken;
}

std::vector<std::string> lostSince(const Settings& before, const Settings& during, const Settings& after) {
  std::vector<std::string> lost;
  auto shown = [](const Settings& s, const std::string& key) {
    // A missing key reads as the bare word nothing, while a stored text "nothing" is dumped with
    // its quotes, so the two cannot be confused.
    auto found = s.find(key);
    return found == s.end() ? std::string("nothing") : found->second.dump();
  };
  // The union of the three states, so that a key which vanished is looked at as well as one that
  // appeared.
  std::set<std::string> keys;
  for (const auto* s : {&before, &during, &after})
    for (const auto& entry : *s) keys.insert(entry.first);
  std::smatch match;
  for (const auto& key : keys) {
    // With 2 before and 3 during, an after of 2 or 3 passes and 4 is reported. Slots below the old
    // count are held to more: even the value from `during` is refused there, so one key can give
    // two lines.
    const std::string now = shown(after, key), was = shown(before, key), next = shown(during, key);
    if (now != was && now != next)
      lost.push_back(
          fmt::format("{} holds {}, where it held {} and the step under way would write {}", key, now, was, next));
    // A slot below the count is a sticker already shown to the child.
    if (std::regex_match(key, match, kSlotKey) && std::stoi(match[2]) < countOf(before, match[1]) && now != was)
      lost.push_back(fmt::format("{} changed from {} to {}", key, was, now));
  }
  return lost;
}

}  // namespace lost
