#pragma once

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

class AudioManager;

// The balloon counting quiz, scene type 6. Between one and ten balloons of one colour rise from behind the meadow
// and the child picks how many there are from three number buttons. A right answer cheers, lets the balloons fly
// away and asks again 7 s later; a wrong one buzzes and locks the buttons for 1 s. Popping a balloon (while two or
// more are left) makes the question one smaller and redraws the choices.
//
// Balloon names mark their state: "true" for a balloon of the current question that can be popped, "false" for
// one that cannot (popped, or parked off the screen outside the question), the colour name for one never used.
class SelectAnswerScene : public AdsScene {
 public:
  static constexpr int kBalloonCount = 10;
  static constexpr float kRise = 3, kFlyAwayDelay = 4, kFlyAway = 3, kNextQuestionDelay = 7;
  static constexpr float kApplauseDelay = 0.3f, kUnlockDelay = 1, kParkDelay = 0.5f;
  static constexpr float kRiseShare = 0.7f, kFlyShare = 0.6f, kSecondRowDrop = 1.5f;
  // Where a balloon outside the play waits: off the screen, below its left edge.
  static constexpr float kParkX = -200, kParkY = -100;
  static constexpr int kParticleZ = 10, kHomeZ = 20;

  // Nothing (and the running scene stays) when the balloons cannot be made.
  static engine::Ptr<engine::Scene> createScene();

  SelectAnswerScene() = default;
  ~SelectAnswerScene() override;
  virtual bool init();

  void update(float dt) override;
  void onAdsRewarded() override;
  virtual bool onTouchBtnBegan(engine::Touch& touch, engine::Node* button);
  virtual void onTouchBtnEnded(engine::Touch& touch, engine::Node* button);

  void setQuestion();
  void modifyAnswer();
  void createListener();
  void setEnableBtn();
  void delayPlaySoundEffect(const std::string& name);
  void showPartical(engine::Vec2 position);
  void moveSketetonToZero(engine::SkeletonNode* balloon);
  void onHomeHandle();

  // The balloon tap: pops the first poppable balloon under the finger.
  bool onTouchBalloon(engine::Touch& touch);
  // A balloon's pose box in the layer's space.
  static engine::Rect balloonBox(const engine::SkeletonNode* balloon);
  // Where balloon i of a question of n stands once risen.
  engine::Vec2 restingPlace(int i, int n) const;

  // --- State (read by the tests) ---
  AudioManager* audio = nullptr;
  engine::Ptr<engine::Sprite> leftButton, rightButton, middleButton;
  engine::Ptr<engine::Button> homeButton;
  std::string balloonColour;
  engine::Ptr<engine::ParticleSystem> lastParticle;
  std::vector<engine::Ptr<engine::SkeletonNode>> balloons;
  std::vector<std::string> colourNames{"blue", "green", "orange", "pink", "red"};
  int count = 0;
  std::vector<int> candidates;
  std::vector<int> answers;
  float balloonWidth = 0;
  engine::Ptr<engine::TouchListener> buttonListener;
  bool answerable = true;

 private:
  void addBackground();
  void addHomeButton();
  bool addBalloons();
  void listenForBalloonTaps();
  void addForeground();
  void addAnswerButtons();
  int buttonSize() const;
  void drawChoices(int spread, bool logEach);
  void labelButtons();
  void parkBalloon(engine::SkeletonNode* balloon);
  void playOnEveryBalloon(const std::string& animation);
  void answeredRight(engine::Node* button);
  void answeredWrong();
  std::vector<engine::Sprite*> answerButtons() const;

  engine::Ptr<engine::Node> background;
  float gap = 0;     // the plain gap
  float margin = 0;  // the gap, doubled on tall screens
};
