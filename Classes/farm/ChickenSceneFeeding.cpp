// Feeding and level-up: a tap opens an egg into a chick or sends a grown chicken to the feeding line, where as many
// bugs as its level wait; each bug dragged onto it is counted aloud and on the board, and a whole meal raises it a
// level. At the top level a meal makes a rooster crow and a hen lay.
#include <fmt/format.h>

#include <cmath>

#include "actions/Actions.h"
#include "common/Lib.h"
#include "farm/ChickenScene.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kTapTolerance = 20;  // in s: a touch that moved less is a tap
constexpr float kUpperBound = 0.644f;
constexpr float kRunTime = 2, kBugsWait = 2, kRunGrowth = 1.3f;
constexpr float kChangeDelay = 3;
constexpr int kTopLevel = FarmStore::kTopLevel;

// A swallowed touch is not passed on to listeners further down, so overlapping chickens or bugs do
// not react to the same finger together.
Ptr<TouchListener> swallowing() {
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  return listener;
}

}  // namespace

void ChickenScene::touchForChicken() {
  if (!chickens.empty()) touchForChickenWithParameter(int(chickens.size()) - 1);
}

// The handlers capture the skeleton, not the index, because indices shift when a chicken moves
// into the coop. The listener belongs to this skeleton, so a replaced skeleton needs a new call.
void ChickenScene::touchForChickenWithParameter(int index) {
  Chicken* chicken = chickens[size_t(index)].get();
  if (!chicken) return;
  SkeletonNode* skeleton = chicken->skeleton.get();
  auto listener = swallowing();
  listener->onBegan = [this, skeleton](Touch& t) { return onChickenTouchBegan(skeleton, t); };
  listener->onMoved = [this, skeleton](Touch& t) { onChickenTouchMoved(skeleton, t); };
  listener->onEnded = [this, skeleton](Touch& t) { onChickenTouchEnded(skeleton, t); };
  listener->onCancelled = [this, skeleton](Touch& t) { onChickenTouchEnded(skeleton, t); };
  Director::instance().events().addListener(listener, skeleton);
}

bool ChickenScene::onChickenTouchBegan(SkeletonNode* skeleton, Touch& touch) {
  const int index = getIndexOfChicken(skeleton->tag());
  if (index < 0 || !chickens[size_t(index)]) return false;
  Chicken* chicken = chickens[size_t(index)].get();
  // touchOnChicken is off while an egg opens or a level changes, and chickenTouchFree admits one
  // held chicken at a time. The latter is cleared only after all tests pass, so a refused touch
  // does not block the others.
  if (!chicken->box().contains(touch.location) || !touchOnChicken || !hatchReady || !chickenTouchFree) return false;
  chickenTouchFree = false;
  // Marks where the drag began. onChickenTouchEnded() measures the distance from it to tell a tap
  // from a drag.
  auto marker = Sprite::createWithSpriteFrameName("cham.png");
  marker->setPosition(skeleton->position());
  marker->setTag(chicken->id());
  currentSpots.push_back(marker);
  addChild(marker.get(), kSpotZ);
  touchStart = touch.location;
  if (chicken->level == kTopLevel) {
    Sprite* shown = chicken->isRooster() ? roosterCoopGuide.get() : henCoopGuide.get();
    Sprite* other = chicken->isRooster() ? henCoopGuide.get() : roosterCoopGuide.get();
    other->setVisible(false);
    shown->setVisible(true);
    // Cancels the hide timer of an earlier touch, which would otherwise cut the new two seconds
    // short.
    shown->stopAllActions();
    shown->run(sequence(delay(2), call([this, shown] { hideGuideCage(shown); })));
    if (coop) {
      coop->setAnimation(0, "touch_chicken", false);
      coop->addAnimation(0, "idle", true, 0.8f);
    }
    coopWaiting = false;
  }
  return true;
}

