// The disk fills while a child plays: the sticker she wins cannot be saved, which the log says, and the game plays
// on with it in memory; once there is room again the next start finds every setting saved before.
// The disk is a tmpfs of 256 KB, so the test needs the right to mount (root in most containers); without it, skipped.
#include <gmock/gmock.h>
#include <sys/mount.h>

#include <fstream>

#include "GameRun.h"
#include "lost/SavedState.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

struct SmallDisk : testing::Test {
  fs::path root = gamerun::freshFolder("disk-full").parent_path();
  fs::path disk = root / "disk", data = disk / "data";
  bool mounted = false;

  void SetUp() override {
    fs::create_directories(disk);
    mounted = ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (!mounted) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
  }
  void TearDown() override {
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
    fs::remove_all(root);
  }

  // Fills the disk, leaving `room` bytes: a page is room for a tiny file, none for a save.
  void fill(std::uintmax_t room) {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string page(4096, 'x');
    while (filler.write(page.data(), std::streamsize(page.size())) && filler.flush()) {
    }
    filler.close();
    fs::resize_file(disk / "filler", fs::file_size(disk / "filler") - room);
  }
};

TEST_F(SmallDisk, AStickerWonOnAFullDiskIsLoggedKeptForTheRunAndTheGamePlaysOn) {
  if (!gamerun::baked()) GTEST_SKIP() << "not baked yet";
  {
    gamerun::GameRun first(data, "first.log");
    first.reachActivityMenu();
    EXPECT_EQ(first.finish(), 0);
  }
  const auto before = lost::readSettings(data.string());
  ASSERT_TRUE(before.ok) << before.problem;
  fill(4096);

  // The whole picture played to its sticker; the recorder checks that the menu shows it, from memory.
  const std::string log = (root / "record.log").string();
  lost::Child play({LOST_PROGRAM, "record", "sticker", "0", "--data", data.string(), "--resources", NUMBER_RESOURCES,
                    "--locale", "en"},
                   log);
  std::string lines;
  while (auto line = play.readLine(120)) lines = *line;
  EXPECT_EQ(play.wait(30), 0) << lines;
  EXPECT_THAT(lost::readText(log), HasSubstr("disk is full"));
  EXPECT_THAT(lost::readText(log), HasSubstr("kept in memory"));

  fs::remove(disk / "filler");
  gamerun::GameRun again(data, "again.log");
  again.reachActivityMenu();
  again.playThePhone();
  EXPECT_EQ(again.finish(), 0);
  const auto after = lost::readSettings(data.string());
  ASSERT_TRUE(after.ok) << after.problem;
  for (const auto& [key, value] : before.settings) EXPECT_EQ(after.settings.at(key), value) << key;
}

TEST_F(SmallDisk, AGameStartedOnAFullDiskSaysSoAndPlays) {
  if (!gamerun::baked()) GTEST_SKIP() << "not baked yet";
  fill(0);
  gamerun::GameRun full(data, (root / "full.log").string());  // the log beside the disk, not on it
  full.reachActivityMenu();
  full.playThePhone();
  EXPECT_EQ(full.finish(), 0);
  EXPECT_THAT(full.log(), HasSubstr("is full"));
  EXPECT_THAT(full.log(), HasSubstr("kept in memory"));
}

}  // namespace
