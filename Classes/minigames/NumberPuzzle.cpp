/*
 * Plays a digit puzzle in turns. The shadow of current_number hops onto a plate, show3Number
 * brings three pieces, and dropping the right one on the shadow makes snap send the other two away
 * and lead through zoomOutNumber to countingNumber, which flies in that many animals, or an egg
 * for zero. The steps are chained by callbacks at the end of actions, so stopping a node's actions
 * also cuts the chain that hangs on it. busy blocks presses and new grabs between turns, solved
 * ends the dragging, and turn and countingAllowed hold back late callbacks once plus or minus has
 * begun another turn.
 */
#include "minigames/NumberPuzzle.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/Stretch.h"
#include "common/VectorUtils.h"
#include "core/Log.h"
#include "scene/Director.h"

using namespace engine;

// Static, so the number outlives the scene and a new scene opens on it.
int NumberPuzzle::current_number = 0;

namespace {

constexpr int kPlateTag = 0;
constexpr int kFlyTag = 0;  // the pending flight of the counted animals, an action of the layer
// Tags 1 to 3 belong to the pieces, so the animals of a turn start behind them: nine animals take
// 4 to 12.
constexpr int kFirstAnimalTag = 4;

Size visible() { return Director::instance().visibleSize(); }
float sv() { return GameManager::getInstance()->getScaleValue(); }
// The gap, doubled on tall screens.
float gap() {
  const float g = float(GameManager::getInstance()->getGapValue());
  return visible().height > 1500 ? 2 * g : g;
}
float banner() { return float(GameManager::getInstance()->getAdsBanerHValue()); }
std::string digitName(int n) { return fmt::format("{}", n); }

}  // namespace

Ptr<Scene> NumberPuzzle::createScene() {
  auto scene = Scene::create();
  auto layer = make<NumberPuzzle>();
  if (layer->init()) scene->addChild(layer);
  return scene;
}

bool NumberPuzzle::hitsSkeleton(SkeletonNode* skeleton, Vec2 touch) {
  if (!skeleton) return false;
  skeleton->update(0);
  const float s = skeleton->scale();
  const Vec2 p = skeleton->convertToNodeSpace(touch) * s;
  const Rect box = skeleton->poseBox();
  const float w = box.size.width * s, h = box.size.height * s;
  return p.x >= -w / 2 && p.x <= w / 2 && p.y >= -h / 2 && p.y <= h / 2;
}

// Each record holds a file name, its animations and its skins. The name goes into the asset path,
// so its spelling must match the files, and both lists need an entry because countingNumber
// dereferences a random pick. animalTable copies the records, so the class must declare it after
// them: members are initialised in the order of declaration.
NumberPuzzle::NumberPuzzle()
    : beeRecord{"bee", {"click", "idle"}, {""}},
      butterflyRecord{
          "buterfly", {"fly"}, {"Blue1", "Blue2", "Blue3", "Blue4", "Blue5", "Red1", "Red2", "Red3", "Red4"}},
      fireflyRecord{"Firefly", {"animation"}, {"FF1", "FF2", "FF3", "FF4", "FF5"}},
      animalTable{fireflyRecord, beeRecord, butterflyRecord} {}

NumberPuzzle::~NumberPuzzle() = default;

void NumberPuzzle::update(float dt) { AdsScene::update(dt); }

bool NumberPuzzle::init() {
  initAdsScene();
  audio = AudioManager::getInstance();
  addBackground();
  addPlate();
  // Without the digit characters there is no puzzle: the scene stays empty (each missing file is logged).
  if (!addPieces()) return false;
  // Plays the number and reads the plate's place at once, so audio and plate must exist by now.
  // The pieces are first needed when the hops end, about three seconds later.
  startShowNumberShadow();
  addButtons();
  addPieceListeners();
  if (!addEffects()) return false;
  scheduleUpdate();
  return true;
}

void NumberPuzzle::addBackground() {
  auto background = ImageView::create("background/puzzleBg.jpg");
  background->setAnchor({0, 0});
  stretchTo(background.get(), visible());
  addChild(background);
}

