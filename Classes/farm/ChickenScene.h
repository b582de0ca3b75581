#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "farm/Chicken.h"
#include "farm/FarmStore.h"
#include "render/Label.h"
#include "render/ParticleSystem.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "skeletonnode/SkeletonNode.h"
#include "ui/Button.h"

// The chicken farm, scene type 7. Chickens hatch from eggs, grow a level with each meal of counted bugs, and at
// the top level a rooster crows and a hen lays; laid eggs hatch in the two-slot incubator and grown chickens may
// move into the coop. A farm holds 2 to 12 chickens. The concerns live in files of their own:
//   the frame and the build (ChickenScene.cpp), the yard: rows, hunger, the incubator's countdown and the chicks
//   (ChickenSceneYard.cpp), feeding and level-up (ChickenSceneFeeding.cpp), eggs and the incubator
//   (ChickenSceneEggs.cpp), the coop (ChickenSceneCoop.cpp). The store is FarmStore.
// Symbols of the comments: W, H the visible size, s = Lib::scale_of_sprite (set by this scene), c =
// Lib::scale_for_chicken, n = Lib::count_of_chicken.
class ChickenScene : public AdsScene {
 public:
  // z-orders.
  static constexpr int kSpotZ = -1, kEggZ = 1, kSettledEggZ = 62, kChosenZ = 50, kChickFromIncubatorZ = 55;
  static constexpr int kBugZ = 60, kBugTargetZ = 61, kEatingBugZ = 65, kGuideZ = 70;
  // Tags of the sequences kept on actionRunner.
  static constexpr int kBugEnableTag = 1001, kAfterChangeTag = 1002;

  // A physics scene (gravity 0) holding a new farm, set up; the scene stays empty when the set-up fails.
  static engine::Ptr<engine::Scene> createScene();

  // Takes the language, reseeds rand() from the clock in seconds and loads the farm (initDatabase).
  ChickenScene();
  ~ChickenScene() override;

  virtual bool init();
  void update(float dt) override;
  void onAdsRewarded() override;

  // --- Frame and build (ChickenScene.cpp) ---
  void initDatabase();
  float s() const;
  engine::Size visibleSize() const;
  void showSpriteMachine();
  void hideSpriteMachine();
  void showCageChicken();
  void hideCageChicken();
  void showTime1();
  void showTime2();
  void goToHome();
  int getIndexOfChicken(int id) const;
  // The particle files of the farm, end size 20; life and speed when given (above 0).
  engine::Ptr<engine::ParticleSystem> makeParticle(const std::string& plist, const std::string& texture, float life = 0,
                                                   float speed = 0) const;
  void playSound(const std::string& path);
  void playSoundNumber(const std::string& path);
  void playSoundLevelUp(const std::string& path);
  void playSoundMove(const std::string& path);

  // --- Yard (ChickenSceneYard.cpp) ---
  void setScaleForChicken();
  // P(i, n): chicken i's row place among n.
  engine::Vec2 rowPlace(int i, int count) const;
  // Where an egg without a mother on the farm lies, b = the loaded chickens + 1.
  engine::Vec2 orphanPlace(int b) const;
  void setPositionForAllChickens();
  void setPositionForAllChickensAfterCreateEgg();
  void scheduleScene(float dt);
  void updateChicken(int slot);
  void setTouchOnChickenAfterCreateEgg() { hatchReady = true; }
  void createParticleCreateEgg();
  void setZOrderForChickenAfterCreate();
  // The time label's text for r seconds left: "mm:ss".
  static std::string slotClock(float remaining);

  // --- Feeding (ChickenSceneFeeding.cpp) ---
  void touchForChicken();
  void touchForChickenWithParameter(int index);
  bool onChickenTouchBegan(engine::SkeletonNode* skeleton, engine::Touch& touch);
  void onChickenTouchMoved(engine::SkeletonNode* skeleton, engine::Touch& touch);
  void onChickenTouchEnded(engine::SkeletonNode* skeleton, engine::Touch& touch);
  void openEgg(Chicken* chicken);
  void chooseChicken(Chicken* chicken);
  void setCreateChicken();
  void createBugs(int count);
  void createBugsForNext();
  void touchForBug();
  bool onBugTouchBegan(engine::Sprite* target, engine::Touch& touch);
  void onBugTouchMoved(engine::Sprite* target, engine::Touch& touch);
  void onBugTouchEnded(engine::Sprite* target, engine::Touch& touch);
  void eatBug(Chicken* chicken, engine::Sprite* target);
  void completeMeal(Chicken* chicken);
  void setPositionForBugs();
  void clearTouchOnBug();
  void tranformForRooster();
  void tranformForHen();
  void setCallBackOfChickenAfterTranform();
  void playSoundOfLevelUp();
  void createNumberOfProcess(int count);
  void clearNumberOfProcess();
  void createParticleOfNumber();
  void createParticleChosen();
  void createParticleEvolution();
  void stopAnimationRunOfChicken();
  void setTouchOnChicken() { touchOnChicken = true; }
  void setAbleTouchForBug() { bugTouchOn = true; }
  void setZOrderForChicken();
  void clearSpritePositionCurrent(int id);
  void hideBug();

