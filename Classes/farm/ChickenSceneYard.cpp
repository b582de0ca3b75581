// The yard: the chickens' rows and sizes, the 1 s tick of hunger and of the incubator's two slots, and the chick
// that leaves a slot.
#include <fmt/format.h>

#include <cmath>

#include "actions/Actions.h"
#include "common/Lib.h"
#include "farm/ChickenScene.h"

using namespace engine;

namespace {

// Height of the single row used for up to four chickens, as a fraction of the visible height.
constexpr float kRowY = 0.3785f;
constexpr float kChickJumpHeight = 50, kChickJumpTime = 2, kHatchPause = 2.5f;

std::string twoDigits(int value) { return value >= 10 ? fmt::format("{}", value) : fmt::format("0{}", value); }

}  // namespace

// Reads the shared chicken count, so callers must update the count first. Relative to the base
// scale, three chickens get 2/3, four to eight get 0.5 and nine or more get 0.35.
void ChickenScene::setScaleForChicken() {
  const int n = Lib::count_of_chicken;
  const float base = Lib::scale_of_sprite;
  if (n <= 2)
    Lib::scale_for_chicken = 0.8f * base;  // a farm never holds fewer than two
  else if (n <= 3)
    Lib::scale_for_chicken = 2 * base / float(n);
  else if (n <= 8)
    Lib::scale_for_chicken = 2 * 0.25f * base;
  else
    Lib::scale_for_chicken = 2 * 0.7f * 0.25f * base;
}

// Puts each chicken in the middle of an equal cell. Three chickens stand at 1/6, 3/6 and 5/6 of
// the width; from five on there are four fixed columns, so index 5 falls in the second row at 2 *
// 0.25 - 0.125 = 0.375.
Vec2 ChickenScene::rowPlace(int i, int n) const {
  const Size w = visibleSize();
  if (n <= 4) return {(float(i + 1) / float(n) - 0.5f / float(n)) * w.width, kRowY * w.height};
  const float column = float(i % 4 + 1) * 0.25f - 0.125f;
  if (n <= 8) return {column * w.width, (i < 4 ? 0.53f : 0.33f) * w.height};
  return {column * w.width, (i < 4 ? 0.60f : i < 8 ? 0.42f : 0.26f) * w.height};
}

Vec2 ChickenScene::orphanPlace(int b) const {
  const Size w = visibleSize();
  const int n = Lib::count_of_chicken;
  // Both guards avoid a division by zero: with no chickens the result is 1 - 0.5, the middle of
  // the row.
  if (b <= 4) return {(float(n > 0 ? b / n : 1) - 0.5f / float(std::max(n, 1))) * w.width, kRowY * w.height};
  // Here b counts from 1, unlike the index of rowPlace: b = 6 gives column 0.375, the place of
  // index 5 among five to eight chickens.
  if (b <= 8) return {(float(b - 4) * 0.25f - 0.125f) * w.width, 0.33f * w.height};
  // A full farm's orphan egg lies at the last place of the bottom row, on the screen.
  return {(float(std::min(b, 12) - 8) * 0.25f - 0.125f) * w.width, 0.26f * w.height};
}

void ChickenScene::setPositionForAllChickens() {
  const int n = Lib::count_of_chicken;
  // The same index links chickens, spots, hungryFlags and hungerRemaining, so a null chicken is
  // skipped but keeps its entry.
  for (size_t i = 0; i < chickens.size(); ++i) {
    Chicken* chicken = chickens[i].get();
    if (!chicken) continue;
    SkeletonNode* skeleton = chicken->skeleton.get();
    if (chicken->id() != chosenId) chicken->eaten = 0;
    if (skeleton->runningActionCount() == 0) {
      if (chicken->hungry && !chicken->hungryShown) chicken->showRestingLook();
    } else if (chicken->level > 0) {
      // An action left running could carry the skeleton away from the place set below.
      skeleton->stopAllActions();
      chicken->showRestingLook();
    }
    skeleton->setScale(chicken->displayScale());
    // Later indices stand in lower rows and must be drawn in front of the rows behind them.
    skeleton->setLocalZ(int(i) + 2);
    skeleton->setPosition(rowPlace(int(i), n));
    spots[i]->setPosition(skeleton->position());
  }
}

void ChickenScene::setPositionForAllChickensAfterCreateEgg() {
  if (rowsLaidOut) {
    setPositionForAllChickens();
    return;
  }
  // Before the rows are laid out, chickens are only moved and scaled; their actions, looks and
  // eaten counts stay untouched.
  const int n = Lib::count_of_chicken;
  for (size_t i = 0; i < chickens.size(); ++i) {
    Chicken* chicken = chickens[i].get();
    if (!chicken) continue;
    SkeletonNode* skeleton = chicken->skeleton.get();
    const Vec2 place = rowPlace(int(i), n);
    // The chosen chicken is not moved or reordered: it is drawn 1.3 times larger where it is, and
    // only its spot goes to the new place.
    if (chicken->id() == chosenId) {
      skeleton->setScale(chicken->displayScale() * 1.3f);
      spots[i]->setPosition(place);
      continue;
    }
    skeleton->setScale(chicken->displayScale());
    skeleton->setPosition(place);
    skeleton->setLocalZ(int(i) + 2);
    spots[i]->setPosition(place);
  }
}

