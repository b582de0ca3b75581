#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "lost/Child.h"

// build/playtest as a child on a data folder of the test's own, asked one command at a time; its log is a file.
namespace gamerun {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline bool baked() { return fs::exists(std::string(NUMBER_RESOURCES) + "studio/NumberScene.csb"); }

// A folder named after the test and the process, emptied, with the data folder "data" in it; the logs go beside.
inline fs::path freshFolder(const std::string& name) {
  auto folder = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  return folder / "data";
}

class GameRun {
 public:
  explicit GameRun(const fs::path& data, const std::string& logName = "game.log")
      : log_((data.parent_path() / logName).string()),
        child_({PLAYTEST_DRIVER, "--data", data.string(), "--resources", NUMBER_RESOURCES, "--locale", "en"}, log_) {}
  ~GameRun() { child_.kill(); }

  Json ask(const std::string& line) {
    if (!child_.send(line)) return Json();
    auto answer = child_.readLine(60);
    if (!answer) return Json();
    Json json = Json::parse(*answer, nullptr, false);
    for (const auto& event : json.value("events", Json::array())) events_.push_back(event);
    return json;
  }
  std::string log() const { return lost::readText(log_); }

  // Runs frames, a tenth of a second of play each, until the log holds `text` or `seconds` of real time pass:
  // replies from the network arrive in real time, the game's frames much faster.
  bool waitForLog(const std::string& text, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (log().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      ask("wait 0.1");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // The centre of the first visible node made from this file.
  bool tapOn(const std::string& source) {
    for (const auto& node : ask("nodes").value("nodes", Json::array()))
      if (node["source"] == source && node["visible"] == true) {
        const auto& box = node["box"];
        ask("tap " + std::to_string((box[0].get<double>() + box[2].get<double>()) / 2) + " " +
            std::to_string((box[1].get<double>() + box[3].get<double>()) / 2));
        return true;
      }
    return false;
  }

  // From the launch to the activity menu.
  void reachActivityMenu() {
    for (int i = 0; i < 100 && ask("wait 0.1")["scene"] != "HomeScene"; ++i) {
    }
    ask("wait 0.5");
    ASSERT_TRUE(tapOn("play_button.png")) << "no play button on the title screen";
    ASSERT_EQ(ask("wait 2")["scene"], "SelectModeScene");
  }

  // A game played: the toy phone says the number of the key pressed.
  void playThePhone() {
    ASSERT_TRUE(tapOn("menuBg6.png"));
    ASSERT_EQ(ask("wait 3")["scene"], "NumberScene");
    events_.clear();
    ASSERT_TRUE(tapOn("phone_key3.png"));
    ask("wait 1");
    bool spoken = false;
    for (const auto& event : events_) spoken |= event.value("sound", "") == "number/En/3.mp3";
    EXPECT_TRUE(spoken) << "the phone did not say 3";
  }

  // The farm opens from the activity menu and its yard takes a tap.
  void openTheFarm() {
    ASSERT_TRUE(tapOn("menuBg2.png"));
    ASSERT_EQ(ask("wait 3")["scene"], "ChickenScene");
    EXPECT_EQ(ask("tap 375 500")["scene"], "ChickenScene");
  }

  // The input ends; the exit code.
  int finish() {
    child_.closeInput();
    return child_.wait(60);
  }

 private:
  std::string log_;
  lost::Child child_;
  std::vector<Json> events_;
};

}  // namespace gamerun
