#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <string>

#include "support/SceneStage.h"
#include "support/TestFiles.h"

// A stage for the framework's scenes that also records the log.
struct Stage : SceneStage {
  std::ostringstream logged;

  Stage() : SceneStage("stage") {}

  void SetUp() override {
    SceneStage::SetUp();
    spdlog::default_logger()->sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_st>(logged));
  }

  void TearDown() override {
    spdlog::default_logger()->sinks().pop_back();
    SceneStage::TearDown();
  }

  // A short silent sound under a resource path.
  void addSound(const std::string& path, int ms = 200) { testfiles::writeSound(res / path, ms); }

  bool logHas(const std::string& text) const { return logged.str().find(text) != std::string::npos; }
};
