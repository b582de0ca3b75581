/*
 * Stands in for the advertising, analytics and remote configuration services without a network.
 * Calls that answer with a task queue their work on one worker thread, which runs it, notes its
 * own thread id and finishes the task. The services of one installation share a Switches object,
 * through which the static test functions at the end inject failures and read counters. Installing
 * again swaps in a new Switches object, while older services keep the one they were built with.
 * The host methods registered beside them answer the game's helper calls on the desktop.
 */
#include "services/OfflineServices.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "app/Device.h"
#include "app/Host.h"
#include "core/Log.h"
#include "scene/Director.h"
#include "services/JavaBridge.h"
#include "services/Services.h"

namespace platform {

namespace {

using services::TaskPtr;

// One worker thread for every offline service, running jobs in the order they came.
class ServiceThread {
 public:
  // Never destroyed: the thread waits for work until the process ends.
  static ServiceThread& instance() {
    // A static pointer to a heap object has no destructor to run at exit, so the detached thread
    // cannot find its mutex or queue destroyed.
    static auto* worker = new ServiceThread();
    return *worker;
  }
  void post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    // Notified after the lock is released, so the worker does not wake only to block on the mutex.
    wake_.notify_one();
  }

 private:
  ServiceThread() {
    std::thread([this] { run(); }).detach();
  }
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping and after each wake-up, so a job posted before
        // the wait began is not missed and a spurious wake-up takes nothing from an empty queue.
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs without the lock, so a job may post another one. Jobs must not throw, since an
      // exception leaving the thread ends the process, and a slow job holds up those behind it.
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
};

// The switches and counters the tests read, shared by the services of one installation.
struct Switches {
  // Guards the fields below, which are touched both by the callers' threads and by the worker.
  std::mutex mutex;
  int failSetUp = 0, failLoad = 0, failFetch = 0;
  std::string failSetUpMessage, failLoadMessage;
  int created = 0;
  std::thread::id answerThread;
  std::string lastAdUnit;
  std::map<std::string, std::string> remoteValues;
  bool collecting = true;
  int switches = 0;

  // Takes a pending failure: its code (0 for none) and message.
  std::pair<int, std::string> take(int& code, std::string& message) {
    // The arguments are fields of this same object, so code and message are read and reset under
    // one lock. After failNextLoad(3, "x") the first take gives {3, "x"} and the next {0, ""}.
    std::lock_guard lock(this->mutex);
    return {std::exchange(code, 0), std::exchange(message, "")};
  }
  void answered() {
    std::lock_guard lock(this->mutex);
    answerThread = std::this_thread::get_id();
  }
};

// Returns a reference so that an installation can replace the pointer itself. Being local to the
// function, the static is ready even when the start-up installation below runs during static
// initialisation.
std::shared_ptr<Switches>& currentSwitches() {
  static auto current = std::make_shared<Switches>();
  return current;
}

// Returns an unfinished task at once and leaves the work to the worker thread. The job shares
// ownership of state and task, so both last until the answer even if the caller drops them.
TaskPtr answerLater(const std::shared_ptr<Switches>& state, std::function<std::pair<int, std::string>()> work) {
  auto task = std::make_shared<services::Task>();
  ServiceThread::instance().post([state, task, work = std::move(work)] {
    auto [code, message] = work();
    // Recorded before the task finishes, so whoever sees the finished task can already read the
    // thread of its answer.
    state->answered();
    task->finish(code, message);
  });
  return task;
}

class OfflineInterstitial : public services::InterstitialAd, public std::enable_shared_from_this<OfflineInterstitial> {
 public:
  explicit OfflineInterstitial(std::shared_ptr<Switches> state) : state_(std::move(state)) {}