// Moves the chicken by the finger's step and then keeps it in its area. The upper limit falls away
// only for a top-level chicken that checkDropChicken() admits, so the others cannot be dragged up
// to the coop's height.
void ChickenScene::onChickenTouchMoved(SkeletonNode* skeleton, Touch& touch) {
  const int index = getIndexOfChicken(skeleton->tag());
  if (index < 0) return;
  Chicken* chicken = chickens[size_t(index)].get();
  const Size w = visibleSize();
  Vec2 p = skeleton->position() + (touch.location - touch.previousLocation);
  skeleton->setPosition(p);
  const bool mayEnterCoop = chicken->level == kTopLevel && checkDropChicken(chicken->sex);
  if (chicken->level == kTopLevel) coopWatchDrag(chicken, touchStart, touch.location);
  if (!mayEnterCoop) {
    // The limit applies to the chicken's upper edge: on a screen 1000 high, a box 200 high holds
    // the node at 544 or below.
    const float half = chicken->box().size.height / 2;
    if (p.y + half > kUpperBound * w.height) p.y = kUpperBound * w.height - half;
  }
  p.y = std::max(p.y, feedingLineY);
  p.x = std::clamp(p.x, 0.f, w.width);
  skeleton->setPosition(p);
}

// Sorts a release into three cases: finger off the chicken, drag, or tap. Each way out sets
// chickenTouchFree again; a path without it would leave all chickens deaf to touch.
void ChickenScene::onChickenTouchEnded(SkeletonNode* skeleton, Touch& touch) {
  const int index = getIndexOfChicken(skeleton->tag());
  if (index < 0) {
    chickenTouchFree = true;
    return;
  }
  Chicken* chicken = chickens[size_t(index)].get();
  const int id = chicken->id();
  if (!chicken->box().contains(touch.location)) {
    chickenTouchFree = true;
    clearSpritePositionCurrent(id);
    return;
  }
  const int marker = getIndexOfCurrentPosition(id);
  // Without a marker the chicken's own position stands in, the distance becomes zero and the touch
  // counts as a tap.
  const Vec2 from = marker >= 0 ? currentSpots[size_t(marker)]->position() : skeleton->position();
  const Vec2 moved = skeleton->position() - from;
  chickenTouchFree = true;
  // Either axis decides: at s() = 1 a shift of 19 by 19 is still a tap, a shift of 20 by 0 is a
  // drag.
  if (std::abs(moved.x) >= kTapTolerance * s() || std::abs(moved.y) >= kTapTolerance * s()) {
    if (chicken->level == kTopLevel)
      dropOnCoop(chicken);
    else
      clearSpritePositionCurrent(id);
    return;
  }
  if (coopWaiting) coopIdle();
  clearSpritePositionCurrent(id);
  // Asked again although the touch began under the same conditions, since a meal or a hatching may
  // have changed them while the finger was down.
  if (!touchOnChicken || !hatchReady) return;
  if (eggGuide->isVisible() && eggGuide->runningActionCount() > 0) {
    eggGuide->stopAllActions();
    eggGuide->setVisible(false);
    firstClickEgg = true;
    FarmStore::setFlag(FarmStore::kFirstClickEgg);
  }
  if (bugGuide) hideGuideBug();
  // Has to precede openEgg() and chooseChicken(): they and their delayed steps find the chicken
  // through chosenId.
  chosenId = id;
  chosenLevel = chicken->level;
  if (chicken->level == 0)
    openEgg(chicken);
  else
    chooseChicken(chicken);
}

// The level becomes 1 at once, but the look follows 1.5 seconds later, when the opening animation
// has had its time. Chickens take no taps in between.
void ChickenScene::openEgg(Chicken* chicken) {
  clearTouchOnBug();
  rowsLaidOut = bugTouchOn = true;
  playSound("sounds/break_egg.mp3");
  chicken->skeleton->stopAllActions();
  database->writeTime(chicken->id(), farmtime::now());
  setPositionForAllChickens();
  touchOnChicken = false;
  // Lets the next tap on the new chick through: chooseChicken() returns early when the chosen
  // chicken is also the previous one.
  previousChosenId = -1;
  chicken->skeleton->setAnimation(0, "EGG", false);
  chicken->level = 1;
  featherPoint = creationPoint = chicken->skeleton->position() + Vec2{0, 50 * Lib::scale_for_chicken};
  createParticleCreateEgg();
  actionRunner->run(sequence(delay(1.5f), call([this] {
                               createParticleEvolution();
                               // The skeleton is exchanged before the hand is placed, because
                               // setGuideTouchOnChicken() reads the position from the new one.
                               setCreateChicken();
                               setTouchOnChicken();
                               setGuideTouchOnChicken();
                             })));
}

