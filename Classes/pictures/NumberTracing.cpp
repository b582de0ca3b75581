/*
 * Sets up the picture game's nodes and its per-frame clock, and supplies the number badges, idle
 * guides and particle bursts that the phases share. init() fixes the picture first, because the
 * paint and dash set-up build file names and scales from it, then registers the frame update and
 * the touch listener. From then on update() reads dashDone, paintDone and stageDone to decide
 * which idle clock runs. guideActive links that clock with the touch code: while it is true the
 * wait for a hand guide is suspended, and lifting the finger in the dash phase clears it.
 */
#include "pictures/NumberTracing.h"

#include <algorithm>
#include <cstdlib>

#include "actions/Actions.h"
#include "app/GameManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "pictures/PopupDoneStageNumberTracing.h"
#include "render/ParticleSystem.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kBearballLayoutScale = 0.85f;
// Peak of a pulse relative to the resting scale: with s() at 0.5 the sprite swings between 0.5 and
// 0.65.
constexpr float kPulseScale = 1.3f;

// Stretches a sprite over the whole window.
void stretchToWindow(Sprite* sprite, Size window) {
  stretchTo(sprite, window);
  sprite->setPosition(window.width / 2, window.height / 2);
}

// Grows to `scale` x s and back for ever, 0.5 s each way.
Ptr<Action> pulseForever(float s, float scale) {
  return repeatForever(sequence({scaleTo(0.5f, s * scale), scaleTo(0.5f, s)}));
}

}  // namespace

Ptr<Scene> NumberTracing::createScene() {
  auto scene = Scene::create();
  auto game = make<NumberTracing>();
  if (game->init()) scene->addChild(game.get());
  return scene;
}

// One guide delay of 3 seconds per picture; updateItemGuide() looks it up by picture index.
NumberTracing::NumberTracing() : itemGuideDelay(itemNames.size(), 3) {
  std::srand(unsigned(Clock::instance().now()));
  Lib::check_has_sticker = false;
  Lib::order_number_sticker = 0;
}

// Defined here because the class header only forward declares the popup's type, and destroying the
// pointer to it needs the full type included above.
NumberTracing::~NumberTracing() = default;

float NumberTracing::s() const { return Lib::scale_of_sprite; }

// Reads item, so until init() has chosen the picture this is plain s().
float NumberTracing::layoutScale() const { return item == "BEARBALL" ? s() * kBearballLayoutScale : s(); }

Size NumberTracing::visibleSize() const { return Lib::window_object; }

Vec2 NumberTracing::centre() const { return {visibleSize().width / 2, visibleSize().height / 2}; }

