// Eggs and the incubator: a top-level hen lays on the ground, the child drags the egg onto the incubator, where it
// takes a free slot for 900 s; and the four tutorial hands.
#include <fmt/format.h>

#include <cmath>

#include "actions/Actions.h"
#include "common/Lib.h"
#include "core/Log.h"
#include "farm/ChickenScene.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kEggReach = 150;    // in s: how far right of its node an egg may reach the screen's edges
constexpr float kEggDrawnAt = 155;  // in c: where the egg is drawn right of its node
constexpr float kEggTop = 0.86f;
constexpr float kBodyDelay = 2;

// Grows to base * scale and returns to base itself, so repeated rounds do not drift: base 0.7 and
// scale 1.3 swing between 0.91 and 0.7.
Ptr<Action> pulse(float base, float scale) {
  return repeatForever(sequence(scaleTo(0.5f, base * scale), scaleTo(0.5f, base)));
}

}  // namespace

// Lays one egg for the chosen hen, and does nothing if she is no longer listed. The new ID is one
// above the last in eggIds, or 1 when the list is empty: after 3 and 5 comes 6.
void ChickenScene::setCreateEgg() {
  const int index = getIndexOfChicken(chosenId);
  if (index < 0 || !chickens[size_t(index)]) return;
  Chicken* hen = chickens[size_t(index)].get();
  const int eggId = eggIds.empty() ? 1 : eggIds.back() + 1;
  if (!incubator->isVisible()) showSpriteMachine();
  auto egg = Egg::createEgg(chosenId, eggId, 1);
  hen->eggs += 1;
  database->lay(chosenId, hen->eggs, eggId);
  eggsOnGround += 1;
  eggIds.push_back(eggId);
  eggMothers.push_back(chosenId);
  // The entry is added even when createEgg() gave null, which keeps groundEggs in step with eggIds
  // and eggMothers. That is why loops over groundEggs test each entry.
  groundEggs.push_back(egg);
  if (egg) {
    egg->skeleton->setPosition(hen->skeleton->position());
    addChild(egg->skeleton.get(), kEggZ);
  }
  // For these two seconds the new egg has neither a touch listener nor a physics body. Both calls
  // then work on the last entry of groundEggs.
  actionRunner->run(sequence(delay(kBodyDelay), call([this] {
                               setZOrderForEgg();
                               touchForEgg();
                             })));
  // A hand that is already running is left alone, since visibleGuide() would build a new one and
  // start its round again.
  if (!guideDone && !(incubatorGuide && incubatorGuide->runningActionCount() > 0)) visibleGuide();
}

// Extends groundEggs only. The caller has to keep eggIds and eggMothers in the same order, because
// putEggInSlot() uses one index for all three. The egg can be touched at once, without the delay
// of a fresh laying.
void ChickenScene::addGroundEgg(Ptr<Egg> egg, Vec2 at) {
  groundEggs.push_back(egg);
  if (!egg) return;
  egg->skeleton->setPosition(at);
  addChild(egg->skeleton.get(), kEggZ);
  touchForEgg();
}

// Serves the last egg only, so it has to run while the egg in question is still at the end of
// groundEggs.
void ChickenScene::touchForEgg() {
  if (groundEggs.empty() || !groundEggs.back()) return;
  SkeletonNode* skeleton = groundEggs.back()->skeleton.get();
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onBegan = [this, skeleton](Touch& t) { return onEggTouchBegan(skeleton, t); };
  listener->onMoved = [this, skeleton](Touch& t) { onEggTouchMoved(skeleton, t); };
  listener->onEnded = [this, skeleton](Touch& t) { onEggTouchEnded(skeleton, t); };
  // A cancelled touch is handled like a release; otherwise the egg would keep pulsing and stay
  // without an enabled body.
  listener->onCancelled = [this, skeleton](Touch& t) { onEggTouchEnded(skeleton, t); };
  Director::instance().events().addListener(listener, skeleton);
}

