#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "skeletonnode/SkeletonNode.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

class AudioManager;

// The number puzzle, scene type 4. The shadow of the digit n hops onto a plate, three digit characters appear and
// the child drags the one that matches onto the shadow. The right one snaps in, the others jump away, and the digit
// is counted out: n small animals come out one by one, each said aloud, and fly in loops (for 0 an egg cracks).
// Plus and minus change the digit; the menu button opens the picker of digits.
class NumberPuzzle : public AdsScene {
 public:
  // A countable animal: its skeleton "spine/<name>.json", the animations and skins to pick from (an empty skin
  // name means none is set).
  struct animalNumber {
    std::string name;
    std::vector<std::string> animations;
    std::vector<std::string> skins;
  };

  // The digit of the puzzle, kept while the process lives.
  static int current_number;

  static engine::Ptr<engine::Scene> createScene();
  // The hit test of both puzzle scenes: the touch inside the pose's box, of the skeleton's scale, round its origin.
  static bool hitsSkeleton(engine::SkeletonNode* skeleton, engine::Vec2 touch);

  NumberPuzzle();
  ~NumberPuzzle() override;

  void update(float dt) override;
  virtual bool init();
  virtual bool onTouchBegan(engine::Touch& touch, engine::SkeletonNode* piece);
  virtual void onTouchMoved(engine::Touch& touch, engine::SkeletonNode* piece);
  virtual void onTouchEnded(engine::Touch& touch, engine::SkeletonNode* piece);
  void onAdsRewarded() override;
  virtual bool onTouchCountingBegan(engine::Touch& touch, engine::SkeletonNode* animal);

  // A finger lifted by the system: the piece goes home quietly and the puzzle takes the next finger.
  void onTouchCancelled(engine::Touch& touch, engine::SkeletonNode* piece);

  void startShowNumberShadow();
  void show3Number(int n);
  void showPartical(engine::Vec2 at);
  void zoomOutNumber();
  void countingNumber();
  void numberFly();
  void playSoundNumber(int k);
  void onMinusHandle();
  void onPlusHandle();
  void hideAll();
  void onHomeHandle();
  void onMenuHandle();

  // For tests and the playthrough: where things stand.
  engine::SkeletonNode* piece(int tag) const;
  engine::ImageView* shadow() const { return digitShadow.get(); }
  engine::Vec2 slotOf(int tag) const { return slotPoints[size_t(tag - 1)]; }
  engine::SkeletonNode* egg() const { return eggSkeleton.get(); }
  engine::Button* plus() const { return plusButton.get(); }
  engine::Button* minus() const { return minusButton.get(); }
  engine::Button* home() const { return homeButton.get(); }
  engine::Button* menu() const { return menuButton.get(); }
  const std::vector<engine::Ptr<engine::SkeletonNode>>& animals() const { return countedAnimals; }
  const animalNumber& animal() const { return chosenAnimal; }
  bool isSolved() const { return solved; }
  bool isBusy() const { return busy; }
  bool isCountingAllowed() const { return countingAllowed; }
  int followedTouch() const { return activeTouchId; }

 private:
  void addBackground();
  void addPlate();
  bool addPieces();
  void addButtons();
  void addPieceListeners();
  bool addEffects();
  engine::Ptr<engine::Button> makeButton(const std::string& normal, const std::string& disabled, engine::Vec2 anchor,
                                         engine::Vec2 at, void (NumberPuzzle::*action)());
  void pulse(engine::Button* button);
  void setEnabled(engine::Button* button, bool on);
  void snap(engine::SkeletonNode* piece);
  void sendHome(engine::SkeletonNode* piece, bool nearShadow);
  float restScale() const;
  engine::Vec2 shadowPlace() const;

  AudioManager* audio = nullptr;
  engine::Ptr<engine::ImageView> digitShadow;
  engine::Ptr<engine::SkeletonNode> rightPiece, secondPiece, thirdPiece;
  std::vector<engine::SkeletonNode*> pieces;
  std::vector<engine::Ptr<engine::SkeletonNode>> countedAnimals;
  animalNumber beeRecord, butterflyRecord, fireflyRecord;
  std::vector<animalNumber> animalTable;
  engine::Vec2 grabHome;
  bool solved = false;
  bool countingAllowed = false;
  bool busy = false;
  engine::Ptr<engine::Button> plusButton, minusButton, homeButton, menuButton;
  engine::Ptr<engine::SkeletonNode> snapEffect;
  engine::Ptr<engine::SkeletonNode> eggSkeleton;
  engine::Ptr<engine::TouchListener> pieceListener;
  animalNumber chosenAnimal;
  int activeTouchId = -1;
  bool leaving = false;

  engine::Ptr<engine::ImageView> plate;
  // Each piece's slot, by tag, held by value so that nothing is left to free or to read after it was freed.
  std::array<engine::Vec2, 3> slotPoints{};
  // Counts the turns, so that the tail of a snap knows when plus or minus has started another turn.
  int turn = 0;
};
