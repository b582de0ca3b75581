/*
 * Runs a quiz on counting balloons. setQuestion draws a count, lets that many balloons rise and
 * puts the right number and two wrong ones on three buttons; a tap bursts a balloon, which lowers
 * the count and redraws the numbers. A right answer sends the balloons off and brings the next
 * question, while a wrong one only locks the buttons for a while. Two rules tie this together: the
 * balloons in play are the first count entries of the list, and they carry the name "true", which
 * is taken away when they burst or are parked.
 */
#include "minigames/SelectAnswerScene.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "core/Log.h"
#include "core/Random.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

using namespace engine;

namespace {

constexpr float kSkeletonScale = 0.6f;
// The balloon drawing's width, in skeleton units at the skeleton scale, that the node scale turns into one
// balloon width.
constexpr float kBalloonUnits = 200;
constexpr float kHomePulse = 1.05f, kHomePulseTime = 1;
constexpr float kTallScreen = 1500;

// std::rand as a generator: the order of the choices follows the standard generator.
struct StandardRand {
  using result_type = unsigned;
  // std::shuffle requires its generator to offer these bounds as compile-time constants and to
  // return an unsigned type.
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return RAND_MAX; }
  result_type operator()() { return unsigned(std::rand()); }
};

Size visibleSize() { return Director::instance().visibleSize(); }

}  // namespace

Ptr<Scene> SelectAnswerScene::createScene() {
  auto scene = Scene::create();
  auto layer = make<SelectAnswerScene>();
  if (!layer->init()) return nullptr;
  scene->addChild(layer.get());
  return scene;
}

SelectAnswerScene::~SelectAnswerScene() {
  // The children go while the members of this class still exist, since members are destroyed only
  // after the destructor's body.
  removeAllChildren();
  balloons.clear();
  candidates.clear();
  answers.clear();
}

bool SelectAnswerScene::init() {
  initAdsScene();
  audio = AudioManager::getInstance();
  audio->prepareEffects({"applause", "wrong", "baloonPop"}, "sounds");
  const float H = visibleSize().height;
  gap = float(gameManager->getGapValue());
  margin = H > kTallScreen ? 2 * gap : gap;
  addBackground();
  addHomeButton();
  // Five balloons and six margins fill the width: 750 wide with a margin of 15 gives (750 - 90) /
  // 5 = 132.
  balloonWidth = (visibleSize().width - 6 * margin) / 5;
  balloonColour = colourNames[size_t(randomInt(0, int(colourNames.size()) - 1))];
  // Without its balloons the quiz has nothing to ask about.
  if (!addBalloons()) return false;
  listenForBalloonTaps();
  createListener();
  // Added after the balloons, so the foreground is drawn in front of them, and the answer buttons
  // in turn in front of the foreground.
  addForeground();
  addAnswerButtons();
  // Comes last because it needs both the balloons and the buttons in place.
  setQuestion();
  return true;
}

void SelectAnswerScene::update(float dt) { AdsScene::update(dt); }

void SelectAnswerScene::onAdsRewarded() { SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0); }

// --- Set-up ---

void SelectAnswerScene::addBackground() {
  const Size screen = visibleSize();
  auto back = ImageView::create("background/selectTrueBg1.jpg");
  back->setAnchor({0, 0});
  stretchTo(back.get(), screen);
  addChild(back.get());
  background = back;
}

void SelectAnswerScene::addHomeButton() {
  const float H = visibleSize().height;
  homeButton = Button::create("home.png", "home.png", "home.png", TextureResType::Plist);
  homeButton->setScale(gameManager->getScaleValue() * (H > kTallScreen ? 1.2f : 0.8f));
  homeButton->setAnchor({0, 1});
  homeButton->setPosition(margin, H - margin);
  homeButton->addClickEventListener([this](Widget*) { onHomeHandle(); });
  homeButton->run(
      repeatForever(sequence(scaleBy(kHomePulseTime, kHomePulse), scaleBy(kHomePulseTime, 1 / kHomePulse))));
  // Above the balloons, so that one rising past the corner never hides the way out.
  addChild(homeButton.get(), kHomeZ);
}

