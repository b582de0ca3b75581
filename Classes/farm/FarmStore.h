#pragma once

#include <string>
#include <vector>

#include "farm/FarmTime.h"

struct sqlite3;

// One chicken of the farm as it stands after a load: its row, and the seconds left until it turns hungry.
struct FarmChicken {
  int id = 0, level = 0, sex = 0, eggs = 0, hungry = 0;
  float hungerRemaining = 0;
};

// One egg lying on the ground: its ID, its mother's chicken ID, and whether the mother is still on the farm.
struct FarmEgg {
  int id = 0, mother = 0, belong = 1;
};

// Everything the farm scene starts from.
struct Farm {
  bool existing = false;  // the farm had been set up before this build
  bool firstRun = false;  // two new eggs: the scene shows them as a new farm
  std::vector<FarmChicken> chickens;
  std::vector<FarmEgg> eggs;
  bool slotBusy[2] = {false, false};
  float slotRemaining[2] = {0, 0};
  int eggsInIncubator = 0;
  bool guideDone = false;          // "SET_GUIDE"
  bool firstClickEgg = false;      // "SET_FIRST_CLICK_EGG"
  bool firstClickBug = false;      // "SET_FIRST_CLICK_BUG"
  bool firstClickChicken = false;  // "SET_FIRST_CLICK_CHICKEN"
  int chickensInCoop = 0;          // "NUMBER_OF_CHICKENS_IN_CAGE"
};

// The farm's flock in the SQLite file "data.sql" of the writable folder, and its incubator, guides and coop
// counter in the key-value store. Both are written through at the moment something changes. Statements that
// belong together run in one transaction, so the file never holds half a change; a failed one is logged and the
// file keeps what it had. A child's farm is weeks of play: a damaged file is moved aside, never deleted.
class FarmStore {
 public:
  static constexpr const char* kFileName = "data.sql";
  static constexpr float kHungerSeconds = 43200;
  static constexpr float kHatchSeconds = 900;
  static constexpr int kMaxChickens = 12;
  static constexpr int kTopLevel = 10;

  // Keys of the key-value store.
  static constexpr const char* kSetUp = "CHECKEXIST";
  static constexpr const char* kGuideDone = "SET_GUIDE";
  static constexpr const char* kFirstClickEgg = "SET_FIRST_CLICK_EGG";
  static constexpr const char* kFirstClickBug = "SET_FIRST_CLICK_BUG";
  static constexpr const char* kFirstClickChicken = "SET_FIRST_CLICK_CHICKEN";
  static constexpr const char* kChickensInCoop = "NUMBER_OF_CHICKENS_IN_CAGE";
  // Slot 1 or 2: its busy key and its six time keys.
  static std::string slotBusyKey(int slot);
  static std::vector<std::string> slotTimeKeys(int slot);

  FarmStore() = default;
  ~FarmStore();
  FarmStore(const FarmStore&) = delete;
  FarmStore& operator=(const FarmStore&) = delete;

  // Opens the file (created when missing) and reads the farm: the first set-up, a load, or a farm seeded anew
  // when the file is missing, damaged or holds no chickens. An incubator slot that has run out while the farm
  // had room hatches here. The connection stays open until the store is destroyed.
  Farm load(const std::string& path);
  bool isOpen() const { return db != nullptr; }
  const std::string& path() const { return filePath; }

  // --- Changes to the file, each one transaction ---
  // A new chicken: its chicken row (level 0, not hungry, no eggs) and its time row of 1s.
  bool insertChicken(int id, int sex);
  bool setHungry(int id, int hungry);
  bool setLevel(int id, int level);
  bool writeTime(int id, const LocalTime& time);
  // A completed meal: the level, fed again, and the time of the meal.
  bool levelUp(int id, int level, const LocalTime& time);
  // A hen lays: her count, then the egg's row.
  bool lay(int motherId, int count, int eggId);
  // An egg leaves the ground for the incubator; motherCount < 0 leaves every chicken's count alone.
  bool eggIntoIncubator(int eggId, int motherId, int motherCount);
  // A chicken leaves for the coop: its rows go and its eggs on the ground are no longer counted against it.
  bool moveIntoCoop(int id, const std::vector<int>& herEggs);

  // --- Keys ---
  // The egg's slot: its time first, then its busy key, so that a busy slot always has the time it started.
  static void markSlotBusy(int slot, const LocalTime& time);
  static void freeSlot(int slot);
  static void setFlag(const char* key);
  static void setChickensInCoop(int count);

 private:
  struct Rows {
    bool chickenTable = false, eggTable = false, timeTable = false;
    std::vector<FarmChicken> chickens;
    std::vector<FarmEgg> eggs;
    std::vector<std::pair<int, LocalTime>> times;
  };
  bool openFile(const std::string& path);
  void close();
  // Moves a damaged file (and its journal) to the first free "<path>.damaged" name.
  void keepAside(const std::string& path);
  Rows readRows(bool& damaged);
  // Creates what is missing and seeds the rooster egg 1 and the hen egg 2, in one transaction.
  bool seed(const Rows& rows);
  void settleHunger(Farm& farm, const Rows& rows);
  void settleSlots(Farm& farm);
  static void readKeys(Farm& farm);
  static void writeFirstRunKeys();
  // Runs the statements in one transaction; false (and logged) when one fails, the file then unchanged.
  bool together(const char* what, const std::vector<std::string>& statements);

  sqlite3* db = nullptr;
  std::string filePath;
};