void NumberPuzzle::addPlate() {
  plate = ImageView::create("shadow.png", TextureResType::Plist);
  plate->setScale(sv());
  plate->setAnchor({0.5f, 0.5f});
  plate->setPosition(visible().width / 2, plate->contentSize().height / 2 + banner() + gap());
  // From back to front: plate 0, shadow 1, pieces 3, snap effect 4, egg 5, animals 10, buttons 20.
  addChild(plate, 0, kPlateTag);
}

bool NumberPuzzle::addPieces() {
  auto makePiece = [this](int tag, const char* skin) {
    auto piece = SkeletonNode::create("spine/number_animation.json", "spine/number_animation.atlas", 1);
    if (!piece) return piece;
    piece->setScale(sv() * 0.5f);
    piece->setVisible(false);
    piece->setTag(tag);
    piece->setSkin(skin);
    addChild(piece, 3);
    return piece;
  };
  // The tag serves as the piece's identity, as its animation track and, less one, as its index in
  // slotPoints. The skins given here last only until show3Number sets the digits of the turn.
  rightPiece = makePiece(1, "1");
  secondPiece = makePiece(2, "3");
  thirdPiece = makePiece(3, "2");
  if (!rightPiece || !secondPiece || !thirdPiece) return false;
  rightPiece->setPosition(200, 200);
  // Plain pointers to nodes that the three members hold. show3Number shuffles this list, so a
  // position in it does not identify a piece; the tag does.
  pieces = {rightPiece.get(), secondPiece.get(), thirdPiece.get()};
  return true;
}

Ptr<Button> NumberPuzzle::makeButton(const std::string& normal, const std::string& disabled, Vec2 anchor, Vec2 at,
                                     void (NumberPuzzle::*action)()) {
  auto button = Button::create(normal, normal == "minus.png" || normal == "plus.png" ? "" : normal, disabled,
                               TextureResType::Plist);
  const float height = button->contentSize().height;
  if (height > 0) button->setScale(float(GameManager::getInstance()->getBtnHValue()) / height);
  button->setAnchor(anchor);
  button->setPosition(at);
  button->addClickEventListener([this, action](Widget*) { (this->*action)(); });
  addChild(button, 20);
  return button;
}

void NumberPuzzle::addButtons() {
  const float W = visible().width, H = visible().height, g = gap(), low = banner() + g;
  homeButton = makeButton("home2.png", "home2.png", {0, 1}, {g, H - g}, &NumberPuzzle::onHomeHandle);
  menuButton = makeButton("menuPuzzle.png", "menuPuzzle.png", {1, 1}, {W - g, H - g}, &NumberPuzzle::onMenuHandle);
  minusButton = makeButton("minus.png", "minus_disable.png", {0, 0}, {g, low}, &NumberPuzzle::onMinusHandle);
  plusButton = makeButton("plus.png", "plus_disable.png", {1, 0}, {W - g, low}, &NumberPuzzle::onPlusHandle);
  // scaleBy multiplies the current scale, so 1.05 and then 1 / 1.05 bring each button back to its
  // own size, whatever that is.
  for (Button* b : {homeButton.get(), menuButton.get()})
    b->run(repeatForever(sequence(scaleBy(1, 1.05f), scaleBy(1, 1 / 1.05f))));
  setEnabled(plusButton.get(), current_number <= 8);
  setEnabled(minusButton.get(), current_number >= 1);
}

// Plus and minus breathe while they can be pressed. They breathe round their own size: the frames are sized by the
// button height, so a pulse to the plain sprite scale would make them jump.
void NumberPuzzle::pulse(Button* button) {
  const float base = float(GameManager::getInstance()->getBtnHValue()) / std::max(1.0f, button->contentSize().height);
  button->stopAllActions();
  button->setScale(base);
  button->run(repeatForever(sequence(scaleTo(1, base * 1.07f), scaleTo(1, base))));
}

void NumberPuzzle::setEnabled(Button* button, bool on) {
  if (on) {
    button->setEnabled(true);
    pulse(button);
  } else {
    // The pulse is started only to put the button back to its base size; stopping it at once
    // leaves the button at rest instead of frozen in mid-breath.
    pulse(button);
    button->stopAllActions();
    button->setEnabled(false);
  }
}

