#pragma once

#include <string>
#include <thread>

// The desktop's services: advertising, analytics and remote configuration that never leave the machine. Their
// answers come on a thread of their own, as a network service's would. Installed, with the host methods, before
// the game starts; tests may install them again to start from a clean state and switch failures on.
namespace platform {

// Installs fresh offline services and the desktop's host methods (clearing every switch below).
void installOfflineServices();

class OfflineAds {
 public:
  // The next set-up, or the next load, of any advertisement fails with this code and message (0: no failure).
  static void failNextSetUp(int code, const std::string& message = "offline: set-up refused");
  static void failNextLoad(int code, const std::string& message = "offline: no advertisement");
  // Advertisements created since the services were installed.
  static int created();
  // The thread that the last answer came on (a default id before the first).
  static std::thread::id answerThread();
  // The last ad unit set up.
  static std::string lastAdUnit();
};

class OfflineAnalytics {
 public:
  // Collection is on unless switched off; counts how often it was switched.
  static bool collecting();
  static int switches();
};

class OfflineRemoteConfig {
 public:
  // A value that the next fetch brings.
  static void setRemoteValue(const std::string& key, const std::string& value);
  static void failNextFetch(int code);
};

}  // namespace platform