  TaskPtr setUp(services::AdParent, const std::string& adUnit) override {
    {
      std::lock_guard lock(state_->mutex);
      // Recorded on the caller's thread at once, even if the set-up then fails.
      state_->lastAdUnit = adUnit;
    }
    // The job holds the advertisement alive until it has run. This needs an object already owned
    // by a shared_ptr, as createInterstitialAd() makes it.
    auto self = shared_from_this();
    auto task = answerLater(state_, [self, adUnit] {
      // An injected failure comes before the check of the ad unit, so it is used up even when the
      // unit is empty.
      auto failure = self->state_->take(self->state_->failSetUp, self->state_->failSetUpMessage);
      if (failure.first) return failure;
      if (adUnit.empty()) return std::pair<int, std::string>{1, "offline: no ad unit"};
      self->setUp_ = true;
      return std::pair<int, std::string>{0, ""};
    });
    remember(lastSetUp_, task);
    return task;
  }

  TaskPtr load(const services::AdRequest&) override {
    auto self = shared_from_this();
    auto task = answerLater(state_, [self] {
      // Checked before the injected failure is taken, so a load without a set-up answers 2 and
      // leaves that failure waiting for a later load.
      if (!self->setUp_) return std::pair<int, std::string>{2, "offline: not set up"};
      auto failure = self->state_->take(self->state_->failLoad, self->state_->failLoadMessage);
      if (failure.first) return failure;
      self->loaded_ = true;
      return std::pair<int, std::string>{0, ""};
    });
    remember(lastLoad_, task);
    return task;
  }

  // Nothing can be drawn over the desktop's window: the advertisement covers and uncovers it at once.
  TaskPtr show() override {
    auto self = shared_from_this();
    auto task = answerLater(state_, [self] {
      if (!self->loaded_) return std::pair<int, std::string>{3, "offline: nothing loaded"};
      // Both changes reach the listener on the worker thread, before the show's task finishes.
      self->present(kCoveringScreen);
      self->present(kHidden);
      return std::pair<int, std::string>{0, ""};
    });
    remember(lastShow_, task);
    return task;
  }

  TaskPtr lastSetUp() const override { return recalled(lastSetUp_); }
  TaskPtr lastLoad() const override { return recalled(lastLoad_); }
  TaskPtr lastShow() const override { return recalled(lastShow_); }
  int presentationState() const override { return presentation_.load(); }

  void setListener(Listener* listener) override {
    // Waits for a call under way, so a listener taken away is never called afterwards.
    std::lock_guard lock(listenerMutex_);
    listener_ = listener;
  }

 private:
  void present(int next) {
    // Stored before the listener is called, so presentationState() read inside the callback
    // already gives the new state.
    presentation_ = next;
    std::lock_guard lock(listenerMutex_);
    // Called with listenerMutex_ held, so a listener must not call setListener() from here: the
    // mutex is not recursive.
    if (listener_) listener_->OnPresentationStateChanged(this, next);
  }
  void remember(TaskPtr& slot, const TaskPtr& task) {
    // Copying a shared_ptr while another thread assigns it is a data race, so the three slots are
    // written and read under this lock.
    std::lock_guard lock(tasksMutex_);
    slot = task;
  }
  TaskPtr recalled(const TaskPtr& slot) const {
    std::lock_guard lock(tasksMutex_);
    return slot;
  }

  std::shared_ptr<Switches> state_;
  // Set by the worker and not cleared again: a later failed load leaves an advertisement loaded,
  // and so does a show.
  std::atomic<bool> setUp_{false}, loaded_{false};
  std::atomic<int> presentation_{kHidden};
  mutable std::mutex tasksMutex_;
  TaskPtr lastSetUp_, lastLoad_, lastShow_;
  std::mutex listenerMutex_;
  Listener* listener_ = nullptr;
};

// Screens and events go to the host, which logs them (the shell) or reports them (the playtest driver).
class OfflineAnalyticsService : public services::Analytics {
 public:
  explicit OfflineAnalyticsService(std::shared_ptr<Switches> state) : state_(std::move(state)) {}
  void setCollectionEnabled(bool on) override {
    std::lock_guard lock(state_->mutex);
    state_->collecting = on;
    // Counts calls, not changes: switching on twice adds 2.
    ++state_->switches;
  }
  void setCurrentScreen(const std::string& screen, const std::string& screenClass) override {
    if (collecting()) engine::Host::instance().logScreen(screen, screenClass);
  }
  void logEvent(const std::string& name, const std::string& parameter, const std::string& value) override {
    if (collecting()) engine::Host::instance().logEvent(name, parameter, value);
  }

