#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "render/ParticleSystem.h"
#include "render/Sprite.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "skeletonnode/SkeletonNode.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

class AudioManager;

// Dancing numbers, scene type 3. A number from 0 to 20 stands on a stage as one or two digit characters that whirl
// in, dance in a random style to a random song and whirl away when the number changes. Plus and minus step it by
// one, the auto button walks it up to 20 and back down by itself, and tapping the dancers says the number again
// and changes their dance. While the number dances outside the auto walk, a row of counting balls shows how many.
class CountingScene : public AdsScene {
 public:
  static constexpr int kMaxCount = 20;
  static constexpr float kStepDelay = 2.5f;   // from the whirl away to the next number
  static constexpr float kAutoInterval = 16;  // between two steps of the auto walk
  static constexpr unsigned kAutoRepeats = 1000;
  static constexpr int64_t kDebounceMs = 600;  // the least gap between two accepted presses

  static engine::Ptr<engine::Scene> createScene();

  CountingScene() = default;
  ~CountingScene() override;

  virtual bool init();
  void update(float dt) override;
  void onAdsRewarded() override;

  void showUnit();
  void showTen();
  void onMinusHandle();
  void onPlusHandle();
  void onPlayHandle();
  void onHomeHandle();
  void onAutoPlay(float dt);
  void changeDanceStyle();
  void moonWalk();
  void setPositionNumber(float side);
  void showHint();
  void hideHint();
  void showPartical();
  // The press filter: records the press time and answers whether it is far enough from the one before.
  bool allowClick();
  void createListener() {}

  // Milliseconds of the monotonic clock, 64-bit so that a long-running device never wraps.
  static int64_t nowMs();

  // --- State (read by the tests) ---
  engine::Ptr<engine::SkeletonNode> unitsDancer, tensDancer, background;
  AudioManager* audio = nullptr;
  int count = 0;
  float direction = 1;
  std::string appearAnim, danceAnim, disappearAnim, tensDisappearAnim;
  engine::Ptr<engine::Button> plusButton, minusButton, homeButton, autoButton;
  bool musicOn = false;
  bool autoPlay = false;
  bool stepPending = false;
  std::vector<engine::Ptr<engine::ImageView>> hintBalls;
  engine::Ptr<engine::ParticleSystem> ringEffect;
  int voiceId = -1;
  const std::vector<std::string> danceStyles = {"classic",     "freaking",         "funny_dance", "hot_dance",
                                                "index_dance", "left_right_dance", "moonwalk"};
  const std::vector<std::string> songs = {"dance", "background_dancing2", "background_old_macDonald",
                                          "background_this_old_man"};
  int styleIndex = 0;
  // So long before any real press that the first one always passes the filter.
  static constexpr int64_t kNeverPressed = INT64_MIN / 2;
  int64_t lastPressTime = kNeverPressed;
  int64_t previousPressTime = kNeverPressed;
  int tensOffset = 120;
  engine::Ptr<engine::Sprite> stage;
  engine::Size visibleSize;
  int stageHalfWidth = 0;
  int songState = -1;

 private:
  void addBackground();
  void addStage();
  void addDancers();
  void listenToStage();
  void addButtons();
  engine::Ptr<engine::Button> makeButton(const std::string& frame, engine::Vec2 anchor, float x, int height,
                                         void (CountingScene::*action)());
  bool onStageTouch(engine::Touch& touch);
  // One plus or minus step; delta is +1 or -1.
  void step(int delta);
  void whirlAway();
  void pulse(engine::Button* button);
  void stopPulse(engine::Button* button);
  float restScale() const;
  void onDancerStart(engine::TrackEntry& entry);
  bool isDance(const std::string& animation, std::string* style) const;
  float unitsScale() const { return unitsDancer->scaleX(); }
  float tensScale() const { return tensDancer->scaleX(); }

  engine::Ptr<engine::TouchListener> stageListener;
  int buttonHeight = 0;
};
