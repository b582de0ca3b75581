#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "pictures/FloodFill.h"
#include "pictures/OverwriteRenderTexture.h"
#include "render/DrawNode.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "skeletonnode/SkeletonNode.h"
#include "ui/Button.h"

class PopupDoneStageNumberTracing;

// The picture game: one of the thirty pictures (Lib::index_item in itemNames), played in three phases.
//   1. connect the dots: a white cover hides the line art; the finger follows the dash layout's path and every
//      dot reached erases a hole (NumberTracingDash.cpp);
//   2. paint by number: a tap on a number floods its regions of the line art with its colour
//      (NumberTracingPaint.cpp, the fill itself in FloodFill.cpp);
//   3. the animated picture reacts to taps (the phase files of the animated picture);
// then a sticker and the end-of-stage popup (the stage-end file). This file's class is the frame they share;
// each phase adds its own member definitions in a file of its own.
class NumberTracing : public AdsScene {
 public:
  // z-orders of the game layer's children.
  static constexpr int kBackgroundZ = 0;
  static constexpr int kPaintTextureZ = 100;
  static constexpr int kPaintLayoutZ = 200;
  static constexpr int kCoverZ = 300;
  static constexpr int kPictureZ = 400;
  static constexpr int kPaintNumberZ = 405;
  static constexpr int kButtonZ = 500;
  static constexpr int kGuideBadgeZ = 550;
  static constexpr int kGuideZ = 600;
  static constexpr int kPopupZ = 1500;

  static constexpr const char* kDashLayoutPattern = "images/csb_dash/%s_DASH.csb";
  static constexpr const char* kPaintLayoutPattern = "images/csb_paint/%s_PAINT.csb";

  // A plain scene holding a new game, set up; the scene stays empty when the set-up fails. Scene type 9.
  static engine::Ptr<engine::Scene> createScene();

  // Reseeds rand() from the clock in seconds and clears the last sticker award.
  NumberTracing();
  ~NumberTracing() override;

  // The set-up: background, picture, guides, buttons, paint phase, dash phase, listeners.
  virtual bool init();
  void update(float dt) override;

  // --- Frame (NumberTracing.cpp) ---
  const std::string& itemName() const { return item; }
  float s() const;  // the shared sprite scale
  // The layouts' scale: s, or s x 0.85 for BEARBALL.
  float layoutScale() const;
  engine::Size visibleSize() const;
  engine::Vec2 centre() const;
  void createDoneButton();
  // A badge sprite for the number: red for 1 when markFirst, two digits above 9; its scale is left to the caller.
  engine::Ptr<engine::Sprite> createSpriteNumber(int number, bool markFirst);
  // Idle guides.
  void actionGuideDash();
  void actionMoveForGuide();
  void createNumberGuideDash();
  void actionGuidePaint();
  void actionGuideItemAction(int delay);
  // The phase-3 guide rule of the current picture, run per frame while itemGuideShown is clear.
  void updateItemGuide();
  // Particle bursts that remove themselves particleExtraLife after their own duration.
  void createParticle(const std::string& name, engine::Vec2 position);
  void createParticleDefault(engine::Vec2 position);
  void createParticleCongratulation();
  // The leaving operations (stage end) start with this: false when input is already off; otherwise it clears
  // inputEnabled for good, so that the delayed re-enable after a fill cannot undo the leaving.
  bool beginLeaving();

  // --- Connect the dots (NumberTracingDash.cpp) ---
  void createDashGame();
  // False (logged) when the dash layout breaks its rules; then only the buttons work.
  bool dashLayoutValid() const { return dashUsable; }
  bool onTouchBegan(engine::Touch& touch);
  void onTouchMoved(engine::Touch& touch);
  void onTouchEnded(engine::Touch& touch);
  void onTouchCancelled(engine::Touch& touch);
  void drawDotOnTexture(int index);
  bool checkSoundWrongConnect(engine::Vec2 location);
  void setSoundWrongConnect();
  void setSoundConnectDot() { soundConnectDot = true; }
  // The number's voice through the sound manager, which obeys the sound setting.
  void playSoundNumber(int number);
  // The world position of a sprite of the hit copy.
  engine::Vec2 hitWorldPosition(engine::Node* node) const;

  // --- Paint by number (NumberTracingPaint.cpp) ---
  void createPaintGame();
  void touchForNumberPaint();
  bool onNumberPaintTouch(engine::Sprite* carrier, engine::Touch& touch);
  // One fill from a seed in the paint layout's space; the last seed of a tap re-enables input 0.1 s later.
  void floodFill(int x, int y, bool lastSeed);
  void drawDotForFill(engine::Vec2 point);
  void endPainting();