// Swaps the egg's skeleton for one that fits the present level. If loading fails, the old
// skeleton, its listener and the stored level all stay as they were.
void ChickenScene::setCreateChicken() {
  const int b = getIndexOfChicken(chosenId);
  if (b < 0 || !chickens[size_t(b)]) return;
  Chicken* chicken = chickens[size_t(b)].get();
  auto fresh = Chicken::loadSkeleton(chicken->sex, chicken->level);
  if (!fresh) return;
  // The old listener holds a plain pointer to the old skeleton, so it has to go before that
  // skeleton is released.
  Director::instance().events().removeListenersFor(chicken->skeleton.get());
  chicken->skeleton->removeFromParent();
  // The touch handlers identify a chicken by this tag; without it touches on the new skeleton
  // would find nobody.
  fresh->setTag(chosenId);
  chicken->skeleton = fresh;
  fresh->setAnimation(0, chicken->idleAnimation(chicken->level), true);
  fresh->setScale(chicken->displayScale());
  fresh->setPosition(spots[size_t(b)]->position());
  addChild(fresh.get(), b + 2);
  // Needs chicken->skeleton to be the new one already, since the listener is attached to whatever
  // is stored there.
  touchForChickenWithParameter(b);
  database->setLevel(chosenId, chicken->level);
}

void ChickenScene::chooseChicken(Chicken* chicken) {
  playSound("sounds/chosen_chicken.mp3");
  if (!digitBoard->isVisible()) {
    digitBoard->setVisible(true);
    boardZero->setVisible(true);
  }
  // A second tap on the same chicken ends here, so the bugs already laid out and the count of
  // those eaten are kept.
  if (chosenId == previousChosenId) return;
  // Changing to another chicken forfeits an unfinished meal: if the previous one had eaten two of
  // three, it starts from zero next time.
  if (previousChosenId > 0) {
    clearNumberOfProcess();
    const int previous = getIndexOfChicken(previousChosenId);
    if (previous >= 0 && chickens[size_t(previous)]) chickens[size_t(previous)]->eaten = 0;
  }
  previousChosenId = chosenId;
  if (chooseGuide && chooseGuide->isVisible() && chooseGuide->runningActionCount() > 0 && !firstClickChicken) {
    chooseGuide->stopAllActions();
    chooseGuide->setVisible(false);
    firstClickChicken = true;
    FarmStore::setFlag(FarmStore::kFirstClickChicken);
  }
  // Old bugs must be gone before createBugs() below, because bug tags start at 0 again and serve
  // as indices into the bug lists.
  clearTouchOnBug();
  setPositionForAllChickens();
  SkeletonNode* skeleton = chicken->skeleton.get();
  featherPoint = skeleton->position();
  createParticleChosen();
  bugTouchOn = rowsLaidOut = false;
  // The timer of an earlier choice is dropped; after a quick change it would release the new bugs
  // before their two seconds are over.
  actionRunner->stopActionByTag(kBugEnableTag);
  Action* enable = actionRunner->run(sequence(delay(kBugsWait), call([this] { setAbleTouchForBug(); })));
  enable->setTag(kBugEnableTag);

  const Size w = visibleSize();
  // The run takes as long as the bugs are locked, so the chicken reaches the feeding line at about
  // the time they can be dragged.
  skeleton->run(sequence(moveTo(kRunTime, {w.width / 2, feedingLineY}), call([this] { stopAnimationRunOfChicken(); })));
  skeleton->setAnimation(0, chicken->runAnimation(chosenLevel), true);
  // The growth to 1.3 times applies from three chickens on; with fewer the factor is 1 and the
  // size stays.
  skeleton->run(scaleBy(1, Lib::count_of_chicken >= 3 ? kRunGrowth : 1));
  if (chosenLevel > 5)
    playSoundMove(chicken->isRooster() ? "sounds/rooster_move.mp3" : "sounds/hen_move.mp3");
  else
    playSoundMove("sounds/chick_move.mp3");

  featherPoint = skeleton->position();
  createParticleChosen();
  skeleton->setLocalZ(kChosenZ);
  chicken->hungryShown = false;
  createBugs(chosenLevel);
}

