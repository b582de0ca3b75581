#pragma once

#include <string>

#include "core/Ref.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "scene/Scene.h"

// The first scene: settles the language, starts the update of the downloadable extras, loads the atlases and
// the number voices behind a radial progress bar, then opens the title screen.
class LoadScene : public engine::Scene {
 public:
  static engine::Ptr<engine::Scene> createScene();

  bool init();
  // One loading step; scheduled every 0.033 s.
  void loadNext(float dt);
  void menuCloseCallback();

  // The saved language for a device language code when none is saved yet ("En" for unknown codes).
  static std::string languageForDevice(const std::string& deviceCode);

  engine::ProgressTimer* getProgressBar() const { return progressBar.get(); }
  engine::Sprite* getLoadingSprite() const { return loadingSprite.get(); }
  int getLoadStep() const { return loadStep; }

 private:
  void settleLanguage();
  void loadAtlases();
  void finish();

  engine::Ptr<engine::Scale9Sprite> background;
  engine::Ptr<engine::ProgressTimer> progressBar;
  engine::Ptr<engine::Sprite> loadingSprite;
  int loadStep = 0;
};