bool ChickenScene::onEggTouchBegan(SkeletonNode* skeleton, Touch& touch) {
  if (!farm::skeletonBox(skeleton).contains(touch.location)) return false;
  // Picking up any egg counts as having understood the hand: it is hidden and the flag is stored,
  // so setCreateEgg() and showGuidesAtBuild() do not bring it back.
  if (incubatorGuide) hideGuide();
  guideDone = true;
  FarmStore::setFlag(FarmStore::kGuideDone);
  skeleton->stopAllActions();
  skeleton->run(repeatForever(sequence(scaleTo(0.5f, 1.2f * s()), scaleTo(0.5f, 0.8f * s()))));
  // The egg is drawn 155 c right of its node: it is held by its middle, so that on a crowded farm, where c is
  // small, the finger stays on the egg and the drop on the incubator counts.
  skeleton->setPosition(touch.location.x - kEggDrawnAt * Lib::scale_for_chicken, skeleton->position().y);
  // The body is off during the drag, so physics does not pull at an egg that follows the finger.
  // giveEggBody() supplies a new one if the egg is put down on the ground.
  if (auto* body = PhysicsBody::of(skeleton)) body->setEnabled(false);
  return true;
}

// Follows the finger by its step since the last event, then clamps. Height stays between
// feedingLineY and 0.86 of the screen. The horizontal limits are shifted because the egg is drawn
// right of its node: at s() = 1 and a width of 1000 the node may go from -150 to 850.
void ChickenScene::onEggTouchMoved(SkeletonNode* skeleton, Touch& touch) {
  const Size w = visibleSize();
  Vec2 p = skeleton->position() + (touch.location - touch.previousLocation);
  p.y = std::max(std::min(p.y, kEggTop * w.height), feedingLineY);
  if (p.x + kEggReach * s() < 0) p.x = -kEggReach * s();
  if (p.x + kEggReach * s() > w.width) p.x = w.width - kEggReach * s();
  skeleton->setPosition(p);
}

void ChickenScene::onEggTouchEnded(SkeletonNode* skeleton, Touch& touch) {
  const int id = std::atoi(skeleton->name().c_str());
  // The pulse ends at the egg's own size, so the drop is judged where the egg lies under the finger.
  skeleton->stopAllActions();
  skeleton->setScale(Lib::scale_for_chicken);
  const Rect box = farm::skeletonBox(skeleton);
  // Takes the first free slot: with slot 0 busy and slot 1 free this is 1, with both busy -1, and
  // then the egg stays on the ground.
  const int slot = !slotBusy[0] ? 0 : !slotBusy[1] ? 1 : -1;
  const int index = getIndexOfEgg(id);
  // The finger must be on the egg and the egg's box must touch the drop area; a mere overlap of
  // the two boxes is enough, the egg need not lie inside.
  if (box.contains(touch.location) && box.intersects(dropArea->boundingBox()) && slot >= 0 && index >= 0) {
    putEggInSlot(index, slot);
  } else {
    giveEggBody(skeleton);
  }
  const Size w = visibleSize();
  // The drag lets the node go left of the screen; on release it is brought back, for example from
  // -100 to 0.
  if (skeleton->position().x < 0) skeleton->setPosition(0, skeleton->position().y);
  if (skeleton->position().x > w.width) skeleton->setPosition(w.width - kEggReach * s(), skeleton->position().y);
}