// Runs at the end of the walk and looks the chicken up afresh, as it may be gone by then. A
// chicken that ended below the feeding line is lifted onto it.
void ChickenScene::stopAnimationRunOfChicken() {
  const int index = getIndexOfChicken(chosenId);
  if (index < 0 || !chickens[size_t(index)]) return;
  Chicken* chicken = chickens[size_t(index)].get();
  chicken->skeleton->setToSetupPose();
  chicken->skeleton->setAnimation(0, chicken->idleAnimation(chosenLevel), true);
  if (chicken->skeleton->position().y < feedingLineY)
    chicken->skeleton->setPosition(visibleSize().width / 2, feedingLineY);
}

// The particle is a child of the chicken's skeleton, which makes it travel along to the feeding
// line.
void ChickenScene::createParticleChosen() {
  if (chosenParticle) chosenParticle->removeFromParent();
  // Cleared before the early return, so the pointer does not keep naming a particle that has left
  // the scene.
  chosenParticle = nullptr;
  const int index = getIndexOfChicken(chosenId);
  if (index < 0 || !chickens[size_t(index)]) return;
  Chicken* chicken = chickens[size_t(index)].get();
  chosenParticle = makeParticle("particles/particle_chicken_chosen.plist", "particles/feather.png");
  chosenParticle->setPosition(0, 0);
  chosenParticle->setScale(chicken->level == 1 ? 0.5f : 1.f);
  chicken->skeleton->addChild(chosenParticle.get());
}

// Plays at featherPoint, which the caller must have set beforehand. If the chicken has left,
// chosenLevel decides the particle's settings.
void ChickenScene::createParticleEvolution() {
  if (evolutionParticle) evolutionParticle->removeFromParent();
  const int index = getIndexOfChicken(chosenId);
  const int level = index >= 0 && chickens[size_t(index)] ? chickens[size_t(index)]->level : chosenLevel;
  evolutionParticle =
      makeParticle("particles/particle_chicken_evolution.plist", "particles/feather.png", level < 5 ? 1.f : 1.5f, 50);
  evolutionParticle->setScale(Lib::scale_for_chicken);
  evolutionParticle->setPosition(featherPoint);
  addChild(evolutionParticle.get(), 1);
}

// --- Bugs ---

void ChickenScene::createBugs(int count) {
  const Size w = visibleSize();
  const float g = groundStrip->position().y;
  // The teaching hand is built only until a bug has been touched once; it shows the way from the
  // middle of the bug row to the feeding line.
  if (!firstClickBug) {
    if (bugGuide) bugGuide->removeFromParent();
    bugGuide = Sprite::createWithSpriteFrameName("guide.png");
    bugGuide->setVisible(false);
    bugGuide->setScale(s());
    addChild(bugGuide.get(), kGuideZ);
    bugGuide->run(repeatForever(
        sequence(delay(2.5f), place({w.width / 2, g}), show(), moveTo(2.5f, {w.width / 2, feedingLineY}), hide())));
  }
  for (int i = 0; i < count; ++i) {
    Vec2 bugAt, targetAt;
    // Up to five bugs share one row, each in the middle of its part: two stand at 0.25 and 0.75 of
    // the width. Beyond five, the first five fill an upper row at 1.5 g and the rest start a lower
    // one from the left, so of seven the last two stand at 0.1 and 0.3.
    if (count <= 5) {
      bugAt = {(float(i + 1) / float(count) - 0.5f / float(count)) * w.width, g};
      targetAt = {bugAt.x, g + 10 * s()};
    } else if (i < 5) {
      bugAt = {(float(i + 1) / 5 - 0.1f) * w.width, 1.5f * g + 10 * s()};
      targetAt = {bugAt.x, 1.5f * g};
    } else {
      bugAt = {(float(i - 4) / 5 - 0.1f) * w.width, g};
      targetAt = {bugAt.x, g + 10 * s()};
    }
    auto bug = SkeletonNode::create("spine/Sau.json", "spine/Sau.atlas");
    auto target = Sprite::create("images/bug-tranparent.png");
    if (!bug) continue;
    bug->setSkin("SAU BO");
    bug->setAnimation(0, "RUN", true);
    bug->update(0);
    bug->setTag(i);
    bug->setScale(0.5f * s());
    bug->setPosition(bugAt);
    const float width = target->contentSize().width;
    // Each target is stretched to a fifth of the screen, which makes a small bug easy to hit and
    // lets five targets fill a row. An image without width keeps the factor 1 instead of dividing
    // by zero.
    target->setScale(width > 0 ? w.width / 5 / width : 1, s());
    target->setTag(i);
    target->setPosition(targetAt);
    // The two home sprites remember the starting places; setPositionForBugs() sends bug and target
    // back to them.
    auto bugHome = Sprite::createWithSpriteFrameName("cham.png");
    bugHome->setPosition(bugAt);
    auto targetHome = Sprite::createWithSpriteFrameName("cham.png");
    targetHome->setPosition(targetAt);
    addChild(bugHome.get(), kSpotZ);
    addChild(targetHome.get(), kSpotZ);
    addChild(bug.get(), kBugZ);
    addChild(target.get(), kBugTargetZ);
    // The four lists grow together, because setPositionForBugs() reads them all with one index.
    bugSkeletons.push_back(bug);
    bugTargets.push_back(target);
    bugHomeSpots.push_back(bugHome);
    targetHomeSpots.push_back(targetHome);
    touchForBug();
  }
}

