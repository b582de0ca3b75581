// The coop: a top-level chicken dragged onto it leaves the farm for good and is counted on the coop's sign.
#include <cmath>

#include "common/Lib.h"
#include "farm/ChickenScene.h"
#include "scene/Director.h"

using namespace engine;

namespace {

// Either axis alone may pass this distance: at s() = 2 a drag of 100 to the side starts the coop's
// waiting animation.
constexpr float kWaitDistance = 50;  // in s

}  // namespace

// Leaves the farm stocked. Fewer than three chickens refuse everyone; an odd sex then passes at
// once, an even one only while two non-roosters are listed, the candidate among them. With four
// chickens of which one is a hen, she is refused.
bool ChickenScene::checkDropChicken(int sex) const {
  if (Lib::count_of_chicken < 3) return false;
  if (sex % 2 != 0) return true;
  int hens = 0;
  for (const auto& chicken : chickens) hens += chicken && !chicken->isRooster() ? 1 : 0;
  return hens >= 2;
}

// Called on each move of a top-level chicken; coopWaiting lets the looped animation start once
// instead of restarting with every move.
void ChickenScene::coopWatchDrag(Chicken*, Vec2 start, Vec2 now) {
  if (coopWaiting || !coop) return;
  const Vec2 d = now - start;
  if (std::abs(d.x) < kWaitDistance * s() && std::abs(d.y) < kWaitDistance * s()) return;
  coop->setToSetupPose();
  coop->setAnimation(0, "wait", true);
  coopWaiting = true;
}

void ChickenScene::coopIdle() {
  if (coop) {
    coop->setToSetupPose();
    coop->setAnimation(0, "idle", true);
  }
  coopWaiting = false;
}

// The test uses the skeleton node's position, not the finger. A refused chicken stays where it was
// released; its start marker goes and the coop returns to idle.
void ChickenScene::dropOnCoop(Chicken* chicken) {
  const int index = getIndexOfChicken(chicken->id());
  const bool inside = coop && farm::skeletonBox(coop.get()).contains(chicken->skeleton->position());
  if (index >= 0 && checkDropChicken(chicken->sex) && inside) {
    moveIntoCoop(index);
    return;
  }
  clearSpritePositionCurrent(chicken->id());
  coopIdle();
}

// The index must be valid and its chicken non-null: dropOnCoop checks both before the call.
void ChickenScene::moveIntoCoop(int index) {
  // This Ptr is still needed after the entry is erased from chickens, when isRooster() decides
  // about the eggs.
  Ptr<Chicken> chicken = chickens[size_t(index)];
  const int id = chicken->id();
  coop->setToSetupPose();
  coop->setAnimation(0, "chicken_inside", false);
  coop->addAnimation(0, "idle", true, 1.5f);
  coopWaiting = false;

  SkeletonNode* skeleton = chicken->skeleton.get();
  skeleton->setVisible(false);
  Lib::count_of_chicken -= 1;
  // These lists run parallel to chickens, so each must lose the same index, or later lookups would
  // pair a chicken with another's hunger or spot.
  chickenIds.erase(chickenIds.begin() + index);
  hungryFlags.erase(hungryFlags.begin() + index);
  hungerRemaining.erase(hungerRemaining.begin() + index);
  spots[size_t(index)]->removeFromParent();
  spots.erase(spots.begin() + index);
  Director::instance().events().removeListenersFor(skeleton);
  if (id == chosenId) clearTouchOnBug();
  clearSpritePositionCurrent(id);
  skeleton->removeFromParent();
  chickens.erase(chickens.begin() + index);

  std::vector<int> herEggs;
  if (!chicken->isRooster())
    for (auto& egg : groundEggs)
      if (egg && egg->mother() == id) {
        // Her eggs stay on the ground, but with belong at 0 putEggInSlot() no longer lowers a
        // mother's egg count for them.
        egg->belong = 0;
        herEggs.push_back(egg->id());
      }
  database->moveIntoCoop(id, herEggs);
  // Nothing may name the chicken that left: a chick could be given its ID, and its pending steps must find none.
  if (chosenId == id) {
    chosenId = -1;
    rowsLaidOut = true;
  }
  if (previousChosenId == id) previousChosenId = -1;
  setScaleForChicken();

  chickensInCoop += 1;
  createNumberOfProcessCage(chickensInCoop);
  FarmStore::setChickensInCoop(chickensInCoop);
}
