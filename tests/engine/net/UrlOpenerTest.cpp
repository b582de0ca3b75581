#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "net/UrlOpener.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(UrlOpener, OnlyWebAndStoreLinksReachTheHandler) {
  std::vector<std::string> opened;
  UrlOpener::setUrlHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"market://details?id=com.example.game&reviewId=0", true},
      {"market://search?q=Example", true},
      {"https://example.com/a?b=c", true},
      {"HTTP://example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://x", false},
      {"https://", false},
      {"market:details?id=x", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"", false},
      {"--version", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    EXPECT_EQ(UrlOpener::openUrl(c.url), c.allowed);
    EXPECT_EQ(opened, c.allowed ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
  // The handler's answer is passed on, and without a handler nothing opens.
  UrlOpener::setUrlHandler([](const std::string&) { return false; });
  EXPECT_FALSE(UrlOpener::openUrl("https://example.com/"));
  UrlOpener::setUrlHandler(nullptr);
  EXPECT_FALSE(UrlOpener::openUrl("https://example.com/"));
}

TEST(UrlOpener, TheDesktopHandlerPassesTheLinkAsOneArgumentWithNoShell) {
  auto dir = fs::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto record = dir / "argv";
  auto fake = dir / "xdg-open";
  // The script writes one argument per line to a .tmp file and then renames it, so the wait below
  // never finds a half-written record.
  std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
                      << ".tmp'\n"
                      << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  fs::permissions(fake, fs::perms::owner_all);
  std::string path = dir.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  // The folder goes first in PATH, so the script is found before an installed xdg-open.
  setenv("PATH", path.c_str(), 1);

  UrlOpener::setUrlHandler(UrlOpener::openOnDesktop);
  // Blank-free, so it passes the check, yet a shell would run the touch.
  std::string url = "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ");x=`id`&y='z'";
  ASSERT_TRUE(UrlOpener::openUrl(url));
  // The script may still be running when openUrl returns, hence the wait of up to 5000 x 2 ms,
  // about ten seconds.
  for (int i = 0; i < 5000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::ifstream in(record);
  std::string first, second;
  std::getline(in, first);
  EXPECT_EQ(first, url);
  // A second line would mean the link was split into several arguments.
  EXPECT_FALSE(std::getline(in, second));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  fs::remove_all(dir);
}