 private:
  bool collecting() {
    // The flag is copied and the lock released before the host is called, so the host does not run
    // under the mutex.
    std::lock_guard lock(state_->mutex);
    return state_->collecting;
  }
  std::shared_ptr<Switches> state_;
};

class OfflineRemoteConfigService : public services::RemoteConfig {
 public:
  explicit OfflineRemoteConfigService(std::shared_ptr<Switches> state)
      : state_(std::move(state)), values_(std::make_shared<Values>()) {}

  void setSetting(const std::string& name, const std::string& value) override {
    std::lock_guard lock(values_->mutex);
    values_->settings[name] = value;
  }
  std::string setting(const std::string& name) const override {
    std::lock_guard lock(values_->mutex);
    auto found = values_->settings.find(name);
    // A setting that was never made reads the same as an empty one.
    return found == values_->settings.end() ? "" : found->second;
  }
  TaskPtr fetch() override {
    return answerLater(state_, [values = values_, state = state_] {
      int code = 0;
      std::map<std::string, std::string> remote;
      {
        // The failure and the remote values are read when the job runs, not when fetch() is
        // called. This lock ends with the block, so the two mutexes are not held together.
        std::lock_guard lock(state->mutex);
        code = std::exchange(state->failFetch, 0);
        remote = state->remoteValues;
      }
      auto now =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
      std::lock_guard lock(values->mutex);
      // A refused fetch also updates the time and the status, but leaves the values fetched
      // earlier, and whether they are pending, as they were.
      values->info.lastFetchTimeMs = now.count();
      values->info.status = code ? 2 : 1;
      values->info.failureReason = code ? 1 : 0;
      if (!code) {
        // Replaces the whole earlier set instead of merging into it. getBoolean() does not see the
        // values until activateFetched() moves them on.
        values->fetched = std::move(remote);
        values->pending = true;
      }
      return std::pair<int, std::string>{code, code ? "offline: fetch refused" : ""};
    });
  }
  bool activateFetched() override {
    std::lock_guard lock(values_->mutex);
    // True once for what has been fetched since the last activation: two successful fetches
    // followed by two activations give true, then false.
    if (!values_->pending) return false;
    values_->active = values_->fetched;
    values_->pending = false;
    return true;
  }
  FetchInfo fetchInfo() const override {
    std::lock_guard lock(values_->mutex);
    return values_->info;
  }
  bool getBoolean(const std::string& key) const override {
    std::lock_guard lock(values_->mutex);
    auto found = values_->active.find(key);
    if (found == values_->active.end()) return false;
    std::string v = found->second;
    // Lower-cased first, so "TRUE" and "On" count as true, while "2" or " true" with its space do
    // not. The parameter is unsigned char because std::tolower is undefined for negative values.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return v == "1" || v == "true" || v == "yes" || v == "on";
  }

 private:
  // Shared with the fetches on their way, which may outlive the service.
  struct Values {
    std::mutex mutex;
    std::map<std::string, std::string> settings, fetched, active;
    FetchInfo info;
    bool pending = false;
  };
  std::shared_ptr<Switches> state_;
  std::shared_ptr<Values> values_;
};

class OfflinePlatform : public services::Platform {
 public:
  // Members are initialised in the order of their declaration, so remoteConfig_ comes last and may
  // take the pointer by move. Moving the declarations around could hand an empty pointer to the
  // others.
  explicit OfflinePlatform(std::shared_ptr<Switches> state)
      : state_(state), analytics_(state), remoteConfig_(std::move(state)) {}
  bool startApp() override { return true; }
  bool startAds() override { return true; }
  bool startAnalytics() override { return true; }
  std::shared_ptr<services::InterstitialAd> createInterstitialAd() override {
    {
      std::lock_guard lock(state_->mutex);
      ++state_->created;
    }
    return std::make_shared<OfflineInterstitial>(state_);
  }
  // The desktop has no view of its own to hand over.
  services::AdParent adParent() override { return nullptr; }
  services::Analytics& analytics() override { return analytics_; }
  services::RemoteConfig& remoteConfig() override { return remoteConfig_; }

