#pragma once

#include <vector>

#include "app/AdsScene.h"
#include "app/SceneType.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

class AudioManager;

// The activity menu: eight picture tiles, two a row, that fly in from both sides; a tile opens its activity,
// the home button returns to the title screen, and the back key pressed twice within 0.3 s ends the app.
class SelectModeScene : public AdsScene {
 public:
  struct Tile {
    const char* image;
    const char* screenName;
    const char* screenClass;
    SceneType scene;
  };
  static const std::vector<Tile>& tileTable();

  static engine::Ptr<engine::Scene> createScene();

  SelectModeScene();
  ~SelectModeScene() override;
  bool init();
  void update(float dt) override;

  void createListener();
  void showSubItem();
  void onHomeHandle();
  void resetTapCount() { tapCount = 0; }
  void onBackKey();
  void showTooltipExit();
  void removeTooltipExit(engine::ImageView* image);
  bool onTileBegan(engine::Touch& touch, size_t index);
  void onTileEnded(engine::Touch& touch, size_t index);
  void showHand3d(float dt);
  engine::Ptr<engine::Node> createMainItem(const std::string& frame1, const std::string& frame2, float width,
                                           float height);
  void onResetLanguage(engine::CustomEvent& event);

  engine::Sprite* tile(size_t index) const { return tiles[index].get(); }
  int tileSize() const { return tileSide; }
  bool busy() const { return isBusy; }

 private:
  const char* keyShowHelp = "HIsShowHelp";
  AudioManager* audioManager = nullptr;
  std::vector<engine::Ptr<engine::Sprite>> tiles;
  engine::Ptr<engine::TouchListener> touchListener;
  engine::Ptr<engine::KeyboardListener> keyListener;
  engine::Ptr<engine::ImageView> hand;
  int tapCount = 0;
  bool isBusy = false;
  int tileSide = 0;
};
