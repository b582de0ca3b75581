/*
 * Passes screen names and events on to the platform's analytics service, which it asks for anew on
 * each call.
 */
#include "services/FirebaseAnalyticsManager.h"

#include "services/Services.h"

FirebaseAnalyticsManager* FirebaseAnalyticsManager::getInstance() {
  // Created on first use and never deleted, so the pointer stays valid until the process ends.
  static auto* instance = new FirebaseAnalyticsManager();
  return instance;
}

void FirebaseAnalyticsManager::init() {
  if (collectionOn) return;
  // Screens and events are forwarded without looking at this flag; it only keeps init() from
  // enabling collection twice.
  collectionOn = true;
  services::platform().analytics().setCollectionEnabled(true);
}

void FirebaseAnalyticsManager::setCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  services::platform().analytics().setCurrentScreen(screenName, screenClass);
}

void FirebaseAnalyticsManager::setLogEvent(const std::string& eventName, const std::string& parameterName,
                                           const std::string& parameterValue) {
  services::platform().analytics().logEvent(eventName, parameterName, parameterValue);
}
