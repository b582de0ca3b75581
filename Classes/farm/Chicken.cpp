/*
 * Builds the farm's chickens and eggs as holders around a Spine skeleton and picks their looks by
 * sex and level. createChicken loads the skeleton, starts either an egg's wobble or a delayed
 * resting animation, then sets scale and tag. The skeleton node itself carries the identity: the
 * tag and, for an egg, the name hold the IDs that the accessors read back. Every table lookup goes
 * through clampLevel, and hungryShown records which kind of resting animation was started last.
 */
#include "farm/Chicken.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "actions/Actions.h"
#include "common/GameTables.h"
#include "common/Lib.h"

using namespace engine;

namespace {

constexpr const char* kRoosterJson = "spine/GaTrong.json";
constexpr const char* kRoosterAtlas = "spine/GaTrong.atlas";
constexpr const char* kHenJson = "spine/GaMai.json";
constexpr const char* kHenAtlas = "spine/GaMai.atlas";

// Levels outside the range take the nearest end, -3 becoming 0 and 14 becoming 10, so each table
// needs at least 11 entries.
size_t clampLevel(int level) { return size_t(std::clamp(level, 0, 10)); }

// The egg's wobble: still for 2.5 s, a shake dying away, then 10.5 s of rest; 13.7 s a round.
Ptr<Action> wobble() {
  ActionList steps{delay(2.5f)};
  // Seven turns of 0.1 s make the 0.7 s shake; the last one, to 0, leaves the egg upright for its
  // rest.
  for (float angle : {10.f, -10.f, 8.f, -8.f, 5.f, -5.f, 0.f}) steps.push_back(rotateTo(0.1f, angle));
  steps.push_back(delay(10.5f));
  return repeatForever(sequence(steps));
}

}  // namespace

