#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "render/ParticleSystem.h"
#include "render/Sprite.h"
#include "scene/Types.h"
#include "skeleton/Skeleton.h"
#include "skeletonnode/SkeletonNode.h"

// What a theme adds around the drawing of a digit: the eggs or bananas that pop up along the strokes, the rocket's
// smoke, and the finale that ends the digit. The animated-drawing play and the finger-trace play each hold one and
// call it from their own steps:
//
//   theme.attach({this, mainSkeleton, extraSkeleton, baselineSkeleton, layoutNode});
//   theme.createSmoke();     // rocket; after the skeletons
//   theme.createObjects();   // egg and banana: the anchor, then settingForEgg() or settingForBanana()
//   ...
//   theme.update();          // every frame, after the idle timer
//   theme.actionDoneGame();  // the digit is complete
//
// The trace play scrubs its skeletons on track 1, so its finale sets their animations on track 1 too (the grass
// finish stays on track 0, the rain's queued loop goes to track 2).
class DigitTheme {
 public:
  enum class Play { Drawing, Trace };

  // One list of objects along the strokes (eggs or bananas), in bone order over all strokes. An object's tag is 0
  // until it has been taken (an egg that appeared, a whole banana), 1 after; an eaten banana is 0 again.
  struct Objects {
    std::vector<engine::Ptr<engine::Node>> items;  // an entry is empty when its file could not be read
    std::array<int, 3> counts{};                   // per stroke
    int rangeFirst = 0, rangeLast = -1;            // the stroke being drawn, both ends included
    int lastTakenIndex = 0;                        // objects are taken only within 2 of it
    int currentObjectIndex = 0;                    // the trace play's object under the pen, or -1

    engine::Node* at(int i) const;
    int total() const { return counts[0] + counts[1] + counts[2]; }
  };

  // The play's layer and its skeletons; extra may be null.
  struct Host {
    engine::Node* layer = nullptr;
    engine::SkeletonNode* main = nullptr;
    engine::SkeletonNode* extra = nullptr;
    engine::SkeletonNode* baseline = nullptr;
    engine::Node* layoutNode = nullptr;
  };

  DigitTheme(std::string themeName, int digit, Play play);
  ~DigitTheme();
  DigitTheme(const DigitTheme&) = delete;
  DigitTheme& operator=(const DigitTheme&) = delete;

  void attach(const Host& host) { host_ = host; }
  const std::string& themeName() const { return theme_; }
  int digit() const { return digit_; }

  // Set-up, after the skeletons are made. Both do nothing outside their themes.
  void createSmoke();    // rocket: the smoke on "smoke_bone", hidden
  void createObjects();  // egg, banana: the pen-tip anchor on "follow_bone", then the objects
  void settingForEgg();
  void settingForBanana();

  // The strokes. stroke counts from 1: the objects of that stroke become the ones that can be taken.
  void setObjectsActive(bool on) { objectsActive = on; }
  void moveRangeTo(int stroke);
  void showSmoke();
  void hideSmoke();

  // Every frame: the monkey's meal, the followers on their bones, and (drawing play) the objects under the pen.
  void update();

  // The finale of the theme; nothing for a name outside the ten.
  void actionDoneGame();
  void actionDoneFlower();
  void actionForMonkey();

  // The trace play's object steps: the first object of the stroke under the pen (or -1), and the objects shown up
  // to the one under the pen, all of the stroke, or none of it.
  int getIndexEgg() { return indexUnderPen(eggs); }
  int getIndexBanana() { return indexUnderPen(bananas); }
  void showEggs();
  void showEggsStep();
  void hideEggs();
  void showBananas();
  void showBananasStep();
  void hideBananas();

  // Objects per stroke (0 past the digit's strokes), strokes per digit, and flowers of the flower finale.
  static std::array<int, 3> eggCountsOf(int digit);
  static std::array<int, 3> bananaCountsOf(int digit);
  static int strokesOf(int digit);
  static int flowerCountOf(int digit);
  // A node's box in its parent's space; a skeleton's comes from its pose.
  static engine::Rect boxOf(const engine::Node* node);

  // State the plays read and the tests look at.
  engine::Bone* followBone = nullptr;
  engine::SkeletonNode* followHost = nullptr;  // the skeleton whose space followBone is in
  engine::Ptr<engine::Sprite> anchorSprite;
  engine::Ptr<engine::ParticleSystem> smokeParticle;
  Objects eggs, bananas;
  bool objectsActive = false;
  std::vector<engine::Ptr<engine::SkeletonNode>> flowers;
  engine::Ptr<engine::SkeletonNode> monkeySkeleton;
  engine::Bone* monkeyBone = nullptr;
  engine::Ptr<engine::Sprite> monkeyHitBox;
  bool monkeyEating = true;
  engine::Ptr<engine::SkeletonNode> princessSkeleton;
  engine::Ptr<engine::SkeletonNode> fireworkSkeleton;
  engine::Ptr<engine::SkeletonNode> rainbowSkeleton, grassFinish, bubbleFinish;  // finale skeletons of their own
  engine::Ptr<engine::Sprite> grassPicture;
  int moveSoundId = -1;  // the finale's loop that plays now
  bool finaleStarted = false;

 private:
  int track() const { return play_ == Play::Trace ? 1 : 0; }
  Objects& themeObjects() { return theme_ == "egg" ? eggs : bananas; }
  void makeObjects(Objects& list, bool asEggs);
  void takeObjectsUnderPen();
  int indexUnderPen(Objects& list);
  void eatBananas();
  void placeOnFollowBone(engine::Node* node);
  void loopSound(const std::string& name);
  void stopLoop();

  void finaleEgg();
  void finaleRain();
  void finaleTrain();
  void finaleGrass();
  void finaleLight();
  void finaleBubble();
  void finaleFlower();
  void finaleRocket();
  void finaleBanana();
  void finaleFirework();

  std::string theme_;
  int digit_;
  Play play_;
  Host host_;
};
