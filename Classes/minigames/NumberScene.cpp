/*
 * Drives the phone from a layout loaded from disk: init loads it first, and the keys, the animal's
 * screen and the home button are then looked up in it by name. Every key release goes through
 * onBtnTouchHandle, which cancels the count, the call and the recorded sound before it starts
 * anything new. The count is a named schedule plus a tagged action on the key it has reached. The
 * call is a chain of delayed steps on the layer, each running the next under the same tag, so one
 * stop ends it at whatever stage it is. countValue feeds the count, while lastDigit chooses the
 * voice that answers.
 */
#include "minigames/NumberScene.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/Lib.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace {

constexpr const char* kPhoneSounds = "sounds/phone";
constexpr const char* kCountSchedule = "run0to9";
constexpr float kAnimalSkeletonScale = 0.6f;
constexpr float kAnimalNodeScale = 1.2f;
// The first two are cut points on a single draw, so they must stay in rising order: below 0.08 is
// busy, from 0.08 to 0.15 is no answer, and the rest rings. The hello is drawn separately, once
// the phone has been picked up.
constexpr float kBusyBelow = 0.08f, kNoAnswerBelow = 0.15f, kHelloBelow = 0.1f;

// The animals answer in digit order: turtle, seahorse, swan, eagle, parrot, rabbit, fox, mouse, bear, snake.
const NumberScene::Answer kAnswers[10] = {
    {"turtle4phone", 2.5f}, {"seahorse4phone", 6.5f}, {"swan4phone", 4.5f}, {"eagle4phone", 7.5f},
    {"parrot4phone", 7.5f}, {"rabbit4phone", 4.5f},   {"fox4phone", 4.5f},  {"mouse4phone", 8.5f},
    {"bear4phone", 4.5f},   {"snake4phone", 5.5f},
};

// A burst of a hundred stars out of the pressed key, all let go within a tenth of a second like the engine's
// classic explosion, falling a little as they fade.
ValueMap starBurst() {
  // The emission rate is derived from this, 100 / 0.1 = 1000 stars a second, so changing the
  // duration still lets out the full hundred. With lives of 0.6 to 1.2 s the burst is over about
  // 1.3 s after the press.
  const float duration = 0.1f;
  return ValueMap{
      {"maxParticles", 100},
      {"duration", duration},
      {"emissionRate", 100 / duration},
      {"life", 0.9f},
      {"lifeVariance", 0.3f},
      {"angle", 90.0f},
      {"angleVariance", 360.0f},
      {"speed", 240.0f},
      {"speedVariance", 80.0f},
      {"gravity", ValueVector{0.0f, -300.0f}},
      {"startSize", 30.0f},
      {"startSizeVariance", 12.0f},
      {"endSize", 10.0f},
      {"startSpin", 0.0f},
      {"startSpinVariance", 180.0f},
      {"endSpinVariance", 360.0f},
      {"startColor", ValueVector{1.0f, 0.82f, 0.25f, 1.0f}},
      {"startColorVariance", ValueVector{0.0f, 0.12f, 0.25f, 0.0f}},
      {"endColor", ValueVector{1.0f, 0.62f, 0.15f, 0.0f}},
      {"textureFileName", "stars.png"},
  };
}

}  // namespace

// Clamped so that a digit outside the table still yields an entry: -1 gives the answer of 0, and
// 12 that of 9.
const NumberScene::Answer& NumberScene::answerOf(int digit) { return kAnswers[std::clamp(digit, 0, 9)]; }