bool NumberTracing::init() {
  Size w = visibleSize();
  whiteBackground = Sprite::create("images/white_bg.png");
  stretchToWindow(whiteBackground.get(), w);
  addChild(whiteBackground.get(), kBackgroundZ);

  int index = Lib::index_item;
  // An index outside the table is logged and the first picture is played instead. Only the local
  // copy is changed; Lib::index_item keeps its value.
  if (index < 0 || index >= int(itemNames.size())) {
    log::printf("NumberTracing: no picture %d", index);
    index = 0;
  }
  item = itemNames[size_t(index)];

  itemPicture = Sprite::create("images/background_item/" + item + ".png");
  stretchToWindow(itemPicture.get(), w);
  itemPicture->setVisible(false);
  addChild(itemPicture.get(), kPictureZ);

  guideHand = Sprite::create("images/guide.png");
  guideHand->setVisible(false);
  guideHand->setAnchor({0.08f, 0.96f});  // the fingertip
  guideHand->setPosition(centre());
  guideHand->setScale(s());
  addChild(guideHand.get(), kGuideZ);

  guideBadge = Sprite::create("images/number/number_bt.png");
  guideBadge->setScale(s());
  guideBadge->setVisible(false);
  addChild(guideBadge.get(), kGuideBadgeZ);

  // The skeleton may be missing; the game then runs without the phase-3 guide, so each use of
  // guideSkeleton tests it first.
  guideSkeleton = SkeletonNode::create("images/spine/guide_anim.json", "images/spine/guide_anim.atlas", 1);
  if (guideSkeleton) {
    guideSkeleton->setVisible(false);
    guideSkeleton->setSkin("default");
    guideSkeleton->update(0);
    guideSkeleton->setScale(s() * 1.2f);
    guideSkeleton->setPosition(centre());
    addChild(guideSkeleton.get(), kGuideZ);
  }

  backButton = Button::create("images/done_next_stage.png");
  backButton->setScale(s());
  // The x position is a fixed share of the width: 79 in a window 750 wide, 158 in one 1500 wide.
  // The y position leaves 18 scaled units between the button and the top edge.
  backButton->setPosition(w.width * 79 / 750, w.height - (backButton->contentSize().height * 0.5f + 18) * s());
  backButton->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) onBackButton();
  });
  addChild(backButton.get(), kButtonZ);

  createDoneButton();
  createPaintGame();
  createDashGame();
  // Must follow createDashGame(), which fills the path the guide walks along. The first picture
  // shows its guide at once; on the others guideActive starts true, so the idle clock waits until
  // a first touch has ended.
  if (Lib::index_item == 0) actionGuideDash();

  initAdsScene();
  scheduleUpdate();

  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  // The result decides whether this layer claims the touch. It turns false once the dots are done,
  // which leaves later taps to the listeners of the paint numbers.
  listener->onBegan = [this](Touch& t) { return onTouchBegan(t); };
  listener->onMoved = [this](Touch& t) { onTouchMoved(t); };
  listener->onEnded = [this](Touch& t) { onTouchEnded(t); };
  listener->onCancelled = [this](Touch& t) { onTouchCancelled(t); };
  Director::instance().events().addListener(listener, this);
  return true;
}

void NumberTracing::createDoneButton() {
  Size w = visibleSize();
  doneButton = Button::create("images/done_next_stage.png");
  doneButton->setFlippedX(true);
  doneButton->setScale(s());
  Size size = doneButton->contentSize();
  // Half the size plus a margin, all scaled: for a button 100 wide and s() at 0.5 the centre lies
  // 30 from the right edge.
  doneButton->setPosition(w.width - (size.width * 0.5f + 10) * s(), w.height - (size.height * 0.5f + 20) * s());
  doneButton->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) doneStage();
  });
  addChild(doneButton.get(), kButtonZ);
}

// Numbers from 10 to 99 are put together from two digit pictures, smaller ones from a single
// picture. The digits are children of the badge, so scaling the badge scales them too.
Ptr<Sprite> NumberTracing::createSpriteNumber(int number, bool markFirst) {
  bool red = number == 1 && markFirst;
  auto badge = Sprite::create(red ? "images/number/red_bt.png" : "images/number/number_bt.png");
  Size b = badge->contentSize();
  if (number > 9) {
    auto tens = Sprite::create("images/number/" + std::to_string(number / 10) + ".png");
    auto units = Sprite::create("images/number/" + std::to_string(number % 10) + ".png");
    float wt = tens->contentSize().width, wu = units->contentSize().width;
    // Left margin that centres the pair. With a badge 100 wide and digits 20 and 30 wide it is 25,
    // so the tens are centred at 35 and the units at 60.
    float o = (b.width - (wt + wu)) * 0.5f;
    tens->setPosition(o + wt * 0.5f, b.height * 0.5f);
    units->setPosition(o + wt + wu * 0.5f, b.height * 0.5f);
    badge->addChild(tens.get());
    badge->addChild(units.get());
  } else {
    auto digit = Sprite::create(red ? "images/number/1_red.png" : "images/number/" + std::to_string(number) + ".png");
    digit->setPosition(b.width / 2, b.height / 2);
    badge->addChild(digit.get());
  }
  return badge;
}