bool SelectAnswerScene::addBalloons() {
  for (int i = 0; i < kBalloonCount; ++i) {
    auto balloon = SkeletonNode::create("spine/Demso.json", "spine/Demso.atlas", kSkeletonScale);
    if (!balloon) return false;
    balloon->setScale(balloonWidth / kBalloonUnits);
    balloon->setSkin(balloonColour);
    balloon->setName(balloonColour);
    balloon->setTag(i);
    // Each balloon keeps its own pace, so that ten of them never bob in step.
    balloon->setTimeScale(1 + 0.03f * float(i % 5 - 2));
    // The balloon's tag serves as its animation track here and in every later change, so a new
    // animation replaces the old one instead of playing on a second track beside it. The paces set
    // above run from 0.94 to 1.06.
    balloon->setAnimation(i, "idle", true);
    balloon->setPosition(0, 0);
    addChild(balloon.get());
    balloons.push_back(balloon);
  }
  return true;
}

void SelectAnswerScene::listenForBalloonTaps() {
  auto listener = TouchListener::create();
  listener->onBegan = [this](Touch& touch) { return onTouchBalloon(touch); };
  Director::instance().events().addListener(listener, this);
}

void SelectAnswerScene::createListener() {
  // Only a template: it is not registered itself, but cloned for each button, so that every copy
  // can have callbacks for its own node.
  buttonListener = TouchListener::create();
  buttonListener->setSwallowTouches(true);
}

void SelectAnswerScene::addForeground() {
  const Size screen = visibleSize();
  auto front = ImageView::create("background/selectTrueBg2.png");
  front->setAnchor({0, 0});
  const Size back = background->contentSize();
  // Scaled by the background's size and not its own, so that the two drawings stay matched. A
  // background without a size is left out of the division.
  if (back.width > 0 && back.height > 0) front->setScale(screen.width / back.width, screen.height / back.height);
  addChild(front.get());
}

// Twice the base height on wide screens, or from just over 700 when the scale value is below 1,
// otherwise one and a half times, but at most a quarter of the width. With a base of 100, a width
// of 750 and a scale below 1, 200 is cut to 187.
int SelectAnswerScene::buttonSize() const {
  const float W = visibleSize().width;
  const int b = gameManager->getBtnHValue();
  int size = 0;
  if (W > 700 && gameManager->getScaleValue() < 1)
    size = 2 * b;
  else if (W > 1000)
    size = 2 * b;
  else
    size = int(float(b) * 1.5f);
  return int(std::min(W * 0.25f, float(size)));
}

void SelectAnswerScene::addAnswerButtons() {
  const float W = visibleSize().width;
  const int s = buttonSize();
  const float y = float(gameManager->getAdsBanerHValue()) + margin;
  // The distance between centres, which leaves one and a half margins free between neighbouring
  // buttons.
  const float step = float(s) + 1.5f * margin;
  auto make = [&](float x) {
    auto button = gameManager->createButton("nomalBtn.png", "trueBtn.png", "falseBtn.png", "0.png", s, s, false);
    button->setAnchor({0.5f, 0});
    button->setPosition(x, y);
    auto listener = buttonListener->clone();
    Node* raw = button.get();
    listener->onBegan = [this, raw](Touch& touch) { return onTouchBtnBegan(touch, raw); };
    listener->onEnded = [this, raw](Touch& touch) { onTouchBtnEnded(touch, raw); };
    Director::instance().events().addListener(listener, raw);
    addChild(raw);
    return button;
  };
  leftButton = make(W / 2 - step);
  middleButton = make(W / 2);
  rightButton = make(W / 2 + step);
}

// --- Questions ---

void SelectAnswerScene::setQuestion() {
  count = randomInt(1, kBalloonCount);
  // For a count of 1 these are -1, 0, 2 and 3. Two of them are above 0, just enough for the wrong
  // answers, so the draw can always finish.
  candidates = {count - 2, count - 1, count + 1, count + 2};
  drawChoices(int(candidates.size()) - 1, true);
  balloonColour = colourNames[size_t(randomInt(0, int(colourNames.size()) - 1))];
  for (int i = 0; i < kBalloonCount; ++i) {
    SkeletonNode* balloon = balloons[size_t(i)].get();
    // Whatever was still on its way (a flight, a pop's parking) is called off, so only this question shows.
    balloon->stopAllActions();
    if (i >= count) {
      parkBalloon(balloon);
      continue;
    }
    balloon->setName("true");
    balloon->setSkin(balloonColour);
    balloon->setAnimation(balloon->tag(), "idle", true);
    const Vec2 place = restingPlace(i, count);
    // Each balloon starts at the bottom edge under its place and rises by the full height of that
    // place.
    balloon->setPosition(place.x, 0);
    balloon->run(moveBy(kRise, Vec2(0, place.y)));
  }
  setEnableBtn();
}

