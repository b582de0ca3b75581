#pragma once

#include <string>
#include <vector>

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "physics/PhysicsBodyFile.h"
#include "physics/PhysicsWorld.h"
#include "render/Sprite.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "ui/Button.h"

class PopupDoneTowerGame;
class SceneManager;

// The tower-stacking game, scene type 10. A saucer sweeps across the top of the screen with a block hanging under
// it; a tap drops the block onto the tower. Each landing is counted aloud and the view climbs one block; thirty
// landings win, a block that falls past the tower onto the floor sensor loses, and the end popup offers the menu, a
// replay (theme 1) or the other theme. Lib::index_bg_tower holds the theme (1 or 2), which also sets the speed.
class TowerGame : public AdsScene {
 public:
  static constexpr int kBlockTag = 400;
  static constexpr int kSensorTag = 100;
  static constexpr int kBlocksToWin = 30;
  // Blocks stack this far apart, in design pixels: the view climbs as much per landing.
  static constexpr float kBlockStep = 226;
  static constexpr float kPhysicsStep = 0.015f;
  static constexpr float kGravity = -4000;
  static constexpr double kDesignAspect = 0.5622188905547226;  // 750 / 1334

  // One theme's lift and pace: the base block's height over the foreground, and the saucer's crossing
  // time (times aspectFactor) for blocks 1 to 10, after the 10th and after the 20th landing.
  struct Theme {
    int number;
    float baseLift;
    float crossTimes[3];
  };
  static const Theme& themeOf(int number);

  // A scene with a physics world holding a new game, set up; the scene stays empty when the set-up fails.
  static engine::Ptr<engine::Scene> createScene();

  // Preloads the sounds, reseeds rand() from the clock in seconds and starts the music.
  TowerGame();
  ~TowerGame() override;

  virtual bool init();
  void onEnterTransitionDidFinish() override;
  void update(float dt) override;

  void soundBg();
  void myUpdatePhysic(float dt);
  bool onTouchBegan(engine::Touch& touch);
  void onTouchMoved(engine::Touch&) {}
  void onTouchEnded(engine::Touch&) {}
  void onTouchCancelled(engine::Touch&) {}
  void createTower();
  // The landing rule; always lets the world process the contact.
  bool onContactBegin(engine::PhysicsContact& contact);
  // A landing: the newest dropped block meets the base or another block, in either order, while a drop is pending
  // and the game is not over. A nudge between older blocks or a touch of the floor sensor counts nothing.
  bool isLanding(const engine::Node* a, const engine::Node* b) const;
  void createNumber();
  // a's box carried into b's parent's space meets b's box.
  static bool nodeIntersectsNode(engine::Node* a, engine::Node* b);
  void goToHome();
  void replayGame();
  void nextGame();
  void onAdsRewarded() override;

  engine::PhysicsWorld* physicsWorld() const { return world; }

  // --- State (read by the end popup and the tests) ---
  int bgMusicId = -1;
  bool canLeave = true;
  engine::Ptr<engine::Sprite> actionHost, skyBack1, skyBack2, groundBack, frontBack;
  int zClouds = 250, zUfo = 300, zBlocks = 400, zHud = 500, zPopup = 1500;
  float aspectFactor = 1;
  float crossTime = 3;
  float ufoTravel = 0;
  bool ufoMovingLeft = true;
  engine::Ptr<engine::Button> homeButton;
  bool isOver = false;
  bool isCompleted = false;
  int landedCount = 0;
  std::vector<engine::Ptr<engine::Sprite>> droppedBlocks;
  engine::PhysicsBodyFile shapeLoader;
  engine::Ptr<engine::Sprite> baseBlock, ufo, hangingBlock, hangingChar;
  std::string charFile;
  std::vector<engine::Ptr<engine::Sprite>> clouds;
  engine::Ptr<engine::Sprite> floorSensor;
  int cloudSpeedDivisor = 10;
  bool readyToDrop = false;
  bool dropPending = false;
  engine::Ptr<engine::Sprite> cameraTarget;
  engine::Ptr<PopupDoneTowerGame> popup;
  SceneManager* switcher = nullptr;

 private:
  // The set-up's steps, in order.
  void addCameraTarget();
  void addBackdrop();
  void addClouds();
  void addHomeButton();
  void addBaseBlock();
  void addUfo();
  void addHangingBlock();
  void addFloorSensor();
  void listen();

  const Theme& theme() const;
  engine::Size visibleSize() const;
  float cloudOffset() const;
  static std::string randomCharFile();
  void moveUfo();
  void moveClouds();
  void leapFrogSky();
  void checkLoss();
  void land();
  void speedUp(int countBefore);
  void showPopup();
  // The three ways out share this: false when a way out was already taken.
  bool leave(int flag);

  engine::PhysicsWorld* world = nullptr;
  // The theme the game was built in; the ways out change Lib::index_bg_tower for the next game only.
  const Theme* themeRow = &themeOf(1);
};