// Reads the level when the call runs, not when it was scheduled: a chicken just raised from 3 to 4
// gets four bugs. If it has left the farm, none are laid out.
void ChickenScene::createBugsForNext() {
  const int index = getIndexOfChicken(chosenId);
  if (index < 0 || !chickens[size_t(index)]) return;
  createBugs(chickens[size_t(index)]->level);
}

// Attaches to the last target, so it has to follow directly after that target was added to
// bugTargets.
void ChickenScene::touchForBug() {
  Sprite* target = bugTargets.back().get();
  auto listener = swallowing();
  listener->onBegan = [this, target](Touch& t) { return onBugTouchBegan(target, t); };
  listener->onMoved = [this, target](Touch& t) { onBugTouchMoved(target, t); };
  listener->onEnded = [this, target](Touch& t) { onBugTouchEnded(target, t); };
  listener->onCancelled = [this, target](Touch& t) { onBugTouchEnded(target, t); };
  Director::instance().events().addListener(listener, target);
}

bool ChickenScene::onBugTouchBegan(Sprite* target, Touch& touch) {
  if (!target->boundingBox().contains(touch.location)) return false;
  // The hand is dismissed even while the bugs are still locked, since this comes before the
  // bugTouchOn test.
  if (bugGuide) {
    hideGuideBug();
    firstClickBug = true;
    FarmStore::setFlag(FarmStore::kFirstClickBug);
  }
  if (!bugTouchOn) return false;
  // Only one bug can be held at a time; onBugTouchEnded() opens the others again.
  bugTouchOn = false;
  return true;
}

// The touched node is the target; its tag leads to the visible bug, and both are shifted by the
// same step to stay together.
void ChickenScene::onBugTouchMoved(Sprite* target, Touch& touch) {
  const Vec2 delta = touch.location - touch.previousLocation;
  const size_t i = size_t(target->tag());
  if (i < bugSkeletons.size()) bugSkeletons[i]->setPosition(bugSkeletons[i]->position() + delta);
  target->setPosition(target->position() + delta);
}

// A bug counts as eaten when the finger is on its target and that target's box meets the
// chicken's. Afterwards all bugs glide home, which brings back a missed one.
void ChickenScene::onBugTouchEnded(Sprite* target, Touch& touch) {
  bugTouchOn = true;
  const int index = getIndexOfChicken(chosenId);
  Chicken* chicken = index >= 0 ? chickens[size_t(index)].get() : nullptr;
  const Rect box = target->boundingBox();
  if (chicken && box.contains(touch.location) && box.intersects(chicken->box())) eatBug(chicken, target);
  setPositionForBugs();
}