void SelectAnswerScene::modifyAnswer() {
  count = count - 1;
  // A wider spread than for a new question. At a count of 1 it still holds 2, 3 and 4, so two
  // usable numbers remain.
  candidates = {count - 3, count - 2, count - 1, count + 1, count + 2, count + 3};
  drawChoices(int(candidates.size()) - 1, false);
}

// The right count and two other candidates above 0, in a shuffled order on the three buttons.
void SelectAnswerScene::drawChoices(int spread, bool logEach) {
  // The right number goes in first, so the search below also refuses any pick equal to it. The
  // spread is the last index of the candidates, not their number.
  answers = {count};
  while (answers.size() < 3) {
    const int pick = candidates[size_t(randomInt(0, spread))];
    if (pick <= 0 || std::find(answers.begin(), answers.end(), pick) != answers.end()) continue;
    if (logEach) log::printf("question: %d", pick);
    answers.push_back(pick);
  }
  std::shuffle(answers.begin(), answers.end(), StandardRand{});
  labelButtons();
}

void SelectAnswerScene::labelButtons() {
  auto buttons = answerButtons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    gameManager->setLabelBtn(buttons[i], fmt::format("{}Answer.png", answers[i]));
    // The tag carries the number shown, and the touch handler compares it with count, so label and
    // tag must change together.
    buttons[i]->setTag(answers[i]);
  }
}

Vec2 SelectAnswerScene::restingPlace(int i, int n) const {
  const float W = visibleSize().width, H = visibleSize().height;
  const float bw = balloonWidth, g = gap, pitch = bw + g;
  const float rise = H * kRiseShare;
  if (n <= 4) {
    // With a width of 750, balloons of 132 and a gap of 15, two balloons stand at 286 and 433.
    // Whole units are used for the start of the row.
    const float x0 = float(int(bw * 0.5f + (W - g - pitch * float(n)) * 0.5f));
    return {x0 + pitch * float(i), rise};
  }
  if (i < 5) return {pitch * float(i) + float(int(bw * 0.5f + g)), rise};
  // From the sixth balloon on, a second, lower row holds the remaining n - 5 with n - 6 gaps
  // between them. In the same measures, seven balloons put the last two at 301 and 448.
  const float x1 = float(int(bw * 0.5f + (W - g * float(n - 6) - bw * float(n - 5)) * 0.5f));
  return {x1 + pitch * float(i - 5), rise - kSecondRowDrop * bw};
}

void SelectAnswerScene::parkBalloon(SkeletonNode* balloon) {
  if (balloon->name() == "true") balloon->setName("false");
  moveSketetonToZero(balloon);
}

// --- Answers ---

bool SelectAnswerScene::onTouchBtnBegan(Touch& touch, Node* button) {
  // The touch is taken into the button's own space, so its position, anchor and scale need no
  // further account.
  const Vec2 local = button->convertToNodeSpace(touch.location);
  const Size size = button->contentSize();
  return Rect{{0, 0}, size}.contains(local);
}

void SelectAnswerScene::onTouchBtnEnded(Touch&, Node* button) {
  // The first release locks the answers, so a second finger or a quick repeat does nothing until
  // setEnableBtn opens them again.
  if (!answerable) return;
  answerable = false;
  if (button->tag() == count)
    answeredRight(button);
  else
    answeredWrong();
}

void SelectAnswerScene::answeredRight(Node* button) {
  for (auto* each : answerButtons()) gameManager->buttonDownHandle(each, false);
  audio->playEffectNumber(std::to_string(count));
  run(sequence(delay(kApplauseDelay), call([this] { delayPlaySoundEffect("applause"); })));
  const Size size = button->contentSize();
  showPartical(button->position() + Vec2(0, size.height / 2));
  const float H = visibleSize().height;
  // Only the first count entries are in play; burst and parked balloons stand behind them in the
  // list and stay where they are.
  for (int i = 0; i < count; ++i)
    balloons[size_t(i)]->run(sequence(delay(kFlyAwayDelay), moveBy(kFlyAway, Vec2(0, H * kFlyShare))));
  run(sequence(delay(kNextQuestionDelay), call([this] { setQuestion(); })));
  playOnEveryBalloon("true");
}