void NumberPuzzle::addPieceListeners() {
  pieceListener = TouchListener::create();
  pieceListener->setSwallowTouches(true);
  for (SkeletonNode* piece : pieces) {
    // Each piece gets a listener of its own whose callbacks know the piece; the one cloned from is
    // never registered.
    auto copy = pieceListener->clone();
    copy->onBegan = [this, piece](Touch& t) { return onTouchBegan(t, piece); };
    copy->onMoved = [this, piece](Touch& t) { onTouchMoved(t, piece); };
    copy->onEnded = [this, piece](Touch& t) { onTouchEnded(t, piece); };
    copy->onCancelled = [this, piece](Touch& t) { onTouchCancelled(t, piece); };
    Director::instance().events().addListener(copy, piece);
  }
}

bool NumberPuzzle::addEffects() {
  snapEffect = SkeletonNode::create("spine/effectNumber.json", "spine/effectNumber.atlas", 1);
  eggSkeleton = SkeletonNode::create("spine/egg_cut.json", "spine/egg_cut.atlas", 1);
  if (!snapEffect || !eggSkeleton) return false;
  snapEffect->setScale(sv() * 1.2f);
  snapEffect->setVisible(false);
  addChild(snapEffect, 4);
  eggSkeleton->setSkin("egg3");
  eggSkeleton->setScale(0);
  eggSkeleton->setVisible(false);
  addChild(eggSkeleton, 5);
  return true;
}

SkeletonNode* NumberPuzzle::piece(int tag) const {
  for (SkeletonNode* p : pieces)
    if (p->tag() == tag) return p;
  return nullptr;
}

// The scale of a loose piece: a screen 570 wide allows at most 0.5, and a wide one is held to the
// common scale value.
float NumberPuzzle::restScale() const { return std::min(visible().width / 1140, sv()); }

Vec2 NumberPuzzle::shadowPlace() const { return digitShadow ? digitShadow->position() : Vec2{}; }

// A new turn: the shadow of n hops in from the left onto the plate, then the pieces come.
void NumberPuzzle::startShowNumberShadow() {
  const int n = current_number;
  busy = true;
  playSoundNumber(n);
  solved = false;
  if (digitShadow) removeChild(digitShadow.get(), true);
  // zoomOutNumber may have shrunk the plate in the last turn.
  plate->run(scaleTo(0.5f, sv()));
  digitShadow = ImageView::create(fmt::format("{}_sd.png", n), TextureResType::Plist);
  const Size size = digitShadow->contentSize();
  // Draws the shadow at 0.4 of the screen height: on a screen 1000 high a picture of 500 gets 0.8.
  // Half the drawn height is then added to the plate's y, so the digit stands on the middle of the
  // plate.
  const float f = size.height > 0 ? visible().height * 0.4f / size.height : 1;
  digitShadow->setScale(f);
  digitShadow->setAnchor({0.5f, 0.5f});
  const float y = plate->position().y + size.height * f / 2;
  digitShadow->setPosition(-size.width / 2, y);
  addChild(digitShadow, 1);
  // Three hops to the plate and one on the spot take three seconds, and only then do the pieces
  // appear. busy stays set until show3Number has given them their places.
  digitShadow->run(sequence(jumpTo(1.5f, {plate->position().x, y}, f * 100, 3),
                            easeInOut(jumpBy(1.5f, {0, 0}, f * 90, 1), 1.5f), call([this, n] { show3Number(n); })));
}