void ChickenScene::eatBug(Chicken* chicken, Sprite* target) {
  const size_t i = size_t(target->tag());
  if (i < bugSkeletons.size()) bugSkeletons[i]->setVisible(false);
  SkeletonNode* skeleton = chicken->skeleton.get();
  if (eatingBug) {
    const float c = Lib::scale_for_chicken;
    // One sprite serves all bites. Its pending hide action is cancelled, or a quick second bite
    // would vanish on the first one's timer.
    eatingBug->stopAllActions();
    eatingBug->setVisible(true);
    eatingBug->setOpacity(255);
    eatingBug->setScale(0.5f * c);
    Vec2 at = skeleton->position();
    float shown = 0.5f;
    // At level 1 the bug is shown higher, by a share of the chick's height that differs for a
    // rooster, and stays 0.8 instead of 0.5 seconds.
    if (chicken->level == 1) {
      at.y += chicken->box().size.height * (chicken->isRooster() ? 0.58f : 0.30f);
      shown = 0.8f;
    }
    eatingBug->setPosition(at);
    eatingBug->run(sequence(delay(shown), call([this] { hideBug(); })));
  }
  target->setVisible(false);
  // Prevents a second count for the same bug. Its nodes stay in the lists until clearTouchOnBug(),
  // which keeps the other tags valid as indices.
  Director::instance().events().removeListenersFor(target);

  chicken->eaten += 1;
  playSoundNumber(fmt::format("number/{}/{}.mp3", language, chicken->eaten));
  createNumberOfProcess(chicken->eaten);
  chosenLevel = chicken->level;
  skeleton->setToSetupPose();
  skeleton->setAnimation(0, chicken->eatingAnimation(chosenLevel), false);
  // Happy and idle are queued behind the single eating animation on the same track, so the chicken
  // ends in its idle loop unless another bite restarts the chain.
  skeleton->addAnimation(0, chicken->happyAnimation(chosenLevel), true, 1.5f);
  skeleton->addAnimation(0, chicken->idleAnimation(chosenLevel), true, 1.5f);
  // The level is also the size of the meal: at level 3 the third bug completes it.
  if (chicken->eaten == chicken->level) completeMeal(chicken);
}

// Updates level, store and hunger at once, while the new look, the sound and the next bugs follow
// on timers.
void ChickenScene::completeMeal(Chicken* chicken) {
  // The previous meal's timer would otherwise switch touch on again in the middle of this change.
  actionRunner->stopActionByTag(kAfterChangeTag);
  touchOnChicken = false;
  chicken->eaten = 0;
  // Reaching the top level does not yet set max; that takes one more whole meal there. From then
  // on a rooster crows and a hen may lay.
  if (chicken->level >= kTopLevel) {
    chicken->level = kTopLevel;
    chicken->max = true;
  } else {
    chicken->level += 1;
  }
  const int index = getIndexOfChicken(chicken->id());
  database->levelUp(chicken->id(), chicken->level, farmtime::now());
  // The index is used unchecked because eatBug() is given a chicken that was just found in the
  // list.
  hungryFlags[size_t(index)] = 0;
  hungerRemaining[size_t(index)] = hungerSeconds;
  chicken->hungry = 0;
  // tranformForHen() takes the level for the new look from here, so it must already be the raised
  // one.
  chosenLevel = chicken->level;
  const int level = chosenLevel;
  featherPoint = chicken->skeleton->position() + Vec2{0, 50 * Lib::scale_for_chicken};

  // The delay follows the new level: 1.5 seconds for level 2, 2.5 for levels 3 to 5, and 1 from
  // level 6 on.
  const float soundDelay = level == 2 ? 1.5f : level < 6 ? 2.5f : 1;
  chicken->skeleton->run(sequence(delay(soundDelay), call([this] { playSoundOfLevelUp(); })));
  const bool rooster = chicken->isRooster();
  // At the top, with at most one egg of her own, the next bugs wait 3.5 seconds longer, 6.5 in
  // all, leaving time for the crowing or laying. Otherwise they come right after the change.
  const float bugsDelay = chicken->eggs > 1 ? 0 : chicken->max ? 3.5f : 0;
  // The lambda takes the rooster flag by value and no chicken pointer, since the chicken may be
  // gone when the delay ends.
  actionRunner->run(sequence(delay(kChangeDelay), call([this, rooster] {
                               rooster ? tranformForRooster() : tranformForHen();
                               createParticleEvolution();
                               clearTouchOnBug();
                             }),
                             delay(bugsDelay), call([this] { createBugsForNext(); })));
}