void NumberTracing::update(float dt) {
  if (gameManager) gameManager->update(dt);
  // Called again on each frame until rewardGiven is set.
  if (stageDone && !rewardGiven) stageEndReward();
  if (!dashDone) {
    if (!guideActive) idleTime += dt;
    // Resetting the clock and setting guideActive together makes the guide start once per wait
    // instead of on every frame.
    if (idleTime >= float(idleLimit)) {
      idleTime = 0;
      guideActive = true;
      actionGuideDash();
    }
  } else if (paintDone) {
    if (!itemGuideShown) {
      itemIdleTime += dt;
      updateItemGuide();
    }
  } else if (Lib::index_item == 0 && !guideActive) {
    // Only the first picture has a hand guide for painting. The finished dash phase clears
    // guideActive to start this wait, and the first painted number sets it again for good.
    idleTime += dt;
    if (idleTime >= 2) {
      idleTime = 0;
      guideActive = true;
      actionGuidePaint();
    }
  }
}

// --- Guides ---

void NumberTracing::actionGuideDash() {
  // Walks the hand along the dots between the last point reached and the next one. The points'
  // tags are indices into pathDots: with tags 0, 4, 9 and strokeIndex 1 the path holds dots 4 to
  // 9, six positions. They stay in the layout's space and are converted when the hand moves.
  if (!dashUsable) return;
  guideIndex = 0;
  guideHand->setVisible(true);
  guidePath.clear();
  int from = pathPoints[size_t(strokeIndex)]->tag();
  int to = pathPoints[size_t(std::min(strokeIndex + 1, pointCount - 1))]->tag();
  for (int j = from; j <= to; ++j) guidePath.push_back(pathDots[size_t(j)]->position());
  // The very first guide of the first picture shows the hand alone; later ones also show the
  // number to reach.
  if (Lib::index_item != 0 || firstGuideShown)
    createNumberGuideDash();
  else
    firstGuideShown = true;
  guideHand->setPosition(Lib::convertPositionToWorld(dashHitLayout.get(), guidePath.front()));
  actionMoveForGuide();
}

void NumberTracing::actionMoveForGuide() {
  if (guidePath.empty()) return;
  // Advances before moving, because the hand already stands on the current position. With three
  // positions the order is 1, 2, 0, 1 and so on.
  guideIndex = guideIndex + 1 == int(guidePath.size()) ? 0 : guideIndex + 1;
  Vec2 target = Lib::convertPositionToWorld(dashHitLayout.get(), guidePath[size_t(guideIndex)]);
  // Must return here: with one position the index would stay 0 and the branch below would call
  // itself without end.
  if (guidePath.size() == 1) {
    guideHand->setPosition(target);  // a single point: the hand stands on it
    return;
  }
  // Each half-second move ends by calling this method again, so the walk lasts until
  // stopAllActions() on the hand breaks the chain. Wrapping to the start is a jump, followed
  // directly by the next move.
  if (guideIndex != 0) {
    guideHand->run(sequence({moveTo(0.5f, target), call([this] { actionMoveForGuide(); })}));
  } else {
    guideHand->setPosition(target);
    actionMoveForGuide();
  }
}

void NumberTracing::createNumberGuideDash() {
  guideBadge->setVisible(true);
  guideBadge->removeAllChildren();
  guideBadge->setScale(s());
  // strokeIndex counts from 0 and the badges from 1, and the guide points to the end of the
  // stroke: at strokeIndex 0 it shows 2. The number gets no scale of its own because guideBadge
  // already carries it.
  auto number = createSpriteNumber(strokeIndex + 2, false);
  Size b = guideBadge->contentSize();
  number->setPosition(b.width / 2, b.height / 2);
  guideBadge->addChild(number.get());
  guideBadge->setPosition(Lib::convertPositionToWorld(dashHitLayout.get(), guidePath.back()));
  guideBadge->run(pulseForever(s(), kPulseScale));
}

void NumberTracing::actionGuidePaint() {
  if (paintNumbers.empty()) return;
  guideHand->setVisible(true);
  Vec2 p0 = paintNumbers.front()->position();
  // The hand starts to the lower right of the first number, glides onto it in 1 second, pulses
  // twice in another second and jumps back, so a round takes 2 seconds.
  Vec2 q{p0.x + 50 * s(), p0.y - 50 * s()};
  guideHand->setPosition(q);
  float sc = s();
  guideHand->run(repeatForever(sequence({moveTo(1, p0), scaleTo(0.25f, sc * kPulseScale), scaleTo(0.25f, sc),
                                         scaleTo(0.25f, sc * kPulseScale), scaleTo(0.25f, sc), place(q)})));
}

