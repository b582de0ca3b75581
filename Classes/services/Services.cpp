#include "services/Services.h"

#include <utility>

#include "core/Log.h"
#include "services/AdUnits.h"

namespace services {

bool Task::finished() const {
  std::lock_guard lock(mutex_);
  return outcome_.finished;
}

Outcome Task::outcome() const {
  std::lock_guard lock(mutex_);
  return outcome_;
}

void Task::whenFinished(Callback callback) {
  if (!callback) return;
  Outcome now;
  {
    std::lock_guard lock(mutex_);
    if (!outcome_.finished) {
      callbacks_.push_back(std::move(callback));
      return;
    }
    now = outcome_;
  }
  callback(now);
}

void Task::finish(int error, std::string message) {
  std::vector<Callback> callbacks;
  Outcome now;
  {
    std::lock_guard lock(mutex_);
    if (outcome_.finished) return;
    outcome_ = {true, error, std::move(message)};
    now = outcome_;
    callbacks.swap(callbacks_);
  }
  // Outside the lock, so that a callback may query the task.
  for (auto& callback : callbacks) callback(now);
}

namespace {

TaskPtr failed() {
  auto task = std::make_shared<Task>();
  task->finish(-1, "no service");
  return task;
}

// Stands in when no platform installed its services: nothing starts, every call fails at once.
class Absent : public Platform, Analytics, RemoteConfig {
 public:
  bool startApp() override { return false; }
  bool startAds() override { return false; }
  bool startAnalytics() override { return false; }
  std::shared_ptr<InterstitialAd> createInterstitialAd() override { return nullptr; }
  AdParent adParent() override { return nullptr; }
  Analytics& analytics() override { return *this; }
  RemoteConfig& remoteConfig() override { return *this; }

  void setCollectionEnabled(bool) override {}
  void setCurrentScreen(const std::string&, const std::string&) override {}
  void logEvent(const std::string&, const std::string&, const std::string&) override {}

  void setSetting(const std::string&, const std::string&) override {}
  std::string setting(const std::string&) const override { return ""; }
  TaskPtr fetch() override { return failed(); }
  bool activateFetched() override { return false; }
  FetchInfo fetchInfo() const override { return {}; }
  bool getBoolean(const std::string&) const override { return false; }
};

std::shared_ptr<Platform>& installed() {
  static std::shared_ptr<Platform> platform;
  return platform;
}

}  // namespace

void install(std::shared_ptr<Platform> platform) { installed() = std::move(platform); }

Platform& platform() {
  static Absent absent;
  auto& current = installed();
  if (current) return *current;
  return absent;
}

bool start() {
  auto& services = platform();
  if (!services.startApp()) {
    engine::log::printf("services: none on this platform");
    return false;
  }
  bool ads = services.startAds();
  bool analytics = services.startAnalytics();
  return ads && analytics;
}

std::vector<std::string> adTestDevices(const std::string& list) {
  std::vector<std::string> devices;
  size_t begin = 0;
  while (begin <= list.size()) {
    size_t end = list.find(';', begin);
    if (end == std::string::npos) end = list.size();
    std::string device = list.substr(begin, end - begin);
    auto first = device.find_first_not_of(" \t");
    auto last = device.find_last_not_of(" \t");
    if (first != std::string::npos) devices.push_back(device.substr(first, last - first + 1));
    begin = end + 1;
  }
  return devices;
}

}  // namespace services
