// A fixed handful of real kills of build/playtest during sticker, digit, sound and farm play; `lost kills` runs the
// long series.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "lost/Child.h"

namespace {

TEST(Kills, EveryRestartFindsAConsistentStoreWithAllFinishedProgress) {
  if (!std::filesystem::exists(std::string(NUMBER_RESOURCES) + "images/csb_number/0_draw.csb"))
    GTEST_SKIP() << "not baked yet";
  const std::string work = std::filesystem::temp_directory_path() / ("kills-" + std::to_string(::getpid()));
  const std::string log = work + ".log";
  // Seed 2 draws a digit's plays, a sticker, the sound switch and the farm.
  lost::Child kills({LOST_PROGRAM, "kills", "--count", "4", "--seed", "2", "--work", work, "--playtest",
                     PLAYTEST_DRIVER, "--resources", NUMBER_RESOURCES, "--rows", "sticker,digit,sound,farm"},
                    log);
  std::string output;
  while (auto line = kills.readLine(240)) output += *line + "\n";
  EXPECT_EQ(kills.wait(30), 0) << output << lost::readText(log);
  EXPECT_THAT(output, testing::HasSubstr("4 kills")) << output;
  EXPECT_THAT(output, testing::HasSubstr(" 0 failures")) << output;
  std::filesystem::remove_all(work);
  std::filesystem::remove(log);
}

}  // namespace