  // --- Stage end and popup (the stage-end file) ---
  void stageEndReward();
  void setSticker();
  void doneStage();
  void restart();
  void nextStage();
  void goToChooseGame();
  void goToHome();
  void onBackButton();
  void onAdsRewarded() override;

  // --- Animated picture (the animated-picture files) ---
  void touchForItemAction();
  void touchForApple();
  void touchForBoat();
  void touchForBanana();
  void touchForFlower();
  void touchForHeart();
  void touchForPear();
  void touchForMushroom();
  void touchForSnowman();
  void touchForBell();
  void touchForStar();
  void touchForButterfly();
  void touchForYacht();
  void touchForDinosaur();
  void touchForCat();
  void touchForChicken();
  void touchForBearball();
  void touchForGoblin();
  void touchForWhale();
  void touchForHippo();
  void touchForBearcandy();
  void touchForLion();
  void touchForSwan();
  void touchForRaccoon();
  void touchForPenguin();
  void touchForSquirrel();
  void touchForKangaroo();
  void touchForScrarecrow();
  void touchForHappyflower();
  void touchForSmileflower();
  void touchForHorse();
  void touchForSpriteScrarecrowTouch();

  // --- State (plain members, read by the phases and by tests) ---
  std::string item;
  bool inputEnabled = true;
  bool leaving = false;  // a leaving operation ran: input stays off
  bool dashDone = false;
  bool paintDone = false;
  bool stageDone = false;
  bool rewardGiven = false;
  bool dashStarted = false;
  bool dashUsable = false;
  int pathIndex = 0;
  int strokeIndex = 0;
  int pointCount = 0;
  int dotCount = 0;
  int lastWrongPoint = 0;
  int wrongSoundId = -1;
  bool soundConnectDot = false;
  float idleTime = 0;
  int idleLimit = 2;
  bool guideActive = true;
  bool firstGuideShown = false;
  std::vector<engine::Vec2> guidePath;
  int guideIndex = 0;
  float itemIdleTime = 0;
  bool itemGuideShown = false;
  std::vector<int> itemGuideDelay;
  bool itemTappable = true;
  float particleExtraLife = 10.0f;
  bool goNextStage = false;

  // Paint phase.
  int paintNumberCount = 0;
  int paintWidth = 0;
  int paintHeight = 0;
  int bytesPerPixel = 4;
  int alphaLimit = FloodFill::kAlphaLimit;
  engine::Color4F fillColor{1, 1, 1, 1};
  bool paintStarted = false;
  int paintedCount = 0;
  std::vector<std::string> paintedNumbers;

  // Animated picture phase.
  std::vector<std::string> boatColors{"c", "b", "g", "o", "p", "r", "v", "y"};
  int boatColorIndex = 0;
  std::vector<std::string> mushroomColors{"b1", "b2", "g", "o", "p", "v", "y"};
  std::vector<std::string> mushroomCycle;
  int mushroomColorIndex = 0;
  std::vector<std::string> bearballColors{"b", "g", "p", "r", "v", "y"};
  std::vector<std::string> bearballCycle;
  int bearballColorIndex = 0;
  int appleTapCount = 0;
  int pearTapCount = 0;
  int squirrelTapCount = 0;
  int dinosaurSoundId = -1;
  engine::Sprite* goblinTapSprite = nullptr;  // a child of the layer
  std::vector<engine::Ptr<engine::Sprite>> scrarecrowSprites;

  // --- Nodes ---
  engine::Ptr<engine::Sprite> whiteBackground;
  engine::Ptr<engine::Sprite> itemPicture;  // the full-colour picture, shown in phase 3
  engine::Ptr<engine::Sprite> guideHand;
  engine::Ptr<engine::Sprite> guideBadge;
  engine::Ptr<engine::SkeletonNode> guideSkeleton;
  engine::Ptr<engine::Button> backButton;
  engine::Ptr<engine::Button> doneButton;
  engine::Ptr<OverwriteRenderTexture> coverTexture;
  engine::Ptr<engine::Node> dashHitLayout;  // the invisible hit copy of the dash layout; stays in the scene
  std::vector<engine::Ptr<engine::Sprite>> pathDots;
  std::vector<engine::Ptr<engine::Sprite>> pathPoints;
  std::vector<engine::Ptr<engine::Sprite>> pointBadges;
  engine::Ptr<OverwriteRenderTexture> paintTexture;
  engine::Ptr<engine::Node> paintLayout;
  std::vector<engine::Ptr<engine::Sprite>> paintNumbers;
  engine::Ptr<engine::Image> lineArt;
  std::unique_ptr<FloodFill> fillMask;
  engine::Ptr<engine::DrawNode> fillDrawer;
  engine::Ptr<engine::SkeletonNode> itemSkeleton;  // the animated picture (phase 3)
  engine::Ptr<PopupDoneStageNumberTracing> popup;
};
