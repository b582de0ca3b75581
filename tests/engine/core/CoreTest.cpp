/*
 * Checks four core pieces one by one: reference counting, the queue that carries functions to the
 * main thread, conversions of the variant value, and file lookup with whole-file writes. The queue
 * and the file service are reached through shared instances, so the search paths set here outlive
 * the test that sets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/Files.h"
#include "core/MainQueue.h"
#include "core/Ref.h"
#include "core/Value.h"

using namespace engine;

namespace {
struct Counted : Ref {
  explicit Counted(int* deaths) : deaths(deaths) {}
  ~Counted() override { ++*deaths; }
  int* deaths;
};
}  // namespace

TEST(Ref, LastPointerDeletesTheObject) {
  int deaths = 0;
  {
    Ptr<Counted> a = make<Counted>(&deaths);
    Ptr<Counted> b = a;
    EXPECT_EQ(a->referenceCount(), 2);
    a = nullptr;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(b->referenceCount(), 1);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(MainQueue, RunsFunctionsFromOtherThreadsOnDrainInOrder) {
  std::vector<int> seen;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) runOnMainThread([&seen, i] { seen.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(seen.empty());
  // The outer function posts another one while the queue is being drained. The first drain yields
  // 0, 1, 2 and leaves the inner function for the second, so work that reposts itself cannot keep
  // one drain going forever.
  MainQueue::instance().post([&] { runOnMainThread([&] { seen.push_back(99); }); });
  MainQueue::instance().drain();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  MainQueue::instance().drain();
  EXPECT_EQ(seen.back(), 99);
}

TEST(Value, ConvertsBetweenKinds) {
  EXPECT_EQ(Value("12").asInt(), 12);
  EXPECT_FLOAT_EQ(Value(3).asFloat(), 3.f);
  EXPECT_EQ(Value(7).asString(), "7");
  EXPECT_FALSE(Value("0").asBool());
  Value map(ValueMap{{"a", Value(ValueVector{1, 2})}});
  EXPECT_EQ(map["a"].asVector().size(), 2u);
  EXPECT_TRUE(map["missing"].isNull());
  // Asking for the wrong kind gives an empty map, not a failure.
  EXPECT_TRUE(Value(5).asMap().empty());
}

TEST(Files, FirstSearchPathWinsAndWritesAreWhole) {
  namespace fs = std::filesystem;
  auto root = fs::temp_directory_path() / fs::path("files-test-" + std::to_string(::getpid()));
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  Files::writeAtomically((root / "b" / "x.txt").string(), "bee", 3);
  Files::writeAtomically((root / "a" / "x.txt").string(), "ay", 2);
  auto& files = Files::instance();
  files.setSearchPaths({(root / "a").string(), (root / "b").string()});
  EXPECT_EQ(files.readText("x.txt").value(), "ay");
  EXPECT_FALSE(files.read("nothing.txt", false).has_value());
  EXPECT_FALSE(fs::exists(root / "a" / "x.txt.part"));
  fs::remove_all(root);
}
