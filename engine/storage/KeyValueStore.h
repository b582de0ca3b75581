#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

// The persistent settings: the table settings(key, value) of "settings.db" in the writable folder.
// Every write reaches the disk before the setter returns, so nothing is lost when the process is killed.
// Booleans are stored as 0 and 1; values that a script wrote as text or integers read back by the getter's kind.
class KeyValueStore {
 public:
  static KeyValueStore& instance();

  // Chooses the folder of "settings.db" (created when missing). A damaged file is moved aside to
  // "settings.db.damaged" and a new one begun; when the folder cannot be written the settings are kept in
  // memory for this run. Answers whether the settings are saved to disk. Without a call, the first use
  // opens the writable folder of Files.
  bool open(const std::string& folder);
  void close();

  bool getBool(const std::string& key, bool fallback = false);
  int32_t getInt(const std::string& key, int32_t fallback = 0);
  std::string getString(const std::string& key, const std::string& fallback = "");
  bool has(const std::string& key);

  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int32_t value);
  void setString(const std::string& key, const std::string& value);
  void remove(const std::string& key);

  // Every write is already on disk; kept so that callers written for a buffered store read naturally.
  void flush() {}

  // A value as SQLite holds it: null, integer, real or text.
  using Stored = std::variant<std::monostate, int64_t, double, std::string>;

 private:
  KeyValueStore() = default;
  ~KeyValueStore();
  void ensureOpen();
  bool openFile(const std::string& path, std::string& damage);
  void closeFile();
  const Stored* find(const std::string& key);
  void put(const std::string& key, Stored value);
  // The SQLite error, or "" once the value is on disk.
  std::string writeThrough(const std::string& key, const Stored& value);

  std::recursive_mutex mutex_;
  bool opened_ = false;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::map<std::string, Stored> values_;
};

}  // namespace engine