// Cuts off fractions of a second: 899.6 becomes 899 and shows as 14:59.
std::string ChickenScene::slotClock(float remaining) {
  const int t = int(remaining);
  return fmt::format("{}:{}", twoDigits(t / 60), twoDigits(t % 60));
}

void ChickenScene::scheduleScene(float dt) {
  for (size_t i = 0; i < chickens.size(); ++i) {
    Chicken* chicken = chickens[i].get();
    if (!chicken || chicken->level <= 0 || hungryFlags[i] != 0) continue;
    hungerRemaining[i] -= dt;
    // A chicken whose time runs out while touch is off or while it is chosen turns hungry on a
    // later tick; its counter simply stays below zero.
    if (hungerRemaining[i] >= 0 || !touchOnChicken || chicken->id() == chosenId) continue;
    chicken->skeleton->setToSetupPose();
    hungryFlags[i] = chicken->hungry = 1;
    database->setHungry(chicken->id(), 1);
    chicken->skeleton->setAnimation(0, chicken->hungryAnimation(chicken->level), true);
    chicken->hungryShown = true;
  }
  for (int k = 0; k < 2; ++k) {
    if (!slotBusy[k]) continue;
    float& r = slotRemaining[k];
    r -= dt;
    timeLabels[k]->setString(slotClock(r));
    // With 900 seconds to hatch and 225 left, the bar shows (900 - 225) / 900 = 75 percent.
    slotBars[k]->setPercentage(float(int((float(hatchSeconds) - r) / float(hatchSeconds) * 100)));
    if (r >= 0) continue;
    timeLabels[k]->setString("00:00");
    slotBars[k]->setPercentage(100);
    // An egg that is due waits here, its bar full, until touch is on, hatchReady is set and the
    // farm has room.
    if (!touchOnChicken || !hatchReady || Lib::count_of_chicken > FarmStore::kMaxChickens - 1) continue;
    slotBars[k]->setPercentage(0);
    // Cleared before the chick is made, so that two slots running out in the same tick do not
    // hatch together.
    hatchReady = false;
    slotBusy[k] = false;
    slotButtons[k]->setVisible(false);
    updateChicken(k + 1);
  }
}

void ChickenScene::updateChicken(int slot) {
  const int k = slot - 1;
  Lib::count_of_chicken += 1;
  const int n = Lib::count_of_chicken;
  // Continues from the last ID, not from the count: after IDs 2 and 5 comes 6.
  const int id = (chickenIds.empty() ? 0 : chickenIds.back()) + 1;
  chickenIds.push_back(id);
  eggsInIncubator -= 1;
  setScaleForChicken();
  // The count is already raised but the chick is not yet in the list, so the others make room for
  // it first.
  setPositionForAllChickensAfterCreateEgg();

  const int sex = Lib::randomValueBetween(1, 2);
  auto chick = Chicken::createChicken(sex, id, 0, 0, 0);
  // The chick's rows first: only once they are in the file is the slot's egg let go of.
  if (database->insertChicken(id, sex)) FarmStore::freeSlot(slot);
  hungryFlags.push_back(0);
  hungerRemaining.push_back(hungerSeconds);

  const Vec2 place = rowPlace(n - 1, n);
  auto spot = Sprite::createWithSpriteFrameName("cham.png");
  spot->setPosition(place);
  spots.push_back(spot);
  addChild(spot.get(), kSpotZ);
  creationPoint = place;

  slotMarkers[k]->setVisible(true);
  // Added even when null, to keep this list in step with the flags, counters and spots.
  chickens.push_back(chick);
  if (chick) {
    chick->skeleton->setPosition(slotButtons[k]->position());
    addChild(chick->skeleton.get(), kChickFromIncubatorZ);
    chick->skeleton->run(sequence(jumpTo(kChickJumpTime, place, kChickJumpHeight * s(), 2), call([this] {
                                    setZOrderForChickenAfterCreate();
                                    createParticleCreateEgg();
                                  })));
  }
  // The pause of 2.5 seconds outlasts the jump of 2, and it runs apart from the chick's skeleton,
  // so it comes even if no chick was made.
  actionRunner->run(sequence(delay(kHatchPause), call([this] { setTouchOnChickenAfterCreateEgg(); })));
}

void ChickenScene::setZOrderForChickenAfterCreate() {
  if (chickens.empty() || !chickens.back()) return;
  // Size + 1 equals index + 2 for the last chicken, the same order the row layout gives.
  chickens.back()->skeleton->setLocalZ(int(chickens.size()) + 1);
  touchForChicken();
}

void ChickenScene::createParticleCreateEgg() {
  // Drops the previous burst first, so at most one hangs in the scene.
  if (creationParticle) creationParticle->removeFromParent();
  creationParticle = makeParticle("particles/particle_chicken_create.plist", "particles/particle_chicken_create.png");
  creationParticle->setPosition(creationPoint);
  creationParticle->setScale(0.7f * s());
  addChild(creationParticle.get(), 60);
}