// When the layer fails to initialise, the scene is still returned, only empty.
Ptr<Scene> NumberScene::createScene() {
  auto scene = Scene::create();
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

Ptr<NumberScene> NumberScene::create() {
  auto layer = make<NumberScene>();
  return layer->init() ? layer : nullptr;
}

NumberScene::~NumberScene() { removeAllChildren(); }

bool NumberScene::init() {
  initAdsScene();
  audio = AudioManager::getInstance();
  std::srand(unsigned(Clock::instance().now()));
  addBackground();
  addLayout();
  // The steps below search the layout without checking it for null, so they may run only after
  // this test.
  if (!layout) return false;
  bindKeys();
  addAnimal();
  addHomeButton();
  createListener();
  scheduleUpdate();
  return true;
}

void NumberScene::addBackground() {
  const float W = Lib::window_object.width, H = Lib::window_object.height;
  auto background = ImageView::create("background/backgroundPhone.jpg");
  background->setAnchor({0, 0});
  const Size image = background->contentSize();
  // With H = 1300 the extra is 1300 / 975 * 130 - 130 = 43. The larger of the two scales covers
  // the screen both ways; the surplus width is shared between the sides and the surplus height
  // falls below the bottom edge.
  if (image.width > 0 && image.height > 0) {
    // On tall screens the backdrop is drawn a little taller than the screen, its top edge at the top.
    const int extra = int(std::max(H / 975 * 130 - 130, 0.0f));
    const float scale = std::max(W / image.width, (H + float(extra)) / image.height);
    background->setScale(scale);
    background->setPosition((W - scale * image.width) / 2, H - scale * image.height);
  }
  addChild(background);
}

void NumberScene::addLayout() {
  layout = LayoutReader::load("studio/NumberScene.csb");
  if (!layout) return;
  const float W = Lib::window_object.width, H = Lib::window_object.height;
  const int g = gameManager->getGapValue(), b = gameManager->getAdsBanerHValue();
  const float lh = layout->contentSize().height;
  // The smaller ratio wins, so the layout fits both the width, counted against 750 units, and the
  // height left after the banner and the gap.
  const float scale = std::min(W / 750, (H - float(b) - float(g)) / lh);
  layout->setScale(scale);
  layout->setAnchor({0.5f, 0});
  layout->setPosition(W / 2, float(g + gameManager->getBtnHValue()));
  addChild(layout);
}

void NumberScene::bindKeys() {
  for (int i = 0; i < kKeyCount; ++i) {
    auto* button = dynamic_cast<Widget*>(layout->childByName(fmt::format("btn{}", i)));
    if (!button) continue;
    // The tag is the key's number in its name, and it is all the touch handler goes by: btn10 and
    // btn11 become the arrows and btn12 the call key.
    button->setTag(i);
    button->addTouchEventListener([this](Widget* sender, TouchEventType type) { onBtnTouchHandle(sender, type); });
  }
}

void NumberScene::addAnimal() {
  Node* screen = layout->childByName("screen");
  animalSkeleton = SkeletonNode::create("spine/number-animal.json", "spine/number-animal.atlas", kAnimalSkeletonScale);
  // The phone works without its animal: the digits are still spoken, and the places that change
  // the animation test the skeleton first.
  if (!screen || !animalSkeleton) return;
  animalSkeleton->setScale(kAnimalNodeScale);
  animalSkeleton->setPosition(screen->contentSize().width / 2, screen->contentSize().height / 2);
  animalSkeleton->setAnimation(0, "0", true);
  screen->addChild(animalSkeleton);
}

void NumberScene::addHomeButton() {
  auto* home = dynamic_cast<Widget*>(layout->childByName("home_btn"));
  if (!home) return;
  home->setAnchor({0, 0});
  home->setPosition(float(gameManager->getGapValue() / 2), 0);
  home->addClickEventListener([this](Widget*) { onHomeHandle(); });
  // Both steps are relative, so the pulse returns to whatever scale the layout gave the button.
  home->run(repeatForever(sequence(scaleBy(1, 1.05f), scaleBy(1, 1 / 1.05f))));
}

void NumberScene::createListener() {
  // The back key does nothing here: the phone is left only through the home key.
  keyListener = KeyboardListener::create();
  keyListener->onPressed = [](Key) {};
  Director::instance().events().addListener(keyListener, this);
}

void NumberScene::update(float dt) { GameManager::getInstance()->update(dt); }

void NumberScene::onAdsRewarded() { SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0); }

Widget* NumberScene::key(int tag) const {
  return layout ? dynamic_cast<Widget*>(layout->childByName(fmt::format("btn{}", tag))) : nullptr;
}

bool NumberScene::isCounting() const { return isScheduled(kCountSchedule); }

void NumberScene::onBtnTouchHandle(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || !sender) return;
  // The keys are children of the layout, and so is the burst, so this position can be passed on
  // without conversion.
  const Vec2 at = sender->position();
  stopCount();
  stopActionByTag(kCallActionTag);
  audio->stopEffect(effectId);
  const int tag = sender->tag();
  if (tag == kCallKey) {
    call();
  } else if (tag == kCountUpKey) {
    startCount(1);
  } else if (tag == kCountDownKey) {
    startCount(-1);
  } else {
    playSound(tag);
    countValue = tag;
    if (animalSkeleton) animalSkeleton->setAnimation(0, fmt::format("{}", tag), true);
    showPartical(at);
  }
  log::printf("sprite onTouchesEnded..%d ", tag);
}