void NumberPuzzle::show3Number(int n) {
  log::printf("show 3 number:%d", n);
  current_number = n;
  const float a = restScale();
  const Vec2 at = digitShadow->position();
  rightPiece->setSkin(digitName(n));
  rightPiece->setPosition(at);
  rightPiece->setVisible(true);
  rightPiece->setAnimation(rightPiece->tag(), "idle", true);

  // n itself is not in the list, so just one piece can be right, and the two wrong digits always
  // differ. Numbers outside 1 to 9 are passed over: for n = 1 the usable ones are 2, 3 and 4, and
  // 0 never comes as a wrong digit.
  std::vector<int> near = {n - 3, n - 2, n - 1, n + 1, n + 2, n + 3};
  utilsTarvik::vectorUtils::shuffle(near);
  // At least three of the six lie in 1 to 9, so two are found after the first entry.
  std::vector<int> picked;
  for (size_t i = 1; i < near.size() && picked.size() < 2; ++i)
    if (near[i] >= 1 && near[i] <= 9) picked.push_back(near[i]);
  SkeletonNode* distractors[2] = {secondPiece.get(), thirdPiece.get()};
  for (size_t k = 0; k < 2; ++k) {
    distractors[k]->setSkin(digitName(picked[k]));
    distractors[k]->setPosition(at);
    distractors[k]->setVisible(true);
    distractors[k]->setAnimation(distractors[k]->tag(), "idle", true);
  }

  const float W = visible().width, H = visible().height;
  const float sh = digitShadow->contentSize().height, sy = at.y;
  // A point 0.4 of the way from sy + sh / 2 to the top of the screen: H 1000, sy 400 and sh 400
  // give 760. Screens lower than 1000 take nine tenths of the result.
  const float t = (H - sy - sh / 2) * 0.4f + sy + sh / 2;
  int u = int(t);
  if (H < 1000) u = int(float(u) * 0.9f);
  const float btnH = float(GameManager::getInstance()->getBtnHValue());
  const Vec2 slots[3] = {{W / 6, float(u)}, {W / 2, float(u) + btnH}, {5 * W / 6, float(u)}};
  // The pieces are shuffled and the slots stay, so the right digit may land in any of the three
  // places.
  utilsTarvik::vectorUtils::shuffle(pieces);
  for (size_t i = 0; i < 3; ++i) {
    pieces[i]->run(spawn(moveTo(0.5f, slots[i]), scaleTo(0.5f, a)));
    // Stored by tag, not by place in the shuffled list, because onTouchBegan looks the slot up by
    // tag.
    slotPoints[size_t(pieces[i]->tag() - 1)] = slots[i];
  }
  busy = false;
}

bool NumberPuzzle::onTouchBegan(Touch& touch, SkeletonNode* piece) {
  // A piece can be taken only between the placing of the pieces and the next plus or minus, and by
  // one finger at a time; -1 means that no finger holds one. Once solved, only the right piece
  // still answers.
  if (busy || leaving) return false;
  if (activeTouchId != -1 && activeTouchId != touch.id) return false;
  if (solved && piece != rightPiece.get()) return false;
  const bool hit = piece->isVisible() && hitsSkeleton(piece, touch.location);
  const Rect box = piece->poseBox();
  log::printf("on touch begin:%f : %f ", double(box.size.width * piece->scale()),
              double(box.size.height * piece->scale()));
  if (!hit) return false;
  activeTouchId = touch.id;
  // Home is the slot and not the present position, so a piece caught on its way there still
  // returns to its proper place.
  grabHome = slotPoints[size_t(piece->tag() - 1)];
  if (solved)
    playSoundNumber(current_number);
  else
    piece->setScale(digitShadow->scale());
  return true;
}

void NumberPuzzle::onTouchMoved(Touch& touch, SkeletonNode* piece) {
  if (touch.id != activeTouchId || solved) return;
  piece->setPosition(convertToNodeSpace(touch.location));
}

void NumberPuzzle::onTouchEnded(Touch& touch, SkeletonNode* piece) {
  if (touch.id != activeTouchId) return;
  activeTouchId = -1;
  log::printf("onTouchEnded");
  if (solved) {
    if (piece == rightPiece.get()) piece->addAnimation(piece->tag(), "right", false, 0);
    return;
  }
  // The limits grow with the scale value. At 1 the right piece snaps below 120, any other release
  // below 250 counts as a wrong try, and one farther off goes home in silence. The right piece let
  // go at 180 is therefore also sent back with the wrong sound.
  const int d = int(glm::distance(piece->position(), shadowPlace()));
  if (d < sv() * 120 && piece == rightPiece.get()) {
    snap(piece);
    return;
  }
  sendHome(piece, d < sv() * 250);
}

