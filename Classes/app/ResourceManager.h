#pragma once

#include <string>

#include "core/Ref.h"
#include "net/AssetsUpdater.h"

// Keeps the downloadable extras in "Orbelu/" of the writable folder up to date. Reports progress and the end
// as custom events; nothing waits for it.
class ResourceManager {
 public:
  static constexpr const char* EVENT_PROGRESS = "__cc_Resource_Event_Progress";
  static constexpr const char* EVENT_FINISHED = "__cc_Resource_Event_Finished";

  static ResourceManager* getInstance();
  virtual ~ResourceManager() = default;

  void updateAssets(const std::string& manifestPath);
  // What the updater reports, on the main thread.
  void onUpdaterEvent(const engine::AssetsUpdater::Event& event);

  engine::AssetsUpdater* getAssetsUpdater() const { return assetsUpdater.get(); }

 private:
  ResourceManager() = default;

  engine::Ptr<engine::AssetsUpdater> assetsUpdater;
  engine::AssetsUpdater::Listener updaterListener;
};