void NumberTracing::actionGuideItemAction(int delay) {
  if (itemIdleTime < float(delay)) return;
  itemIdleTime = 0;
  // Set even when there is no skeleton, since this flag is what stops update() from counting and
  // asking again.
  itemGuideShown = true;
  if (!guideSkeleton) return;
  guideSkeleton->setVisible(true);
  guideSkeleton->setAnimation(0, "touch", true);
}

void NumberTracing::updateItemGuide() {
  // Clamped because init() accepts a bad index without correcting the shared one: with thirty
  // entries, -1 reads entry 0 and 30 reads entry 29.
  int delay = itemGuideDelay[size_t(std::clamp(Lib::index_item, 0, int(itemGuideDelay.size()) - 1))];
  if (item == "YACHT" || item == "SMILEFLOWER") return;
  if (item == "APPLE" || item == "PEAR" || item == "SQUIRREL") {
    if (!stageDone) actionGuideItemAction(delay);
    return;
  }
  if (item == "GOBLIN" || item == "SCRARECROW") {
    // Tested here as well, because actionGuideItemAction() does not report whether it showed the
    // guide, and the guide may be moved only when it did.
    if (itemIdleTime < float(delay)) return;
    Vec2 offset = item == "GOBLIN" ? Vec2{250 * s(), 76 * s()} : Vec2{50 * s(), -341 * s()};
    actionGuideItemAction(delay);
    if (guideSkeleton && itemSkeleton) guideSkeleton->setPosition(itemSkeleton->position() + offset);
    return;
  }
  actionGuideItemAction(delay);
}

// --- Particles ---

namespace {

// Returns a burst that still has to be added to a node, or null when it cannot be loaded. A system
// of 2 seconds with 10 seconds of extra life removes itself after 12, which gives its last
// particles time to fade.
Ptr<ParticleSystem> loadParticle(const std::string& name, float scale, Vec2 position, float extraLife) {
  auto system = ParticleSystem::create("particles/" + name + ".plist");
  if (!system) return nullptr;
  system->setTexture("particles/" + name + ".png");
  system->setScale(scale);
  system->setPosition(position);
  system->run(sequence({delay(system->duration() + extraLife), removeSelf()}));
  return system;
}

}  // namespace

void NumberTracing::createParticle(const std::string& name, Vec2 position) {
  auto system = loadParticle(name, s(), position, particleExtraLife);
  if (!system) return;
  static const std::vector<std::string> additive{"particle_snow", "particle_swan", "particle_mushroom",
                                                 "particle_sunshine", "particle_flower"};
  if (Lib::checkStringInArray(additive, name)) system->setBlendAdditive(true);
  addChild(system.get(), kPictureZ);
}

// Uses a higher layer than createParticle(), so this burst lies above the picture and the other
// bursts.
void NumberTracing::createParticleDefault(Vec2 position) {
  auto system = loadParticle("particle_default", s(), position, particleExtraLife);
  if (system) addChild(system.get(), kPaintNumberZ);
}

void NumberTracing::createParticleCongratulation() {
  Lib::playSoundOne("sounds/particle_congratulation.mp3");
  Size w = visibleSize();
  // One burst from each side edge, a third of the way up, with mirrored rotations. A burst that
  // fails to load is skipped without losing the other.
  for (auto [x, angle] : {std::pair{0.f, 40.f}, std::pair{w.width, -40.f}}) {
    auto system = loadParticle("particle_congrat", s(), {x, w.height / 3}, particleExtraLife);
    if (!system) continue;
    system->setRotation(angle);
    addChild(system.get(), kPictureZ);
  }
}

bool NumberTracing::beginLeaving() {
  // A second call finds input off and returns false, so two quick taps start a single leaving
  // operation.
  if (!inputEnabled) return false;
  inputEnabled = false;
  leaving = true;
  return true;
}
