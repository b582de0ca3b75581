#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Host.h"
#include "core/Files.h"
#include "core/MainQueue.h"
#include "net/UrlOpener.h"
#include "scene/Director.h"
#include "services/OfflineServices.h"
#include "storage/KeyValueStore.h"

namespace services_test {

// What reached the host: shares, analytics screens and events, and opened links.
struct HostRecord : engine::Host::Listener {
  std::vector<std::vector<std::string>> shares, screens, events;
  std::vector<std::string> urls;
  void share(const std::string& title, const std::string& text) override { shares.push_back({title, text}); }
  void screen(const std::string& screen, const std::string& screenClass) override {
    screens.push_back({screen, screenClass});
  }
  void analytics(const std::string& name, const std::string& parameter, const std::string& value) override {
    events.push_back({name, parameter, value});
  }
};

// A writable folder and settings of its own, fresh offline services, and a host that records instead of acting.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("services-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Files::instance().setWritablePath(folder.string() + "/");
    engine::Files::instance().setSearchPaths({folder.string() + "/"});
    engine::KeyValueStore::instance().open(folder.string());
    platform::installOfflineServices();
    engine::Host::instance().setListener(&host);
    engine::UrlOpener::setUrlHandler([this](const std::string& url) {
      host.urls.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    engine::Host::instance().setListener(nullptr);
    engine::UrlOpener::setUrlHandler(nullptr);
    engine::KeyValueStore::instance().close();
    std::filesystem::remove_all(folder);
  }

  // Runs frames of the main queue (and `frame`, if given) until `done` holds; false if it never did.
  static bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& frame = {}) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::MainQueue::instance().drain();
      if (frame) frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Waits, without running the main queue, until `done` holds on the services' side.
  static bool waitFor(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::filesystem::path folder;
  HostRecord host;
};

}  // namespace services_test
