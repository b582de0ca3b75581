#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The small interfaces of the outside services the game talks to: an advertising network (interstitials), an
// analytics collector and a remote configuration. The platform layer implements them and installs its
// implementation before the game starts; the managers of this folder are the only callers.
namespace services {

// What became of one asynchronous call.
struct Outcome {
  bool finished = false;
  int error = 0;  // 0 for success
  std::string message;
  bool succeeded() const { return finished && error == 0; }
};

// The result of one asynchronous call, filled in once by the service on a thread of its own. Queries may come
// from any thread; the callback given to whenFinished runs on the service's thread (or at once, on the caller's
// thread, when the call has already finished).
class Task {
 public:
  using Callback = std::function<void(const Outcome&)>;
  bool finished() const;
  Outcome outcome() const;
  void whenFinished(Callback callback);
  // By the service: the first call wins, later ones are ignored.
  void finish(int error, std::string message = "");

 private:
  mutable std::mutex mutex_;
  Outcome outcome_;
  std::vector<Callback> callbacks_;
};
using TaskPtr = std::shared_ptr<Task>;

// The targeting of an advertisement request.
struct AdRequest {
  enum class Gender { Unknown, Female, Male };
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
  int birthdayDay = 0, birthdayMonth = 0, birthdayYear = 0;
  Gender gender = Gender::Unknown;
  bool childDirected = false;
  std::vector<std::string> testDevices;
};

// The host's view that an advertisement covers; opaque to the game.
using AdParent = const void*;

// A full-screen advertisement: set up for an ad unit, then loaded, then shown.
class InterstitialAd {
 public:
  // Whether the advertisement covers the screen.
  enum PresentationState { kHidden = 0, kCoveringScreen = 1 };

  // Hears the presentation state change, on the service's thread.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnPresentationStateChanged(InterstitialAd* ad, int state) = 0;
  };

  virtual ~InterstitialAd() = default;
  virtual TaskPtr setUp(AdParent parent, const std::string& adUnit) = 0;
  virtual TaskPtr load(const AdRequest& request) = 0;
  virtual TaskPtr show() = 0;
  // The last call of each kind, or nullptr before the first.
  virtual TaskPtr lastSetUp() const = 0;
  virtual TaskPtr lastLoad() const = 0;
  virtual TaskPtr lastShow() const = 0;
  virtual int presentationState() const = 0;
  // The listener must outlive the advertisement; nullptr for none.
  virtual void setListener(Listener* listener) = 0;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void setCollectionEnabled(bool on) = 0;
  virtual void setCurrentScreen(const std::string& screen, const std::string& screenClass) = 0;
  virtual void logEvent(const std::string& name, const std::string& parameter, const std::string& value) = 0;
};

class RemoteConfig {
 public:
  struct FetchInfo {
    long long lastFetchTimeMs = 0;
    int status = 0;         // 0 never fetched, 1 fetched, 2 failed
    int failureReason = 0;  // 0 none, 1 error
  };
  virtual ~RemoteConfig() = default;
  // Named settings of the service itself; "developer_mode" reads "1" while developer mode is on.
  virtual void setSetting(const std::string& name, const std::string& value) = 0;
  virtual std::string setting(const std::string& name) const = 0;
  virtual TaskPtr fetch() = 0;
  // Makes the last fetched values the active ones; false when there was nothing new to activate.
  virtual bool activateFetched() = 0;
  virtual FetchInfo fetchInfo() const = 0;
  // An active value as a boolean: "1", "true", "yes" and "on" are true; a missing key is false.
  virtual bool getBoolean(const std::string& key) const = 0;
};

// The whole of a platform's services.
class Platform {
 public:
  virtual ~Platform() = default;
  // The shared start of the services, before any other call; true once started.
  virtual bool startApp() = 0;
  virtual bool startAds() = 0;
  virtual bool startAnalytics() = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitialAd() = 0;
  virtual AdParent adParent() = 0;
  virtual Analytics& analytics() = 0;
  virtual RemoteConfig& remoteConfig() = 0;
};

// Installs a platform's services (the platform layer does so before the game starts; tests install their own).
void install(std::shared_ptr<Platform> platform);
// The installed services; without any, a stand-in whose calls all fail and whose analytics drop everything.
Platform& platform();

// Starts the services at launch: the shared start, then advertising, then analytics. False when any failed.
bool start();

}  // namespace services