// Expects a listed, non-null egg and a free slot, which onEggTouchEnded() has established. Data
// that depends on the index is read first, and the lists shrink only near the end.
void ChickenScene::putEggInSlot(int index, int k) {
  Egg* egg = groundEggs[size_t(index)].get();
  SkeletonNode* skeleton = egg->skeleton.get();
  const int eggId = eggIds[size_t(index)];
  // The node is hidden but stays in the scene, as onEggTouchEnded() still reads its position after
  // this method returns.
  skeleton->setVisible(false);
  skeleton->stopAllActions();
  if (auto* body = PhysicsBody::of(skeleton)) body->setEnabled(false);
  slotMarkers[k]->setVisible(false);
  playSound("sounds/egg_in_machine.mp3");
  eggsInIncubator += 1;
  eggsOnGround -= 1;
  if (slotAnimations[k]) {
    slotAnimations[k]->setVisible(true);
    slotAnimations[k]->setAnimation(0, "animation", false);
  }
  // The slot's button appears only after 1.25 seconds, when the drop animation is hidden in its
  // place.
  actionRunner->run(sequence(delay(1.25f), call([this, k] { k == 0 ? hideEggAnimation1() : hideEggAnimation2(); })));
  slotRemaining[k] = float(hatchSeconds);
  slotBusy[k] = true;
  // The slot's time and busy key are in the store before the egg's row leaves the file, so the egg is always
  // somewhere.
  const LocalTime now = farmtime::now();
  // Slots count from 0 in memory but from 1 in the store.
  FarmStore::markSlotBusy(k + 1, now);
  log::printf("year:%d , month:%d, day:%d, hour:%d , minute::%d, second:%d", now.year, now.month, now.day, now.hour,
              now.minutes, now.second);
  // The mother may have left, or the egg may have been released from her by belong = 0. In both
  // cases no count changes and -1 is handed to the database.
  const int mother = getIndexOfChicken(egg->mother());
  int motherCount = -1;
  if (mother >= 0 && egg->belong > 0 && chickens[size_t(mother)]) {
    chickens[size_t(mother)]->eggs -= 1;
    motherCount = chickens[size_t(mother)]->eggs;
  }
  database->eggIntoIncubator(eggId, egg->mother(), motherCount);
  // One index is erased from all three lists. eggId was copied beforehand, and egg is not used
  // after this point.
  eggIds.erase(eggIds.begin() + index);
  eggMothers.erase(eggMothers.begin() + index);
  groundEggs.erase(groundEggs.begin() + index);
  // Without this the invisible egg could still catch touches at the place where it was dropped.
  Director::instance().events().removeListenersFor(skeleton);
  // Has to be set before createParticlePrepareEgg(), which places the particle at this point.
  eggInPoint = slotButtons[k]->position();
  createParticlePrepareEgg();
  k == 0 ? showTime1() : showTime2();
}

// Settles all eggs at once, where setZOrderForEgg() settles just the latest. Each gets a lower or
// equal place in the drawing order by kSettledEggZ and a fresh body.
void ChickenScene::setZOrderForAllEgg() {
  for (auto& egg : groundEggs) {
    if (!egg) continue;
    egg->skeleton->setLocalZ(kSettledEggZ);
    giveEggBody(egg->skeleton.get());
  }
}

void ChickenScene::setZOrderForEgg() {
  if (groundEggs.empty() || !groundEggs.back()) return;
  groundEggs.back()->skeleton->setLocalZ(kSettledEggZ);
  giveEggBody(groundEggs.back()->skeleton.get());
}

// A circle under the drawn egg keeps the eggs on the ground from lying on top of one another.
void ChickenScene::giveEggBody(SkeletonNode* skeleton) {
  const float c = Lib::scale_for_chicken;
  // Seven units come off each side of the box before the division by c: a box 114 wide at c = 0.5
  // gives 100. The lower bound keeps the radius positive for a box of 14 or less.
  const float radius = std::max(1.f, (farm::skeletonBox(skeleton).size.width - 14) * 0.5f / c);
  auto body = PhysicsBody::create(BodyType::Dynamic);
  body->addShape(PhysicsShape::circle(radius, {}, {155 * c, 50 * c}));
  body->setContactTestBitmask(1);
  PhysicsBody::attach(skeleton, body);
}

// The visibility test keeps an egg hidden by putEggInSlot() from becoming solid again.
void ChickenScene::setPhysicsBodyForEgg(Node* node) {
  if (auto* body = PhysicsBody::of(node); body && node->isVisible()) body->setEnabled(true);
}

void ChickenScene::createParticlePrepareEgg() {
  // At most one incubator particle is kept; the former one leaves the scene before its pointer is
  // replaced.
  if (incubatorParticle) incubatorParticle->removeFromParent();
  incubatorParticle = makeParticle("particles/particle_chicken_create.plist", "particles/particle_chicken_create.png");
  incubatorParticle->setPosition(eggInPoint);
  incubatorParticle->setScale(0.7f * s());
  addChild(incubatorParticle.get(), 60);
}

void ChickenScene::hideEggAnimation1() {
  if (slotAnimations[0]) slotAnimations[0]->setVisible(false);
  slotButtons[0]->setVisible(true);
}

void ChickenScene::hideEggAnimation2() {
  if (slotAnimations[1]) slotAnimations[1]->setVisible(false);
  slotButtons[1]->setVisible(true);
}

// --- Guides ---