void NumberPuzzle::onTouchCancelled(Touch& touch, SkeletonNode* piece) {
  if (touch.id != activeTouchId) return;
  activeTouchId = -1;
  if (!solved) sendHome(piece, false);
}

void NumberPuzzle::sendHome(SkeletonNode* piece, bool nearShadow) {
  piece->setOpacity(255);
  // An unfinished flight, such as the one to the slot, would otherwise pull against the way home.
  piece->stopAllActions();
  piece->run(spawn(moveTo(0.5f, grabHome), scaleTo(0.5f, restScale())));
  if (!nearShadow) return;
  audio->playEffect("wrong", "sounds");
  piece->setAnimation(piece->tag(), "wrong", false);
  piece->addAnimation(piece->tag(), "idle", true, 0);
}

void NumberPuzzle::snap(SkeletonNode* piece) {
  const float H = visible().height, s = sv();
  piece->setAnimation(piece->tag(), "nomal", false);
  piece->setPosition(shadowPlace());
  showPartical(shadowPlace());
  playSoundNumber(current_number);
  // From here on the pieces can no longer be dragged, and a tap on the right one only repeats the
  // number.
  solved = true;
  // The delay below runs on the layer, and hideAll does not stop it, so the callback compares this
  // copy with turn.
  const int thisTurn = turn;
  run(sequence(
      delay(0.5f), call([this, thisTurn, H, s] {
        // Plus or minus within this half second has begun another turn: its count must not start.
        if (turn != thisTurn) return;
        digitShadow->setVisible(false);
        rightPiece->addAnimation(rightPiece->tag(), "right", false, 3.2f);
        auto leave = [H, s] {
          return sequence(delay(0.5f), jumpBy(1.5f, {0, 0}, s * 120, 1), jumpBy(1.5f, {0, H * 0.8f}, s * 120, 1));
        };
        // Both wrong pieces leave together, but only the second carries the callback, so
        // zoomOutNumber runs once.
        secondPiece->run(sequence(leave(), call([this] { zoomOutNumber(); })));
        thirdPiece->run(leave());
        // Plus and minus take this back, which makes countingNumber return even if it is still
        // called.
        countingAllowed = true;
      })));
}

void NumberPuzzle::showPartical(Vec2 at) {
  snapEffect->setPosition(at);
  snapEffect->setVisible(true);
  snapEffect->addAnimation(0, "sine", false, 0.1f);
}

// Makes room for the animals. Up to three stand in one row and the digit keeps its size; from four
// on there are more rows, so digit and plate shrink to 0.7. Zero has only the egg and skips this.
void NumberPuzzle::zoomOutNumber() {
  if (current_number == 0) {
    countingNumber();
    return;
  }
  const float shadowScale = digitShadow->scaleX();
  // Shrinking a digit 400 high to 280 about its middle lifts its foot by 60, and 0.15 of 400
  // lowers it by the same 60, back onto the plate.
  int h = int(digitShadow->contentSize().height * shadowScale * 0.15f);
  float pieceScale = rightPiece->scale(), plateScale = plate->scale();
  if (current_number > 3) {
    pieceScale = 0.7f * shadowScale;
    plateScale *= 0.7f;
  } else {
    h = 0;
  }
  plate->run(scaleTo(0.5f, plateScale));
  rightPiece->run(
      sequence(spawn(moveBy(0.5f, {0, float(-h)}), scaleTo(0.5f, pieceScale)), call([this] { countingNumber(); })));
}

