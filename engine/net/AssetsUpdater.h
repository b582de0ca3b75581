#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Ref.h"

namespace engine {

// Keeps a folder of downloadable files up to date with a remote manifest.
//
// The local manifest (found through Files; a newer copy saved in the storage folder wins) is JSON:
//   {"version": "3", "manifestUrl": "https://host/extras/project.manifest",
//    "versionUrl": "https://host/extras/version.manifest"}        (versionUrl is optional)
// An empty manifestUrl switches updates off.
// The remote manifest lists the files, by path relative to the storage folder:
//   {"version": "4", "packageUrl": "https://host/extras/",         (optional; else the manifest's folder)
//    "assets": [{"path": "moreGame.plist", "size": 812, "md5": "..."},
//               {"path": "icons/a.png", "size": 5120, "sha256": "..."}]}
// A version file is {"version": "4"}. A manifest that names a path outside the folder is refused whole.
// Each file is checked against its size and checksum and replaced whole; the manifest is saved last, so an
// interrupted update resumes where it stopped. The storage folder goes to the front of the search paths.
//
// Work runs on threads of the updater's own; events reach the listener on the main thread, in order.
// Dropping the last reference, even from inside the listener, aborts the transfers at once.
class AssetsUpdater : public Ref {
 public:
  enum EventCode {
    kNoLocalManifest = 0,
    kManifestDownloadFailed = 1,
    kManifestInvalid = 2,
    kNewVersionFound = 3,
    kAlreadyUpToDate = 4,  // ends an update
    kProgress = 5,
    kAssetUpdated = 6,
    kAssetFailed = 7,
    kUpdateFinished = 8,  // ends an update
    kUpdateFailed = 9,    // ends an update; downloadFailedAssets() tries the failed files again
  };
  // The asset ids of progress events for the version file and the manifest themselves.
  static constexpr const char* kVersionFileId = "@version";
  static constexpr const char* kManifestFileId = "@manifest";

  struct Event {
    int code = 0;
    std::string assetId;  // a path in the storage folder, one of the two ids above, or ""
    float percent = 0;    // of the bytes to download, for progress events
    std::string message;  // what went wrong, or the new version
  };
  using Listener = std::function<void(const Event&)>;

  // `storagePath` is created when missing.
  AssetsUpdater(const std::string& manifestName, const std::string& storagePath);
  ~AssetsUpdater() override;

  bool isLocalManifestLoaded() const;
  // The bundled manifest names no address: update() does nothing and reports nothing.
  bool updatesSwitchedOff() const;
  std::string localVersion() const;
  const std::string& storagePath() const;

  void setListener(Listener listener);
  // Checks the remote manifest and downloads what changed; does nothing while an update runs.
  void update();
  // After kUpdateFailed: downloads the files that failed, against the manifest already fetched.
  void downloadFailedAssets();

  struct Core;

 private:
  void startWork(std::function<void()> work);
  std::shared_ptr<Core> core_;
};

}  // namespace engine