 private:
  std::shared_ptr<Switches> state_;
  OfflineAnalyticsService analytics_;
  OfflineRemoteConfigService remoteConfig_;
};

// A tablet's shortest side is at least 600 points at 160 dots per inch.
bool desktopIsTablet() {
  auto size = engine::Director::instance().visibleSize();
  // The floor of 1 keeps the division valid when no density is known. 1200 points at 320 dpi give
  // 1200 x 160 / 320 = 600, a tablet; 1080 at 480 give 360, not one.
  float dpi = std::max(1.f, engine::Director::instance().dpi());
  return std::min(size.width, size.height) * 160.f / dpi >= 600.f;
}

void registerHostMethods() {
  using services::JavaBridge;
  auto& table = services::HostMethods::instance();
  const std::string helper = JavaBridge::kHelperClass;
  // The desktop's share sheet is the clipboard (the shell) or a report (the playtest driver).
  table.add(helper, "AndroidShareText", JavaBridge::kTwoStrings, [](const std::vector<std::string>& arguments) {
    // The two strings are passed on in reverse order. With fewer than two, nothing is shared and
    // the answer is still an empty value.
    if (arguments.size() >= 2) engine::Host::instance().share(arguments[1], arguments[0]);
    return engine::Value();
  });
  table.add(helper, "openSocialPage", JavaBridge::kTwoStrings, [](const std::vector<std::string>& arguments) {
    // Only the second string is used, as the address to open.
    if (arguments.size() >= 2) engine::Host::instance().openUrl(arguments[1]);
    return engine::Value();
  });
  table.add(helper, "saveToAlbum", JavaBridge::kTwoStrings, [](const std::vector<std::string>& arguments) {
    engine::log::info("saveToAlbum: the desktop has no photo album ({})", arguments.empty() ? "" : arguments[0]);
    return engine::Value();
  });
  table.add(helper, "isConnected", JavaBridge::kBoolean,
            [](const std::vector<std::string>&) { return engine::Value(true); });
  table.add(helper, "isTablet", JavaBridge::kBoolean,
            [](const std::vector<std::string>&) { return engine::Value(desktopIsTablet()); });
}

// Ready before the game's start-up hook runs.
const bool installedAtStart = (installOfflineServices(), true);

}  // namespace

void installOfflineServices() {
  // Replaced before the platform is built, so the new services start with the new switches. Jobs
  // still queued from older services hold the old object and cannot disturb the new counters.
  currentSwitches() = std::make_shared<Switches>();
  services::install(std::make_shared<OfflinePlatform>(currentSwitches()));
  registerHostMethods();
}

void OfflineAds::failNextSetUp(int code, const std::string& message) {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  // Waits for the next set-up job to run. A second call before that overwrites the first, and code
  // 0 cancels it.
  state->failSetUp = code;
  state->failSetUpMessage = message;
}

void OfflineAds::failNextLoad(int code, const std::string& message) {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  state->failLoad = code;
  state->failLoadMessage = message;
}

int OfflineAds::created() {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  return state->created;
}

std::thread::id OfflineAds::answerThread() {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  return state->answerThread;
}

std::string OfflineAds::lastAdUnit() {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  return state->lastAdUnit;
}

bool OfflineAnalytics::collecting() {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  return state->collecting;
}

int OfflineAnalytics::switches() {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  return state->switches;
}

void OfflineRemoteConfig::setRemoteValue(const std::string& key, const std::string& value) {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  // Not used up by a fetch: the value comes with each later one too, until the services are
  // installed again.
  state->remoteValues[key] = value;
}

void OfflineRemoteConfig::failNextFetch(int code) {
  auto state = currentSwitches();
  std::lock_guard lock(state->mutex);
  // Affects one fetch only; its message is fixed in fetch().
  state->failFetch = code;
}

}  // namespace platform
