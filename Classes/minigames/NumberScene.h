#pragma once

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "render/ParticleSystem.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "skeletonnode/SkeletonNode.h"
#include "ui/Widget.h"

class AudioManager;

// The toy phone, scene type 2. A digit key says its digit and the animal on the phone's screen shows it; the two
// arrow keys count down or up through 0 to 9 by themselves, a digit every 2.2 s; the call key rings somebody, who
// may be busy, may not answer, or picks up and answers with the voice of the animal of the last digit said.
// Any key press first puts the phone back to idle: the count stops and a call in progress is dropped.
class NumberScene : public AdsScene {
 public:
  // Key tags: 0 to 9 the digits, then these three.
  static constexpr int kCountDownKey = 10;
  static constexpr int kCountUpKey = 11;
  static constexpr int kCallKey = 12;
  static constexpr int kKeyCount = 13;
  // The action of a call in progress (ring wait, answer wait or hang-up wait), on the layer.
  static constexpr int kCallActionTag = 0;
  // The grow-and-say action the count runs on a key.
  static constexpr int kCountActionTag = 1;
  static constexpr float kCountInterval = 2.2f;
  static constexpr float kNoDigitHangUpWait = 5.5f;
  static constexpr float kHelloHangUpWait = 2.0f;

  // The answer of the animal of one digit: its sound and how long it speaks before the hang-up.
  struct Answer {
    const char* sound;
    float wait;
  };
  static const Answer& answerOf(int digit);

  static engine::Ptr<engine::Scene> createScene();
  static engine::Ptr<NumberScene> create();

  ~NumberScene() override;
  virtual bool init();
  void update(float dt) override;
  void onAdsRewarded() override;

  void onBtnTouchHandle(engine::Widget* sender, engine::TouchEventType type);
  void run0to9(float dt);
  void playSound(int n);
  void pickUpPhone();
  void answerPhone();
  void hangUpPhone();
  void showPartical(engine::Vec2 position);
  void onHomeHandle();
  void createListener();

  engine::Node* layoutNode() const { return layout.get(); }
  engine::Widget* key(int tag) const;
  engine::SkeletonNode* animal() const { return animalSkeleton.get(); }
  engine::ParticleSystem* particle() const { return lastParticle.get(); }
  int nextCountValue() const { return countValue; }
  int digitForAnswer() const { return lastDigit; }
  bool isCounting() const;
  // The audio id of the last ring, busy, no-answer or pick-up sound; the next key press stops it.
  int recordedSound() const { return effectId; }

 private:
  void addBackground();
  void addLayout();
  void bindKeys();
  void addAnimal();
  void addHomeButton();
  void stopCount();
  void startCount(float step);
  void call();
  int playPhoneSound(const char* name);

  AudioManager* audio = nullptr;
  engine::Ptr<engine::SkeletonNode> animalSkeleton;
  engine::Ptr<engine::ParticleSystem> lastParticle;
  int countValue = 0;
  float countStep = 1.0f;
  engine::Ptr<engine::Node> layout;
  float answerDelay = 1.0f;
  int effectId = -1;
  int lastDigit = -1;
  engine::Ptr<engine::KeyboardListener> keyListener;
};