void NumberPuzzle::countingNumber() {
  if (!countingAllowed) return;
  const int n = current_number;
  const float W = visible().width, H = visible().height, s = sv();
  if (n == 0) {
    SkeletonNode* egg = eggSkeleton.get();
    // The egg travels to its place at scale 0, so nothing is seen of it until it grows there.
    // Setting the scale again matters when zero comes up a second time, since the egg is still
    // large from before.
    egg->setPosition(shadowPlace());
    egg->setScale(0);
    egg->run(sequence(moveTo(1, {W / 2, H * 0.7f}), show(), call([egg] { egg->setAnimation(0, "egg_nomal", false); }),
                      scaleTo(1, s * 1.2f), call([egg] {
                        egg->addAnimation(0, "broken", false, 0);
                        egg->addAnimation(0, "idle", true, 0);
                      })));
    return;
  }
  // hideAll only moved the animals of the last counted turn off the screen; here they lose their
  // listeners and leave the layer before new ones are made.
  for (auto& animal : countedAnimals) {
    Director::instance().events().removeListenersFor(animal.get());
    removeChild(animal.get(), true);
  }
  countedAnimals.clear();

  using utilsTarvik::vectorUtils::select_randomly;
  chosenAnimal = *select_randomly(animalTable.begin(), animalTable.end());
  log::printf("animal name:%s", chosenAnimal.name.c_str());
  const std::string json = fmt::format("spine/{}.json", chosenAnimal.name);
  const std::string atlas = fmt::format("spine/{}.atlas", chosenAnimal.name);
  const std::string animation = *select_randomly(chosenAnimal.animations.begin(), chosenAnimal.animations.end());
  const std::string skin = *select_randomly(chosenAnimal.skins.begin(), chosenAnimal.skins.end());
  // More animals need more rows, which are stacked upwards H / 7 apart, so the first row starts
  // lower. Nine on a screen 1000 high stand at about 450, 593 and 736.
  const int y0 = int((n < 4 ? 0.6f : n < 7 ? 0.55f : 0.45f) * H);

  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  const Vec2 from = rightPiece->position();
  for (int i = 0; i < n; ++i) {
    auto animal = SkeletonNode::create(json, atlas, 1);
    // An animal that fails to load is left out along with its spoken number, as the call hangs on
    // its own actions.
    if (!animal) continue;
    animal->setPosition(from);
    animal->setScale(0);
    if (!skin.empty()) animal->setSkin(skin);
    animal->setTag(i + kFirstAnimalTag);
    animal->setAnimation(animal->tag(), animation, true);
    addChild(animal, 10);
    countedAnimals.push_back(animal);
    auto copy = listener->clone();
    SkeletonNode* raw = animal.get();
    copy->onBegan = [this, raw](Touch& t) { return onTouchCountingBegan(t, raw); };
    Director::instance().events().addListener(copy, raw);

    // Full rows of three stand at quarters of the width and an incomplete last row is spread
    // evenly. With five, the first three stand at 1/4, 2/4 and 3/4 and the other two at 1/3 and
    // 2/3; with seven, the last one stands in the middle.
    const bool lastRow = i >= (n / 3) * 3 || n < 3;
    const int e = lastRow ? int(W / float(n % 3 + 1)) : int(W / 4);
    const Vec2 place{float(e * (i % 3 + 1)), float(i / 3) * H / 7 + float(y0)};
    // One animal sets out each second as its number is spoken. Of five, the last lands at 5 s, all
    // shift left at 6 s, and numberFly starts at 6.5 s, when the shift is done. The shift gives
    // room for the flight, whose points lie to the right and above.
    const float wait = float(i);
    animal->run(sequence(delay(wait), call([this, i] { playSoundNumber(i + 1); }), moveTo(1, place)));
    animal->run(sequence(delay(wait), scaleTo(1, s * 0.7f)));
    animal->run(sequence(delay(float(n) + 1), moveBy(0.5f, {-W / 8, 0})));
  }
  auto fly = sequence(delay(float(n) + 1.5f), call([this] { numberFly(); }));
  // The timer belongs to the layer, so hideAll needs the tag to stop it without ending the layer's
  // other actions.
  fly->setTag(kFlyTag);
  run(fly);
}

void NumberPuzzle::numberFly() {
  const float W = visible().width, H = visible().height;
  const float m = float(int(sv() * 20));
  // Offsets from where each animal stands. The first and last points are equal, so the endless
  // repeat closes without a jump. W 900, H 800 and m 20 give a loop 280 wide and 180 high.
  const std::vector<Vec2> loop = {{0, 0}, {W / 3 - m, 0}, {W / 3 - m, H / 4 - m}, {0, H / 4 - m}, {0, 0}};
  static const std::vector<int> tensions = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
  // Drawn once for all the animals, which therefore fly the same curve and keep their formation.
  const float tension = float(*utilsTarvik::vectorUtils::select_randomly(tensions.begin(), tensions.end()));
  for (auto& animal : countedAnimals) animal->run(repeatForever(cardinalSplineBy(20, loop, tension)));
}

