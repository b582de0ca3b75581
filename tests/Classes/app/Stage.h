#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioPlayer.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

// A stage for the framework's scenes without a window: a resources folder and a data folder of the test's own,
// a virtual clock, and frames of 1/60 s. It records the sounds started, the missing files and the log.
struct Stage : testing::Test {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("stage-" + std::to_string(::getpid()));
  std::vector<std::pair<std::string, bool>> started;
  std::vector<std::string> missing;
  std::ostringstream logged;
  double seconds = 0;

  void SetUp() override {
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(root / "res");
    fs::create_directories(root / "data");
    engine::Clock::instance().useVirtual(1768478400, 1);
    engine::Files::instance().setSearchPaths({(root / "res").string() + "/"});
    engine::Files::instance().setWritablePath((root / "data").string());
    engine::KeyValueStore::instance().open((root / "data").string());
    engine::Director::instance().reset();
    engine::Director::instance().setVisibleSize({750, 1334});
    engine::AudioPlayer::instance().setPlayObserver([this](const std::string& path, bool loop) {
      started.push_back({path, loop});
    });
    engine::log::setMissingObserver([this](const std::string& what) { missing.push_back(what); });
    spdlog::default_logger()->sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_st>(logged));
  }

  void TearDown() override {
    spdlog::default_logger()->sinks().pop_back();
    engine::AudioPlayer::instance().setPlayObserver({});
    engine::AudioPlayer::instance().stopAll();
    engine::log::setMissingObserver({});
    engine::Director::instance().reset();
    engine::KeyValueStore::instance().close();
    std::filesystem::remove_all(root);
  }

  // `seconds` counts the frame being run, so that what happens inside it is stamped with its time.
  void frame() {
    seconds += 1.0 / 60;
    engine::Clock::instance().advance(1.0 / 60);
    engine::Director::instance().step(1.0f / 60);
    engine::AudioPlayer::instance().update();
  }
  void wait(double s) {
    for (long i = 0, n = std::max(1L, std::lround(s * 60)); i < n; ++i) frame();
  }

  // A short sound file under a resource path (the player reads the bytes, whatever the name says).
  void addSound(const std::string& path, int ms = 200) {
    int samples = 22050 * ms / 1000;
    std::string out = "RIFF";
    auto put = [&out](uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
    };
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    out += "data";
    put(samples * 2, 4);
    out.append(size_t(samples) * 2, '\0');
    auto file = root / "res" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << out;
  }

  std::vector<std::string> startedPaths() const {
    std::vector<std::string> paths;
    for (const auto& s : started) paths.push_back(s.first);
    return paths;
  }
  bool logHas(const std::string& text) const { return logged.str().find(text) != std::string::npos; }
};
