#pragma once

#include <string>

// Reports the screens shown and a few events to the analytics service (main thread only).
class FirebaseAnalyticsManager {
 public:
  static FirebaseAnalyticsManager* getInstance();
  virtual ~FirebaseAnalyticsManager() = default;

  // The first call switches collection on; later calls do nothing.
  void init();
  void setCurrentScreen(const std::string& screenName, const std::string& screenClass);
  void setLogEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);

  bool isCollectionOn() const { return collectionOn; }

 private:
  FirebaseAnalyticsManager() = default;
  bool collectionOn = false;
};