namespace farm {

Rect skeletonBox(const SkeletonNode* skeleton) {
  if (!skeleton) return {};
  const Rect pose = skeleton->poseBox();
  const Mat4& local = skeleton->localTransform();
  // The bounds start inside out, so the first corner replaces both of them.
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec2 corner :
       {pose.origin, Vec2{pose.maxX(), pose.minY()}, Vec2{pose.minX(), pose.maxY()}, Vec2{pose.maxX(), pose.maxY()}}) {
    // All four corners are needed because a rotation can make any of them the outermost: a 2 x 2
    // box turned by 45 degrees comes out about 2.83 wide and high. The w of 1 lets the node's
    // position count.
    Vec2 p(local * glm::vec4(corner.x, corner.y, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, {hi.x - lo.x, hi.y - lo.y}};
}

}  // namespace farm

Ptr<SkeletonNode> Chicken::loadSkeleton(int sex, int level) {
  const bool rooster = sex % 2 != 0;
  // An egg of either sex is drawn by the rooster's skeleton.
  const bool roosterFiles = rooster || level == 0;
  auto skeleton =
      SkeletonNode::create(roosterFiles ? kRoosterJson : kHenJson, roosterFiles ? kRoosterAtlas : kHenAtlas);
  if (!skeleton) return nullptr;
  // The skin follows the sex even where the files do not: a hen's egg takes entry 0 of henSkins
  // out of the rooster's files, so that entry has to name a skin found there.
  skeleton->setSkin((rooster ? roosterSkins : henSkins)[clampLevel(level)]);
  return skeleton;
}

Ptr<Chicken> Chicken::createChicken(int sex, int id, int level, int eggs, int hungry) {
  auto chicken = make<Chicken>();
  chicken->sex = sex;
  chicken->hungry = hungry;
  chicken->level = level;
  chicken->skeleton = loadSkeleton(sex, level);
  if (!chicken->skeleton) return nullptr;
  if (level == 0) {
    chicken->skeleton->run(wobble());
  } else {
    // A random start, so that a yard of chickens does not move in step.
    const float r = float(double(std::rand()) / 2147483648.0);
    // The farm keeps the holder for as long as its skeleton is on stage.
    Chicken* self = chicken.get();
    // Sex, level and hunger are read when the call fires, up to about a second from now, so a
    // change made in the meantime decides which animation starts.
    chicken->skeleton->run(sequence(delay(r), call([self] {
                                      if (self->isRooster())
                                        self->timeOutAnimationChickenRooster();
                                      else
                                        self->timeOutAnimationChickenHen();
                                    })));
  }
  // displayScale reads level and sex, so both must be set before this line.
  chicken->skeleton->setScale(chicken->displayScale());
  chicken->skeleton->setTag(id);
  chicken->eaten = 0;
  chicken->eggs = eggs;
  // No hungry animation runs yet; for a hatched chicken the delayed call above sets the flag when
  // it starts one.
  chicken->hungryShown = false;
  chicken->max = level == 10;
  return chicken;
}

void Chicken::timeOutAnimationChickenRooster() {
  skeleton->setAnimation(
      0, hungry ? roosterHungryAnimations[clampLevel(level)] : roosterIdleAnimations[clampLevel(level)], true);
  hungryShown = hungry != 0;
}

void Chicken::timeOutAnimationChickenHen() {
  skeleton->setAnimation(0, hungry ? henHungryAnimations[clampLevel(level)] : henIdleAnimations[clampLevel(level)],
                         true);
  hungryShown = hungry != 0;
}

const std::string& Chicken::skin(int at) const { return (isRooster() ? roosterSkins : henSkins)[clampLevel(at)]; }

const std::string& Chicken::idleAnimation(int at) const {
  return (isRooster() ? roosterIdleAnimations : henIdleAnimations)[clampLevel(at)];
}

const std::string& Chicken::hungryAnimation(int at) const {
  return (isRooster() ? roosterHungryAnimations : henHungryAnimations)[clampLevel(at)];
}

const std::string& Chicken::eatingAnimation(int at) const {
  return (isRooster() ? roosterEatingAnimations : henEatingAnimations)[clampLevel(at)];
}

const std::string& Chicken::runAnimation(int at) const {
  return (isRooster() ? roosterRunAnimations : henRunAnimations)[clampLevel(at)];
}

const std::string& Chicken::happyAnimation(int at) const {
  return (isRooster() ? roosterHappyAnimations : henHappyAnimations)[clampLevel(at)];
}

float Chicken::tableScale(int at) const { return float((isRooster() ? roosterScales : henScales)[clampLevel(at)]); }

// An egg skips the table. With a table factor of 0.8 and a chicken scale of 0.5, a hatched chicken
// shows at 0.4.
float Chicken::displayScale() const {
  return level == 0 ? Lib::scale_for_chicken : tableScale(level) * Lib::scale_for_chicken;
}

void Chicken::showRestingLook() {
  // Resetting first clears bones and slots that the previous animation moved and the next one does
  // not key.
  skeleton->setToSetupPose();
  skeleton->setAnimation(0, hungry ? hungryAnimation(level) : idleAnimation(level), true);
  hungryShown = hungry != 0;
}

Rect Chicken::box() const { return farm::skeletonBox(skeleton.get()); }

Ptr<Egg> Egg::createEgg(int motherId, int eggId, int belong) {
  auto egg = make<Egg>();
  egg->skeleton = SkeletonNode::create("spine/egg.json", "spine/egg.atlas");
  if (!egg->skeleton) return nullptr;
  egg->skeleton->update(0);
  egg->skeleton->setSkin("egg");
  egg->skeleton->setTag(motherId);
  egg->skeleton->setAnimation(0, "egg", false);
  egg->skeleton->setScale(Lib::scale_for_chicken);
  egg->skeleton->setName(std::to_string(eggId));
  egg->belong = belong;
  return egg;
}

// Parses the name that createEgg wrote, so renaming the skeleton changes the egg's ID. Text that
// does not start with a number reads as 0.
int Egg::id() const { return std::atoi(skeleton->name().c_str()); }

Rect Egg::box() const { return farm::skeletonBox(skeleton.get()); }