bool NumberPuzzle::onTouchCountingBegan(Touch& touch, SkeletonNode* animal) {
  if (!hitsSkeleton(animal, touch.location)) return false;
  using utilsTarvik::vectorUtils::select_randomly;
  // The new look comes from the record chosen for this turn, so the animal stays of its kind, and
  // it may happen to draw the look it already had.
  const std::string animation = *select_randomly(chosenAnimal.animations.begin(), chosenAnimal.animations.end());
  const std::string skin = *select_randomly(chosenAnimal.skins.begin(), chosenAnimal.skins.end());
  if (!skin.empty()) {
    animal->setSkin(skin);
    animal->skeleton().setSlotsToSetupPose();  // the new skin's attachments show at once
  }
  animal->setAnimation(animal->tag(), animation, true);
  return true;
}

void NumberPuzzle::playSoundNumber(int k) { audio->playEffectNumber(digitName(k), false); }

void NumberPuzzle::onPlusHandle() {
  if (current_number > 8 || busy || leaving) return;
  // Cleared before anything moves, so that a zoomOutNumber still under way cannot start the count
  // of the old turn.
  countingAllowed = false;
  audio->playClickEffect();
  ++current_number;
  hideAll();
  // Only the step to 9 disables plus. Each other step enables minus, which is needed after leaving
  // 0 and otherwise just restarts its pulse.
  if (current_number == 9)
    setEnabled(plusButton.get(), false);
  else
    setEnabled(minusButton.get(), true);
}

void NumberPuzzle::onMinusHandle() {
  if (current_number <= 0 || busy || leaving) return;
  countingAllowed = false;
  audio->playClickEffect();
  --current_number;
  hideAll();
  if (current_number > 0)
    setEnabled(plusButton.get(), true);
  else
    setEnabled(minusButton.get(), false);
}

// Everything jumps out to the right; a new turn starts a second after.
void NumberPuzzle::hideAll() {
  ++turn;
  // Busy until the next turn's pieces are placed: another press while all jumps out would start a second turn.
  busy = true;
  // Lets go of a piece still held: the later move and end events of that finger no longer match
  // and are ignored.
  activeTouchId = -1;
  const float W = visible().width, s = sv();
  // The whole screen width and a bit more, so that even a node at the left edge gets out of sight.
  auto out = [W, s] { return jumpBy(1, {s * 50 + W, 0}, s * 70, 5); };
  digitShadow->stopAllActions();
  digitShadow->run(out());
  // The pieces drop what they were doing, the leaving jumps of a snap among them, so that the two never mix.
  rightPiece->stopAllActions();
  rightPiece->run(out());
  secondPiece->stopAllActions();
  secondPiece->run(out());
  thirdPiece->stopAllActions();
  // The next turn hangs on this one piece so that it starts once. Its jump takes one second and
  // the delay another, and current_number must already hold the new number when it begins.
  thirdPiece->run(sequence(out(), delay(1), call([this] { startShowNumberShadow(); })));
  stopActionByTag(kFlyTag);
  eggSkeleton->stopAllActions();
  eggSkeleton->run(moveBy(1, {s * 50 + W, 0}));
  for (auto& animal : countedAnimals) {
    animal->stopAllActions();
    animal->run(moveBy(1, {s * 50 + W, 0}));
  }
}

void NumberPuzzle::onHomeHandle() {
  if (leaving) return;
  // No method here clears this again, so a second press of home or menu does nothing and no new
  // piece can be taken.
  leaving = true;
  audio->playClickEffect();
  for (SkeletonNode* p : pieces) p->clearTracks();
  snapEffect->clearTracks();
  eggSkeleton->clearTracks();
  GameManager::getInstance()->showInterstial();
}

void NumberPuzzle::onMenuHandle() {
  if (leaving) return;
  leaving = true;
  audio->playClickEffect();
  SceneManager::getInstance()->runSceneWithType(SELECT_PUZZLE_NUMBERS_SCENE, 1);
}

void NumberPuzzle::onAdsRewarded() { SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0); }
