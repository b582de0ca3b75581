#include "services/RemoteConfigManager.h"

#include "core/Log.h"
#include "storage/KeyValueStore.h"

RemoteConfigManager* RemoteConfigManager::getInstance() {
  // Held to the end of the process and never destroyed, as the engine may be gone by then.
  static auto* holder = new engine::Ptr<RemoteConfigManager>(new RemoteConfigManager());
  return holder->get();
}

void RemoteConfigManager::initRemoteConfig() {
  auto& services = services::platform();
  services.startApp();
  auto& config = services.remoteConfig();
  config.setSetting("developer_mode", "1");
  if (config.setting("developer_mode") != "1") engine::log::printf("Failed to enable developer mode");
  fetchResult = config.fetch();
}

void RemoteConfigManager::update(float) {
  if (!fetchResult || !fetchResult->finished()) return;
  auto& config = services::platform().remoteConfig();
  bool activated = config.activateFetched();
  engine::log::printf("ActivateFetched %s", activated ? "succeeded" : "failed");
  if (activated) {
    auto info = config.fetchInfo();
    engine::log::printf("Info last_fetch_time_ms=%d fetch_status=%d failure_reason=%d", int(info.lastFetchTimeMs),
                        info.status, info.failureReason);
    bool valid = config.getBoolean("isValid");
    engine::log::printf("Updated TestBoolean %d", valid ? 1 : 0);
    engine::KeyValueStore::instance().setBool(validKey, valid);
    engine::KeyValueStore::instance().flush();
  }
  fetchResult.reset();
}
