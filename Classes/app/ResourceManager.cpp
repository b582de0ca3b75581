/*
 * Drives one asset updater at a time and turns its reports into custom events for the rest of the
 * game. updateAssets replaces the updater, attaches the listener and starts it; onUpdaterEvent
 * then forwards progress, retries failures and lets the updater go after success. A run that gives
 * up after its retries dispatches no event.
 */
#include "app/ResourceManager.h"

#include "core/Files.h"
#include "core/Log.h"
#include "core/MainQueue.h"
#include "scene/Director.h"

using engine::AssetsUpdater;

namespace {

// Failed updates in a row, shared by every run; a series ends after this many retries.
int failureCount = 0;
constexpr int kRetries = 4;

}  // namespace

// The instance is never deleted here, so the listener and the queued release can hold a plain
// this.
ResourceManager* ResourceManager::getInstance() {
  static ResourceManager* instance = new ResourceManager();
  return instance;
}

void ResourceManager::updateAssets(const std::string& manifestPath) {
  // The folder name is appended directly, so the writable path has to end with a slash.
  const std::string storage = engine::Files::instance().writablePath() + "Orbelu/";
  engine::log::printf("storage path = %s manifestPath=%s", storage.c_str(), manifestPath.c_str());
  assetsUpdater = nullptr;
  assetsUpdater = engine::make<AssetsUpdater>(manifestPath, storage);
  if (!assetsUpdater->isLocalManifestLoaded()) {
    engine::log::printf("Fail to update assets, step skipped.");
    return;
  }
  updaterListener = [this](const AssetsUpdater::Event& event) { onUpdaterEvent(event); };
  assetsUpdater->setListener(updaterListener);
  assetsUpdater->update();
}

void ResourceManager::onUpdaterEvent(const AssetsUpdater::Event& event) {
  engine::log::printf("event->getEventCode():%d", event.code);
  auto& events = engine::Director::instance().events();
  switch (event.code) {
    case AssetsUpdater::kAlreadyUpToDate:
    case AssetsUpdater::kUpdateFinished: {
      // The updater is delivering this very event: let it go only once the delivery is over.
      engine::Ptr<AssetsUpdater> finished = assetsUpdater;
      // The captured pointer keeps the updater alive until this runs. The comparison spares a
      // newer updater that updateAssets may have installed in between.
      engine::runOnMainThread([this, finished] {
        if (assetsUpdater == finished) assetsUpdater = nullptr;
      });
      events.dispatchCustom(EVENT_FINISHED);
      break;
    }
    case AssetsUpdater::kProgress:
      if (event.assetId == AssetsUpdater::kVersionFileId || event.assetId == AssetsUpdater::kManifestFileId) break;
      engine::log::printf("%.2f Percent", double(event.percent));
      events.dispatchCustom(EVENT_PROGRESS, engine::Value(event.percent));
      break;
    case AssetsUpdater::kUpdateFailed:
      // From a count of 0, four failures read 0 to 3 and ask for the failed assets again; the
      // fifth reads 4, gives up and puts the count back to 0.
      if (failureCount++ < kRetries) {
        if (assetsUpdater) assetsUpdater->downloadFailedAssets();
      } else {
        failureCount = 0;
      }
      break;
    default:
      break;
  }
}