// Chooses by the level already raised. A hen with max set gets no sound here, because
// tranformForHen() plays hers together with the animation.
void ChickenScene::playSoundOfLevelUp() {
  const int index = getIndexOfChicken(chosenId);
  if (index < 0 || !chickens[size_t(index)]) return;
  Chicken* chicken = chickens[size_t(index)].get();
  const int level = chicken->level;
  if (level == 2) {
    playSoundLevelUp("sounds/chick_level_up.mp3");
  } else if (level >= 3 && level <= 5) {
    playSoundLevelUp("sounds/level_up_normal.mp3");
  } else if (level >= 6 && !chicken->max) {
    chicken->isRooster() ? playSound("sounds/rooster_level_up.mp3") : playSoundLevelUp("sounds/hen_level_up.mp3");
  } else if (chicken->max && chicken->isRooster()) {
    playSound("sounds/rooster_sound.mp3");
  }
}

void ChickenScene::tranformForRooster() { tranformForHen(); }

// One change of look for both: the rooster's and the hen's tables differ only in their names.
void ChickenScene::tranformForHen() {
  const int index = getIndexOfChicken(chosenId);
  if (index < 0 || !chickens[size_t(index)]) {
    // The follow-up runs even without a chicken: it schedules the call to setTouchOnChicken(), and
    // skipping it would leave the other chickens locked.
    setCallBackOfChickenAfterTranform();
    return;
  }
  Chicken* chicken = chickens[size_t(index)].get();
  SkeletonNode* skeleton = chicken->skeleton.get();
  const int level = chosenLevel;
  if (!chicken->max) {
    skeleton->setSkin(chicken->skin(level));
    skeleton->setAnimation(0, chicken->idleAnimation(level), true);
    skeleton->setScale(chicken->tableScale(level) * Lib::scale_for_chicken * (rowsLaidOut ? 1 : kRunGrowth));
    skeleton->setToSetupPose();
  } else if (chicken->isRooster()) {
    skeleton->setAnimation(0, "GA GAY LV10", false);
    skeleton->addAnimation(0, chicken->idleAnimation(level), true, 2.5f);
  } else if (eggsInIncubator > 1 || eggsOnGround > 1 || chicken->eggs > 1 ||
             Lib::count_of_chicken > FarmStore::kMaxChickens - 1) {
    skeleton->setAnimation(0, "IDLE LV", false);
    playSound("sounds/hen_sound.mp3");
    skeleton->addAnimation(0, chicken->idleAnimation(level), true, 2);
  } else {
    skeleton->setAnimation(0, "GA DE TRUNG LV10", false);
    skeleton->addAnimation(0, chicken->idleAnimation(level), true, 3.5f);
    playSound("sounds/hen_lay_egg.mp3");
  }
  setCallBackOfChickenAfterTranform();
}

// Closes each change of look: shows the coop's sign if needed, schedules the egg and the return of
// touch, and clears the board.
void ChickenScene::setCallBackOfChickenAfterTranform() {
  const int index = getIndexOfChicken(chosenId);
  Chicken* chicken = index >= 0 ? chickens[size_t(index)].get() : nullptr;
  const bool max = chicken && chicken->max;
  // The first chicken to reach the top level brings up the sign; later ones find it visible.
  if (chicken && chicken->level == kTopLevel && !sign->isVisible()) showCageChicken();
  // The egg follows two seconds into the laying animation, before touch returns at 3.5. The farm
  // must also have room for one more chicken.
  if (max && !chicken->isRooster() && checkNumberOfEggs() && chicken->eggs <= 1 &&
      Lib::count_of_chicken <= FarmStore::kMaxChickens - 1)
    actionRunner->run(sequence(delay(2), call([this] { setCreateEgg(); })));
  actionRunner->stopActionByTag(kAfterChangeTag);
  Action* after = actionRunner->run(sequence(delay(max ? 3.5f : 2), call([this] {
                                               setTouchOnChicken();
                                               setZOrderForChicken();
                                             })));
  // The tag lets completeMeal() or the next change cancel this timer, so just one is pending.
  after->setTag(kAfterChangeTag);
  clearNumberOfProcess();
}