void NumberScene::call() {
  const float x = random01();
  if (x < kBusyBelow) {
    effectId = playPhoneSound("phone-busy");
  } else if (x < kNoAnswerBelow) {
    effectId = playPhoneSound("noanswer");
  } else {
    effectId = playPhoneSound("sound12");
    // The ring lasts from 1.5 s up to 9.5 s before somebody picks up.
    const float ring = random01() * 8 + 1.5f;
    run(sequence(delay(ring), engine::call([this] { pickUpPhone(); })))->setTag(kCallActionTag);
  }
}

void NumberScene::startCount(float step) {
  countStep = step;
  // The count starts one step past the current value: after key 4, counting up says 5 first. The
  // first digit is run at once, since the schedule's own first tick comes only after a full
  // interval.
  countValue += int(step);
  run0to9(0);
  schedule([this](float dt) { run0to9(dt); }, kCountInterval, 1000, 0, kCountSchedule);
}

// The count's pending say belongs to the count: a key press must not let it speak over the key just pressed.
void NumberScene::stopCount() {
  unschedule(kCountSchedule);
  for (int i = 0; i <= 9; ++i)
    if (Widget* digitKey = key(i); digitKey && digitKey->actionByTag(kCountActionTag)) {
      // Stopping the action halfway leaves the key enlarged, hence the reset of its scale.
      digitKey->stopActionByTag(kCountActionTag);
      digitKey->setScale(1);
    }
}

void NumberScene::run0to9(float) {
  // The value may lie past the end by more than one, because startCount also adds a step: up from
  // 9 arrives as 10, or as 11 if 9 was already said by a count. Both become 0, as -1 and -2 become
  // 9 on the way down.
  if (countValue >= 10 && countStep > 0) countValue = 0;
  if (countValue < 0 && countStep < 0) countValue = 9;
  log::printf("_start_no:%d", countValue);
  const int n = countValue;
  // The digit is spoken between growing and shrinking, half a second in. The whole action takes 1
  // s, so it is over before the next tick at 2.2 s.
  if (Widget* digitKey = key(n)) {
    // The key that grows is the digit said.
    digitKey->run(sequence(scaleTo(0.5f, 1.2f), engine::call([this, n] { playSound(n); }), scaleTo(0.5f, 1)))
        ->setTag(kCountActionTag);
    showPartical(digitKey->position());
  }
  countValue += int(countStep);
}

void NumberScene::playSound(int n) {
  audio->playEffectNumber(fmt::format("{}", n), false);
  if (n <= 9) {
    // Keys and count both pass here, so a call is answered for the digit last spoken, not for
    // countValue, which may already be one step ahead.
    lastDigit = n;
    if (animalSkeleton) animalSkeleton->setAnimation(0, fmt::format("{}", n), true);
  }
}

void NumberScene::pickUpPhone() {
  audio->stopEffect(effectId);
  effectId = playPhoneSound("phone_pick_up");
  // The action that led here has done its work; the next wait takes over its tag so that a key
  // press can still cancel the call.
  run(sequence(delay(answerDelay), engine::call([this] { answerPhone(); })))->setTag(kCallActionTag);
}

void NumberScene::answerPhone() {
  // This wait stands when no digit has been said yet and lastDigit is still -1: the line stays
  // silent, then hangs up.
  float wait = kNoDigitHangUpWait;
  if (random01() < kHelloBelow) {
    playPhoneSound("hello");
    wait = kHelloHangUpWait;
  } else if (lastDigit >= 0 && lastDigit <= 9) {
    playPhoneSound(kAnswers[lastDigit].sound);
    wait = kAnswers[lastDigit].wait;
  }
  run(sequence(delay(wait), engine::call([this] { hangUpPhone(); })))->setTag(kCallActionTag);
}

void NumberScene::hangUpPhone() { playPhoneSound("phone_hang_up"); }

int NumberScene::playPhoneSound(const char* name) { return audio->playEffect(name, kPhoneSounds, false, 1.0f); }

void NumberScene::showPartical(Vec2 position) {
  // At most one burst exists at a time; quick presses replace it instead of piling up.
  if (lastParticle) lastParticle->removeFromParent(true);
  lastParticle = ParticleSystem::create(starBurst(), "particles/");
  lastParticle->setScale(gameManager->getScaleValue() * 1.2f);
  lastParticle->setPosition(position);
  layout->addChild(lastParticle, 10);
}

void NumberScene::onHomeHandle() {
  // The count must not go on speaking once the child has asked to leave. The change of scene
  // itself is made in onAdsRewarded.
  stopCount();
  audio->playClickEffect();
  gameManager->showInterstial();
}