  // --- Eggs and incubator (ChickenSceneEggs.cpp) ---
  void setCreateEgg();
  void addGroundEgg(engine::Ptr<Egg> egg, engine::Vec2 at);
  void touchForEgg();
  bool onEggTouchBegan(engine::SkeletonNode* skeleton, engine::Touch& touch);
  void onEggTouchMoved(engine::SkeletonNode* skeleton, engine::Touch& touch);
  void onEggTouchEnded(engine::SkeletonNode* skeleton, engine::Touch& touch);
  void putEggInSlot(int eggIndex, int slot);
  void setZOrderForAllEgg();
  void setZOrderForEgg();
  void giveEggBody(engine::SkeletonNode* skeleton);
  void setPhysicsBodyForEgg(engine::Node* node);
  void createParticlePrepareEgg();
  void hideEggAnimation1();
  void hideEggAnimation2();
  void visibleGuide();
  void hideGuide();
  void visibleGuideBug();
  void hideGuideBug();
  void setGuideTouchOnChicken();
  void hideGuideCage(engine::Node* guide);
  void showGuidesAtBuild();
  int getIndexOfEgg(int id) const;
  int getIndexOfCurrentPosition(int tag) const;
  bool checkNumberOfEggs() const;
  void createNumberOfProcessCage(int count);

  // --- Coop (ChickenSceneCoop.cpp) ---
  bool checkDropChicken(int sex) const;
  // While a level-10 chicken is dragged 50 s or more away: the coop waits for it.
  void coopWatchDrag(Chicken* chicken, engine::Vec2 touchStart, engine::Vec2 touchNow);
  // A drag of a level-10 chicken ends: into the coop, or it stays where it was let go.
  void dropOnCoop(Chicken* chicken);
  void moveIntoCoop(int index);
  void coopIdle();

  // --- State (plain members, read by the tests) ---
  std::string language;
  std::unique_ptr<FarmStore> database;
  std::vector<engine::Ptr<Chicken>> chickens;
  std::vector<int> chickenIds;
  std::vector<int> hungryFlags;
  std::vector<float> hungerRemaining;
  std::vector<engine::Ptr<engine::Sprite>> spots;
  std::vector<engine::Ptr<Egg>> groundEggs;
  std::vector<int> eggIds, eggMothers;
  std::vector<engine::Ptr<engine::Sprite>> currentSpots;
  std::vector<engine::Ptr<engine::SkeletonNode>> bugSkeletons;
  std::vector<engine::Ptr<engine::Sprite>> bugTargets, bugHomeSpots, targetHomeSpots;
  int hatchSeconds = 900;
  float hungerSeconds = 43200;
  bool slotBusy[2] = {false, false};
  float slotRemaining[2] = {0, 0};
  int eggsInIncubator = 0;
  int eggsOnGround = 0;
  int chickensInCoop = 0;
  int chosenId = -1;
  int previousChosenId = 0;
  int chosenLevel = 0;
  bool touchOnChicken = true;
  bool chickenTouchFree = true;
  bool hatchReady = true;
  bool bugTouchOn = true;
  bool rowsLaidOut = true;
  bool coopWaiting = false;
  bool existingFarm = false;
  bool guideDone = false, firstClickEgg = false, firstClickBug = false, firstClickChicken = false;
  float feedingLineY = 0;
  float effectiveWidth = 0;
  engine::Vec2 featherPoint{0, 0}, creationPoint{0, 0}, eggInPoint{0, 0};
  int voiceSoundId = 0, levelUpSoundId = 0, moveSoundId = 0;
  // Where each chicken's touch began, to tell a tap from a drag and to watch a drag towards the coop.
  engine::Vec2 touchStart{0, 0};

  // --- Nodes ---
  engine::Ptr<engine::Sprite> ground, actionRunner, incubator, sign, henCoopGuide, roosterCoopGuide, timePanel;
  engine::Ptr<engine::Sprite> groundStrip, digitBoard, boardZero, dropArea, eggGuide;
  engine::Ptr<engine::Sprite> slotMarkers[2], barBackgrounds[2], barFrames[2];
  engine::Ptr<engine::ProgressTimer> slotBars[2];
  engine::Ptr<engine::Label> timeLabels[2];
  engine::Ptr<engine::Button> slotButtons[2];
  engine::Ptr<engine::SkeletonNode> slotAnimations[2];
  engine::Ptr<engine::SkeletonNode> coop, eatingBug;
  engine::Ptr<engine::Label> coopCounter;
  engine::Ptr<engine::Button> homeButton;
  engine::Ptr<engine::Sprite> tensDigit, onesDigit;
  engine::Ptr<engine::Sprite> chooseGuide, bugGuide, incubatorGuide;
  engine::Ptr<engine::ParticleSystem> creationParticle, chosenParticle, evolutionParticle, boardParticle,
      incubatorParticle;

 private:
  // The build's steps, in order.
  Farm loaded;  // the farm as read, until the build has shown it
  void measure();
  void addYard();
  void addIncubator();
  void addCoop();
  void addBoard();
  void addSlotControls();
  void addGuidesAndBugs();
  void addHomeButton();
  void addLoadedChickens();
  void addLoadedEggs();
  void settleIncubatorAndCoop();
  void addChicken(engine::Ptr<Chicken> chicken, int index, engine::Vec2 at);
};