void ChickenScene::visibleGuide() {
  // Replaces an earlier hand, so repeated calls do not stack several of them.
  if (incubatorGuide) incubatorGuide->removeFromParent();
  incubatorGuide = Sprite::createWithSpriteFrameName("guide.png");
  incubatorGuide->setScale(s());
  incubatorGuide->setVisible(false);
  addChild(incubatorGuide.get(), kGuideZ);
  const Size hand = incubatorGuide->contentSize();
  // Shifts the sprite right and down so that its upper left corner, not its middle, points at the
  // goal: a hand of 100 by 80 at s() = 1 is moved by 50 and -40.
  const Vec2 half{hand.width / 2 * s(), -hand.height / 2 * s()};
  const Vec2 slot = slotButtons[0]->position() + half;
  Sprite* guide = incubatorGuide.get();
  // Each round searches for the first existing egg again, so the hand starts from where that egg
  // lies now. With no egg left the hand stays hidden, though the round goes on.
  incubatorGuide->run(repeatForever(sequence(delay(1.5f), call([this, guide, half] {
                                               for (auto& egg : groundEggs) {
                                                 if (!egg) continue;
                                                 const Vec2 at = egg->skeleton->position();
                                                 guide->setPosition(at + Vec2{150 * Lib::scale_for_chicken, 0} + half);
                                                 guide->setVisible(true);
                                                 return;
                                               }
                                             }),
                                             moveTo(2.5f, slot), hide())));
}

void ChickenScene::hideGuide() {
  if (!incubatorGuide) return;
  // Stopping the actions matters beyond the look: setCreateEgg() takes a hand with running actions
  // as still in use.
  incubatorGuide->stopAllActions();
  incubatorGuide->setVisible(false);
}

void ChickenScene::visibleGuideBug() {
  if (bugGuide) bugGuide->setVisible(true);
}

void ChickenScene::hideGuideBug() {
  if (!bugGuide) return;
  bugGuide->stopAllActions();
  bugGuide->setVisible(false);
}

// Points at the chicken named by chosenId, and only until a chicken has been chosen for the first
// time. An older hand is removed first.
void ChickenScene::setGuideTouchOnChicken() {
  if (firstClickChicken) return;
  const int index = getIndexOfChicken(chosenId);
  if (index < 0 || !chickens[size_t(index)]) return;
  if (chooseGuide) chooseGuide->removeFromParent();
  chooseGuide = Sprite::createWithSpriteFrameName("guide.png");
  const Vec2 at = chickens[size_t(index)]->skeleton->position();
  chooseGuide->setPosition(at.x, at.y + chooseGuide->contentSize().height / 2 * s());
  chooseGuide->setScale(0.7f * s());
  addChild(chooseGuide.get(), kGuideZ);
  chooseGuide->run(pulse(0.7f * s(), 1.3f));
}

void ChickenScene::hideGuideCage(Node* guide) { guide->setVisible(false); }

void ChickenScene::showGuidesAtBuild() {
  if (!firstClickChicken) {
    // Looks at the first two chickens only and skips those at level 0, which are still eggs to be
    // opened by a tap.
    for (size_t j = 0; j < 2 && j < chickens.size(); ++j) {
      if (!chickens[j] || chickens[j]->level < 1) continue;
      // chosenId is only borrowed, because setGuideTouchOnChicken() reads its target from there;
      // the real choice is put back right after.
      const int remembered = chosenId;
      chosenId = chickens[j]->id();
      setGuideTouchOnChicken();
      chosenId = remembered;
      break;
    }
  }
  if (!guideDone && !groundEggs.empty()) visibleGuide();
}

// The index found in eggIds is also valid for eggMothers and groundEggs. An unknown ID gives -1.
int ChickenScene::getIndexOfEgg(int id) const {
  for (size_t i = 0; i < eggIds.size(); ++i)
    if (eggIds[i] == id) return int(i);
  return -1;
}

// Markers carry the ID of their chicken as tag; the first match wins, and -1 means that none is
// held.
int ChickenScene::getIndexOfCurrentPosition(int tag) const {
  for (size_t i = 0; i < currentSpots.size(); ++i)
    if (currentSpots[i]->tag() == tag) return int(i);
  return -1;
}

// Both counts have to be at most one: one egg in the incubator and one on the ground still allow
// laying, two in the incubator and none on the ground do not.
bool ChickenScene::checkNumberOfEggs() const { return eggsInIncubator <= 1 && eggsOnGround <= 1; }

void ChickenScene::createNumberOfProcessCage(int count) {
  coopCounter->setString(std::to_string(count));
  coopCounter->setVisible(true);
}