void SelectAnswerScene::answeredWrong() {
  delayPlaySoundEffect("wrong");
  for (auto* button : answerButtons()) gameManager->buttonDisableHandle(button);
  // The question stays as it was, with the same numbers, and can be answered again after the
  // delay.
  run(sequence(delay(kUnlockDelay), call([this] { setEnableBtn(); })));
  playOnEveryBalloon("false");
}

// A burst balloon stays burst: it is out of sight, or about to be, and must not cheer or sulk back into view.
void SelectAnswerScene::playOnEveryBalloon(const std::string& animation) {
  // The name tested here is the balloon's state, while the argument is an animation; both happen
  // to use the words "true" and "false".
  for (auto& balloon : balloons)
    if (balloon->name() != "false") balloon->setAnimation(balloon->tag(), animation, true);
}

void SelectAnswerScene::setEnableBtn() {
  answerable = true;
  for (auto* button : answerButtons()) gameManager->buttonEnableHandle(button);
}

void SelectAnswerScene::delayPlaySoundEffect(const std::string& name) {
  audio->playEffect(name, "sounds", false, 1.0f);
}

void SelectAnswerScene::showPartical(Vec2 position) {
  if (lastParticle) {
    lastParticle->removeFromParent(true);
    // Cleared at once, so that if the new effect cannot be created, no pointer to the removed one
    // is kept.
    lastParticle = nullptr;
  }
  auto particle = ParticleSystem::create("particles/particle_texture6.plist");
  if (!particle) return;
  particle->setTexture("particles/particle_texture.png");
  particle->setScale(gameManager->getScaleValue());
  particle->setPosition(position);
  lastParticle = particle;
  addChild(particle.get(), kParticleZ);
}

// --- Balloons ---

Rect SelectAnswerScene::balloonBox(const SkeletonNode* balloon) {
  const Rect pose = balloon->poseBox();
  const Mat4& m = balloon->localTransform();
  // Starting from extremes far outside any screen, the first corner sets both bounds. All four
  // corners are transformed, so the box also holds for a rotated or mirrored balloon, and it is in
  // the layer's coordinates, like the touch point.
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 corner :
       {pose.origin, Vec2(pose.maxX(), pose.minY()), Vec2(pose.minX(), pose.maxY()), Vec2(pose.maxX(), pose.maxY())}) {
    const Vec2 p(m * glm::vec4(corner, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, {hi.x - lo.x, hi.y - lo.y}};
}

bool SelectAnswerScene::onTouchBalloon(Touch& touch) {
  // The last balloon cannot be burst, which keeps the count at 1 or more.
  if (count < 2) return false;
  const Vec2 point = convertToNodeSpace(touch.location);
  for (size_t i = 0; i < balloons.size(); ++i) {
    // This copy of the pointer keeps the balloon alive while it is taken out of the list and put
    // back at its end.
    Ptr<SkeletonNode> balloon = balloons[i];
    if (balloon->name() != "true" || !balloonBox(balloon.get()).contains(point)) continue;
    // The bursting animation is named after the colour, so balloonColour must still be the one set
    // as skin for this question.
    balloon->setAnimation(balloon->tag(), balloonColour + " boom", false);
    // Marked at once and not when it is parked, so a second tap during the burst does not count it
    // twice.
    balloon->setName("false");
    delayPlaySoundEffect("baloonPop");
    balloons.erase(balloons.begin() + long(i));
    // Moving it to the end keeps the balloons in play at the front: if the second of five bursts,
    // the other four close up to indices 0 to 3, matching the new count of 4.
    balloons.push_back(balloon);
    SkeletonNode* raw = balloon.get();
    balloon->run(sequence(delay(kParkDelay), call([this, raw] { moveSketetonToZero(raw); })));
    modifyAnswer();
    return true;
  }
  return true;
}

// Only moves the balloon; its name is settled by the callers beforehand.
void SelectAnswerScene::moveSketetonToZero(SkeletonNode* balloon) { balloon->setPosition(kParkX, kParkY); }

void SelectAnswerScene::onHomeHandle() {
  audio->playClickEffect();
  gameManager->showInterstial();
}

std::vector<Sprite*> SelectAnswerScene::answerButtons() const {
  return {leftButton.get(), middleButton.get(), rightButton.get()};
}
