/*
 * Runs real programs through run() and checks the three results a caller has to tell apart:
 * success with its output, failure with a status and error text, and a program that cannot be
 * started.
 */
#include <gtest/gtest.h>

#include "common/Run.h"

using namespace bake;

TEST(VoiceRun, ReportsStatusOutputAndWhyItFailed) {
  auto echoed = run({"printf", "%s|%s", "two words", "$HOME;*"});
  EXPECT_TRUE(echoed.ok());
  EXPECT_EQ(echoed.output, "two words|$HOME;*") << "arguments go to the program as they are, with no shell between";

  auto failed = run({"ls", "/no/such/folder"});
  EXPECT_FALSE(failed.ok());
  EXPECT_GT(failed.status, 0);
  EXPECT_NE(failed.errors.find("/no/such/folder"), std::string::npos);
  // A search from position 0 backwards can match only there, so this asks for the prefix "ls: ".
  EXPECT_EQ(describe({"ls", "/no/such/folder"}, failed).rfind("ls: ", 0), 0u);

  auto missing = run({"no-such-program-anywhere"});
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.errors.find("cannot start no-such-program-anywhere"), std::string::npos);
  EXPECT_TRUE(findProgram("no-such-program-anywhere").empty());
  EXPECT_EQ(findProgram("ls").front(), '/');
}