void ChickenScene::setPositionForBugs() {
  for (size_t i = 0; i < bugSkeletons.size(); ++i) {
    for (auto [node, home] : {std::pair<Node*, Node*>{bugSkeletons[i].get(), bugHomeSpots[i].get()},
                              std::pair<Node*, Node*>{bugTargets[i].get(), targetHomeSpots[i].get()}}) {
      // Stops a glide that is still under way, so that quick releases do not leave two moves
      // pulling at one node.
      node->stopAllActions();
      node->run(easeElasticOut(moveTo(0.6f, home->position()), 0.6f));
    }
  }
}

// Listeners go first, as they hold plain pointers to the targets; then the nodes leave the scene
// and the lists are emptied together. On empty lists it does nothing.
void ChickenScene::clearTouchOnBug() {
  for (auto& target : bugTargets) {
    Director::instance().events().removeListenersFor(target.get());
    target->removeFromParent();
  }
  for (auto& bug : bugSkeletons) bug->removeFromParent();
  for (auto& spot : bugHomeSpots) spot->removeFromParent();
  for (auto& spot : targetHomeSpots) spot->removeFromParent();
  bugTargets.clear();
  bugSkeletons.clear();
  bugHomeSpots.clear();
  targetHomeSpots.clear();
}

// --- Board ---

void ChickenScene::createNumberOfProcess(int count) {
  boardZero->setVisible(false);
  if (tensDigit) tensDigit->removeFromParent();
  if (onesDigit) onesDigit->removeFromParent();
  const Vec2 zero = boardZero->position();
  if (count > 9) {
    tensDigit = Sprite::createWithSpriteFrameName(fmt::format("c{}.png", count / 10));
    tensDigit->setPosition(digitBoard->position().x - 30 * s(), zero.y);
    onesDigit = Sprite::createWithSpriteFrameName(fmt::format("c{}.png", count % 10));
    onesDigit->setPosition(digitBoard->position().x + 26 * s(), zero.y);
    tensDigit->setScale(s() / 1.1f);
    onesDigit->setScale(s() / 1.1f);
  } else {
    onesDigit = Sprite::createWithSpriteFrameName(fmt::format("c{}.png", count));
    onesDigit->setPosition(zero);
    onesDigit->setScale(1.2f * s());
    // An unshown stand-in keeps the pair whole.
    tensDigit = Sprite::createWithSpriteFrameName(fmt::format("c{}.png", count));
    tensDigit->setVisible(false);
  }
  addChild(tensDigit.get(), 60);
  addChild(onesDigit.get(), 60);
  createParticleOfNumber();
}

// The digits are only hidden; createNumberOfProcess() removes them when it builds the next pair.
void ChickenScene::clearNumberOfProcess() {
  boardZero->setVisible(true);
  if (tensDigit) tensDigit->setVisible(false);
  if (onesDigit) onesDigit->setVisible(false);
}

void ChickenScene::createParticleOfNumber() {
  // Each count shows a fresh burst, and the former one is removed first, so fast feeding does not
  // pile them up.
  if (boardParticle) boardParticle->removeFromParent();
  boardParticle = makeParticle("particles/particle_chicken_create.plist", "particles/particle_chicken_create.png");
  boardParticle->setPosition(digitBoard->position() + Vec2{0, 25 * s()});
  boardParticle->setScale(0.5f * s());
  addChild(boardParticle.get(), 60);
}

// Puts the chosen chicken in front again after a change of look; nothing happens if it has left.
void ChickenScene::setZOrderForChicken() {
  const int index = getIndexOfChicken(chosenId);
  if (index >= 0 && chickens[size_t(index)]) chickens[size_t(index)]->skeleton->setLocalZ(kChosenZ);
}

// Removes one marker for this ID and returns at once, since erasing shifts the rest under the
// loop. Without a marker it does nothing, so callers need not check.
void ChickenScene::clearSpritePositionCurrent(int id) {
  for (size_t i = 0; i < currentSpots.size(); ++i) {
    if (currentSpots[i]->tag() != id) continue;
    currentSpots[i]->removeFromParent();
    currentSpots.erase(currentSpots.begin() + long(i));
    return;
  }
}

void ChickenScene::hideBug() {
  if (eatingBug) eatingBug->setVisible(false);
}
