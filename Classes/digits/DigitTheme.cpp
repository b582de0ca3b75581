/*
 * Builds what surrounds the drawn strokes of a digit and plays the closing show for the theme
 * named in the constructor. Host pointers come from attach and must be set before the set-up
 * calls, because those hang their nodes on the main skeleton. Afterwards update runs per frame: it
 * moves the followers to followBone, then tests the pen-tip anchor against the objects of the
 * stroke chosen by moveRangeTo. Object tags and lastTakenIndex carry the progress between drawing,
 * showing and the monkey's meal. actionDoneGame runs once and hands over to one finale, which
 * times its steps with actions on the skeletons.
 */
#include "digits/DigitTheme.h"

#include <fmt/core.h>

#include <cstdlib>
#include <utility>

#include "actions/Actions.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "render/ParticleSystem.h"
#include "render/Sprite.h"
#include "skeleton/Skeleton.h"
#include "skeletonnode/SkeletonNode.h"

using namespace engine;

namespace {

// File names are appended directly to these two prefixes, so the trailing slash is needed.
const std::string kSpine = "images/spine/number_spine/";
const std::string kSounds = "sounds/number_spine/";

// Objects per stroke, digits 0 to 9; a stroke the digit does not have counts 0.
constexpr std::array<std::array<int, 3>, 10> kEggs = {{{23, 0, 0},
                                                       {3, 8, 0},
                                                       {18, 6, 0},
                                                       {11, 12, 0},
                                                       {9, 5, 9},
                                                       {5, 17, 5},
                                                       {23, 0, 0},
                                                       {7, 10, 0},
                                                       {27, 0, 0},
                                                       {19, 4, 0}}};
// The zeros must stand in the same places as in kEggs: strokesOf counts strokes from the egg table
// alone, whichever theme is playing.
constexpr std::array<std::array<int, 3>, 10> kBananas = {{{28, 0, 0},
                                                          {4, 11, 0},
                                                          {21, 7, 0},
                                                          {11, 15, 0},
                                                          {11, 6, 11},
                                                          {7, 19, 5},
                                                          {28, 0, 0},
                                                          {7, 12, 0},
                                                          {33, 0, 0},
                                                          {21, 7, 0}}};
// A count of 11 for digit 1 means the bones Fl1 to Fl11 of the main skeleton are used.
constexpr std::array<int, 10> kFlowers = {23, 11, 19, 17, 18, 24, 21, 13, 27, 20};
// Flowers are numbered from 1, so the first one is white and red first comes at flower 5.
const std::array<std::string, 5> kFlowerColours = {"red", "white", "blue", "orange", "purple"};  // by i mod 5

// Guards the table lookups below; a digit outside the range gets zero counts and therefore no
// objects or flowers.
bool isDigit(int n) { return n >= 0 && n <= 9; }

std::string sound(const std::string& name) { return kSounds + name + ".mp3"; }

// A finale skeleton: skin "default", posed once.
Ptr<SkeletonNode> skeleton(const std::string& json, const std::string& atlas) {
  // A skeleton that cannot be read comes back as null, so callers test the result and let the rest
  // of the finale go on without it.
  auto node = SkeletonNode::create(json, atlas, 1.0f);
  if (!node) return nullptr;
  node->setSkin("default");
  node->update(0);
  return node;
}

// A missing bone gives the origin of the skeleton's space instead of failing.
Vec2 positionOf(const Bone* bone) { return bone ? Vec2(bone->worldX(), bone->worldY()) : Vec2(0, 0); }

// Without a node the length is 0, so a delay built from it passes at once.
float durationIn(const SkeletonNode* node, const std::string& animation) {
  return node ? node->duration(animation) : 0;
}

}  // namespace

// A bad index and an entry that failed to load both give null, so loops over a range need a single
// test.
Node* DigitTheme::Objects::at(int i) const { return i >= 0 && i < int(items.size()) ? items[i].get() : nullptr; }

DigitTheme::DigitTheme(std::string themeName, int digit, Play play)
    : theme_(std::move(themeName)), digit_(digit), play_(play) {}

DigitTheme::~DigitTheme() = default;

std::array<int, 3> DigitTheme::eggCountsOf(int digit) { return isDigit(digit) ? kEggs[digit] : std::array<int, 3>{}; }

std::array<int, 3> DigitTheme::bananaCountsOf(int digit) {
  return isDigit(digit) ? kBananas[digit] : std::array<int, 3>{};
}

// Each comparison adds 1 or 0: digit 4 with 9, 5, 9 gives 3, digit 0 with 23, 0, 0 gives 1, and an
// unknown digit gives 0.
int DigitTheme::strokesOf(int digit) {
  int strokes = 0;
  for (int count : eggCountsOf(digit)) strokes += count > 0;
  return strokes;
}

int DigitTheme::flowerCountOf(int digit) { return isDigit(digit) ? kFlowers[digit] : 0; }

Rect DigitTheme::boxOf(const Node* node) {
  if (!node) return {};
  auto* skeletonNode = dynamic_cast<const SkeletonNode*>(node);
  if (!skeletonNode) return node->boundingBox();
  // The pose box is in the skeleton's own space, so its four corners go through the node's
  // transform and the box around the results is returned. Using four corners keeps the box right
  // under rotation or mirroring. A 10 by 20 pose at the origin, scaled by 0.5 and placed at (100,
  // 50), gives a box from (100, 50) to (105, 60).
  Rect pose = skeletonNode->poseBox();
  const Mat4& m = node->localTransform();
  Vec2 corners[4] = {pose.origin, {pose.maxX(), pose.minY()}, {pose.minX(), pose.maxY()}, {pose.maxX(), pose.maxY()}};
  // The limits start inverted so that the first corner replaces both.
  Vec2 lo(1e30f), hi(-1e30f);
  for (auto c : corners) {
    // The last component is 1 so that the node's position is applied as well as its scale and
    // rotation.
    Vec2 p(m * glm::vec4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, {hi.x - lo.x, hi.y - lo.y}};
}

// --- Set-up ---

void DigitTheme::createSmoke() {
  if (theme_ != "rocket" || !host_.main) return;
  // The bone is recorded before the particle file is loaded, so followBone is set even when there
  // is no smoke to show.
  followHost = host_.main;
  followBone = host_.main->findBone("smoke_bone");
  smokeParticle = ParticleSystem::create("particles/rocket_smoke.plist");
  if (!smokeParticle) return;
  smokeParticle->setTexture("particles/rocket_smoke.png");
  smokeParticle->setScale(0.5f);
  smokeParticle->setPosition(positionOf(followBone));
  smokeParticle->setVisible(false);
  // The smoke is a child of the main skeleton because bone coordinates are in that skeleton's
  // space; under another parent it would land elsewhere.
  host_.main->addChild(smokeParticle.get());
}

void DigitTheme::createObjects() {
  if ((theme_ != "egg" && theme_ != "banana") || !host_.main) return;
  followHost = host_.main;
  followBone = host_.main->findBone("follow_bone");
  // The anchor stays invisible and serves as the pen's hit area: its bounding box is what the
  // objects are tested against.
  anchorSprite = Sprite::create("images/anchor.png");
  anchorSprite->setPosition(positionOf(followBone));
  anchorSprite->setVisible(false);
  host_.main->addChild(anchorSprite.get());
  if (theme_ == "banana")
    settingForBanana();
  else
    settingForEgg();
}

void DigitTheme::settingForEgg() {
  // The counts must be filled in first, since makeObjects takes the length of the list and the
  // first range from them.
  eggs.counts = eggCountsOf(digit_);
  makeObjects(eggs, true);
}

void DigitTheme::settingForBanana() {
  bananas.counts = bananaCountsOf(digit_);
  makeObjects(bananas, false);
}

void DigitTheme::makeObjects(Objects& list, bool asEggs) {
  const float s = Lib::scale_of_sprite;
  list.items.clear();
  for (int i = 0; i < list.total(); ++i) {
    Ptr<Node> object;
    if (asEggs) {
      auto egg = SkeletonNode::create(kSpine + "egg.json", kSpine + "egg.atlas", 1.0f);
      if (egg) {
        egg->setSkin(fmt::format("egg{}", Lib::randomValueBetween(1, 8)));
        egg->update(0);
        egg->setAnimation(0, "idle", true);
        object = egg;
      }
    } else {
      object = Sprite::create(kSpine + "banana/banana_full.png");
    }
    // Objects start hidden with tag 0. Their position is read from the bone once, here, and is not
    // updated when the skeleton moves later.
    if (object && host_.main) {
      object->setTag(0);
      object->setScale(s);
      object->setVisible(false);
      object->setPosition(host_.main->bonePosition(fmt::format("bone{}", i)));
      host_.main->addChild(object.get(), 100);
    }
    // An object that failed to load is still added as an empty entry. This keeps index i equal to
    // the number in the bone's name and keeps the stroke ranges correct.
    list.items.push_back(object);
  }
  list.rangeFirst = 0;
  // Both ends are included, so a first stroke without objects gives 0 to -1, and loops over the
  // range do nothing.
  list.rangeLast = list.counts[0] - 1;
  list.lastTakenIndex = 0;
  list.currentObjectIndex = 0;
}

// --- Strokes ---

void DigitTheme::moveRangeTo(int stroke) {
  // Both lists are moved because the one the theme does not use has zero counts and simply gets an
  // empty range. With the egg counts 9, 5, 9 of digit 4, stroke 2 gives first 9 and last 13. A
  // stroke outside 1 to 3 also ends up with an empty range.
  for (Objects* list : {&eggs, &bananas}) {
    int first = 0;
    for (int k = 1; k < stroke && k <= 3; ++k) first += list->counts[k - 1];
    int count = stroke >= 1 && stroke <= 3 ? list->counts[stroke - 1] : 0;
    list->rangeFirst = first;
    list->rangeLast = first + count - 1;
    // The reach of two must restart at the new stroke. If the pen had last taken egg 5 of the
    // stroke before, egg 9 would be four away and would be refused.
    list->lastTakenIndex = first;
  }
}

void DigitTheme::showSmoke() {
  if (smokeParticle) smokeParticle->setVisible(true);
}

void DigitTheme::hideSmoke() {
  if (smokeParticle) smokeParticle->setVisible(false);
}

// --- Every frame ---

void DigitTheme::update() {
  // The monkey exists from the banana finale on, so this branch is idle during the drawing.
  if (monkeySkeleton) eatBananas();
  placeOnFollowBone(fireworkSkeleton.get());
  placeOnFollowBone(princessSkeleton.get());
  placeOnFollowBone(smokeParticle.get());
  // The anchor has to move before the objects are tested, otherwise the test would use the pen
  // position of the previous frame.
  placeOnFollowBone(anchorSprite.get());
  if (objectsActive) takeObjectsUnderPen();
}

void DigitTheme::placeOnFollowBone(Node* node) {
  // Without a bone the node keeps its place, unlike a direct use of positionOf, which would send
  // it to the origin.
  if (node && followBone) node->setPosition(positionOf(followBone));
}

// The drawing play: the pen tip takes the objects of its stroke that it meets, never skipping more than two.
void DigitTheme::takeObjectsUnderPen() {
  // The anchor is made by createObjects, so objects cannot be taken before that call even when
  // they have been set active.
  if (!anchorSprite || (theme_ != "egg" && theme_ != "banana")) return;
  Objects& list = themeObjects();
  Rect pen = anchorSprite->boundingBox();
  for (int i = list.rangeFirst; i <= list.rangeLast; ++i) {
    Node* object = list.at(i);
    // The distance limit keeps out objects further along the stroke when the line passes close to
    // them. lastTakenIndex moves within the loop, so one frame can take several: from 4, a pen
    // over 6 and 8 takes 6 and then 8, while a pen over 8 alone takes nothing.
    if (!object || !boxOf(object).intersects(pen) || std::abs(i - list.lastTakenIndex) > 2) continue;
    // This is set before the tag is looked at, so passing over an object already taken still
    // carries the reach along.
    list.lastTakenIndex = i;
    if (object->tag() != 0) continue;
    object->setTag(1);
    object->setVisible(true);
    if (auto* egg = dynamic_cast<SkeletonNode*>(object)) {
      egg->setAnimation(0, "appear", false);
      // The idle loop is queued behind the appearing animation and takes over when that ends.
      egg->addAnimation(0, "idle", true, 0);
    }
  }
}

// Reports the first object of the range that the pen touches within reach, and changes no tag or
// visibility. The caller has to store the result in currentObjectIndex, which showEggs and
// showBananas then read.
int DigitTheme::indexUnderPen(Objects& list) {
  if (!anchorSprite) return -1;
  Rect pen = anchorSprite->boundingBox();
  for (int i = list.rangeFirst; i <= list.rangeLast; ++i) {
    Node* object = list.at(i);
    if (!object || !boxOf(object).intersects(pen) || std::abs(i - list.lastTakenIndex) > 2) continue;
    // lastTakenIndex waits until the caller has stored a new index. With both at 5 and the pen on
    // 6, this returns 6 and leaves the reach at 5; once currentObjectIndex is 6, the next hit
    // moves it.
    if (list.lastTakenIndex != list.currentObjectIndex) list.lastTakenIndex = i;
    return i;
  }
  return -1;
}

namespace {

void appear(Node* object) {
  // Visibility comes before the tag test: an egg hidden when the pen went back is shown again at
  // once, without repeating its appearing animation.
  object->setVisible(true);
  if (object->tag() != 0) return;
  object->setTag(1);
  if (auto* egg = dynamic_cast<SkeletonNode*>(object)) {
    egg->setAnimation(0, "appear", false);
    egg->addAnimation(0, "idle", true, 0);
  }
}

}  // namespace

void DigitTheme::showEggs() {
  // With no object under the pen the eggs stay as they were, instead of disappearing.
  if (eggs.currentObjectIndex < 0) return;
  for (int i = eggs.rangeFirst; i <= eggs.rangeLast; ++i) {
    if (Node* egg = eggs.at(i)) {
      if (i > eggs.currentObjectIndex)
        egg->setVisible(false);
      else
        appear(egg);
    }
  }
}

void DigitTheme::showEggsStep() {
  for (int i = eggs.rangeFirst; i <= eggs.rangeLast; ++i)
    if (Node* egg = eggs.at(i)) appear(egg);
}

void DigitTheme::hideEggs() {
  for (int i = eggs.rangeFirst; i <= eggs.rangeLast; ++i) {
    if (Node* egg = eggs.at(i)) {
      egg->setVisible(false);
      // Clearing the tag makes the appearing animation play again the next time; the hiding in
      // showEggs leaves the tag alone.
      egg->setTag(0);
    }
  }
}

void DigitTheme::showBananas() {
  if (bananas.currentObjectIndex < 0) return;
  for (int i = bananas.rangeFirst; i <= bananas.rangeLast; ++i)
    if (Node* banana = bananas.at(i)) banana->setVisible(i <= bananas.currentObjectIndex);
}

void DigitTheme::showBananasStep() {
  for (int i = bananas.rangeFirst; i <= bananas.rangeLast; ++i) {
    if (Node* banana = bananas.at(i)) {
      banana->setVisible(true);
      // Tag 1 marks a banana as ready for the monkey. showBananas changes visibility without the
      // tag, so this step, or the pen in takeObjectsUnderPen, is what makes it edible.
      banana->setTag(1);
    }
  }
}

void DigitTheme::hideBananas() {
  for (int i = bananas.rangeFirst; i <= bananas.rangeLast; ++i)
    if (Node* banana = bananas.at(i)) banana->setVisible(false);
}

// The monkey eats the whole bananas it meets, never skipping more than two.
void DigitTheme::eatBananas() {
  if (monkeyBone) {
    monkeySkeleton->setPosition(positionOf(monkeyBone));
    // The hit box follows the same bone as the monkey. Both are children of the main skeleton, as
    // the bananas are, so their boxes can be compared directly.
    if (monkeyHitBox) monkeyHitBox->setPosition(positionOf(monkeyBone));
  }
  if (!monkeyHitBox) return;
  Rect mouth = monkeyHitBox->boundingBox();
  // The meal runs over the whole list and ignores the stroke range, since the finale follows the
  // complete digit.
  for (int i = 0; i < int(bananas.items.size()); ++i) {
    Node* banana = bananas.at(i);
    if (!banana || !banana->boundingBox().intersects(mouth) || std::abs(i - bananas.lastTakenIndex) > 2) continue;
    // The reach also moves over bananas with tag 0, so one that was not taken or has been eaten
    // does not block those after it.
    bananas.lastTakenIndex = i;
    bananas.currentObjectIndex = i;
    if (banana->tag() != 1) continue;
    // Back to 0, so a mouth resting on the banana for several frames eats it once.
    banana->setTag(0);
    if (auto* sprite = dynamic_cast<Sprite*>(banana)) sprite->setTexture(kSpine + "banana/banana_eat.png");
  }
}

// --- Sounds of the finale ---

void DigitTheme::loopSound(const std::string& name) {
  // One id is remembered. A finale that changes its loop must call stopLoop first, or the earlier
  // sound can no longer be stopped through this class.
  if (Lib::enable_sound) moveSoundId = AudioPlayer::instance().play(sound(name), true, 1.0f);
}

void DigitTheme::stopLoop() {
  if (Lib::enable_sound) AudioPlayer::instance().stop(moveSoundId);
}

// --- The finale ---

void DigitTheme::actionDoneGame() {
  // The flag is set after the host check, so a call made before attach does not use up the finale.
  if (finaleStarted || !host_.main || !host_.layer) return;
  finaleStarted = true;
  hideSmoke();
  if (host_.baseline) host_.baseline->setVisible(false);
  // The finales wait for animation lengths through delays, which match the picture at normal
  // speed. finaleBanana sets its own speed afterwards and divides its delay accordingly.
  host_.main->setTimeScale(1);
  if (host_.extra) host_.extra->setTimeScale(1);

  if (theme_ == "egg") finaleEgg();
  if (theme_ == "rain") finaleRain();
  if (theme_ == "train") finaleTrain();
  if (theme_ == "grass") finaleGrass();
  if (theme_ == "light") finaleLight();
  if (theme_ == "bubble") finaleBubble();
  if (theme_ == "flower") finaleFlower();
  if (theme_ == "rocket") finaleRocket();
  if (theme_ == "banana") finaleBanana();
  if (theme_ == "firework") finaleFirework();
}

// Every egg opens, shown or not, a quarter second after the one before, and shows one of five creatures.
void DigitTheme::finaleEgg() {
  auto* first = dynamic_cast<SkeletonNode*>(eggs.at(0));
  // The opening length is measured on egg 0 and used for the whole list. If that egg is missing it
  // is 0, and the others go to their open idle right after starting to open.
  float open = durationIn(first, "open");
  for (int i = 0; i < int(eggs.items.size()); ++i) {
    auto* egg = dynamic_cast<SkeletonNode*>(eggs.at(i));
    if (!egg) continue;
    // The wait grows with the index: egg 4 opens after 1 second, and the last of the 23 eggs of
    // digit 0 after 5.5 seconds.
    egg->run(sequence(delay(0.25f * float(i)), call([egg] {
                        Lib::playSoundOne(sound("egg_open"));
                        egg->setAnimation(0, "open", false);
                      }),
                      delay(open), call([egg] {
                        egg->setAnimation(0, fmt::format("open_idle{}", Lib::randomValueBetween(1, 5)), true);
                      })));
  }
}

void DigitTheme::finaleRain() {
  const float s = Lib::scale_of_sprite;
  SkeletonNode* main = host_.main;
  loopSound("rainbow_action");
  if (digit_ == 0) {
    rainbowSkeleton = skeleton(kSpine + "rain/0_rain.json", kSpine + "rain/rain.atlas");
    if (rainbowSkeleton) {
      rainbowSkeleton->setScale(s);
      if (host_.layoutNode) rainbowSkeleton->setPosition(host_.layoutNode->position());
      rainbowSkeleton->setAnimation(track(), "finish1", false);
      rainbowSkeleton->addAnimation(track(), "finish2", true, 0);
      host_.layer->addChild(rainbowSkeleton.get(), 100);
    }
  }
  float d1 = main->duration("finish1");
  main->setAnimation(track(), "finish1", false);
  // This track has nothing to queue behind, so the length of the first animation is passed as the
  // delay; the loop then begins as that animation ends.
  main->addAnimation(track() + 1, "finish2", true, d1);
  main->run(sequence(delay(d1), call([this] {
                       // The first loop is stopped before the second overwrites moveSoundId.
                       stopLoop();
                       loopSound("rainbow_done");
                     })));
}

void DigitTheme::finaleTrain() {
  loopSound("train_done");
  host_.main->setAnimation(track(), "finish", true);
}

void DigitTheme::finaleGrass() {
  const float s = Lib::scale_of_sprite;
  SkeletonNode* main = host_.main;
  main->setAnimation(0, "finish", false);
  grassPicture = Sprite::create(fmt::format("{}grass/{}.png", kSpine, digit_));
  grassPicture->setScale(s);
  grassPicture->setPosition(main->position());
  // The picture lies below the finish skeleton at 101 and remains when that one is hidden at its
  // end.
  host_.layer->addChild(grassPicture.get(), 99);
  loopSound("grass_action");
  // The sound is timed by the main skeleton's finish and set up before the extra skeleton is
  // loaded, so it still ends when that file cannot be read.
  main->run(sequence(delay(main->duration("finish")), call([this] { stopLoop(); })));
  grassFinish = skeleton(fmt::format("{}grass/{}_finish.json", kSpine, digit_), kSpine + "grass/grass.atlas");
  if (!grassFinish) return;
  grassFinish->setScale(s);
  if (host_.layoutNode) grassFinish->setPosition(host_.layoutNode->position());
  grassFinish->setAnimation(0, "finish", false);
  host_.layer->addChild(grassFinish.get(), 101);
  grassFinish->run(sequence(delay(grassFinish->duration("finish")), hide()));
}

// A princess flies along the lights; for the digit 0 she rides the second skeleton, which also times the finale.
void DigitTheme::finaleLight() {
  SkeletonNode* main = host_.main;
  SkeletonNode* extra = host_.extra;
  loopSound("light_action");
  princessSkeleton = skeleton(kSpine + "princess.json", kSpine + "princess.atlas");
  SkeletonNode* ride = digit_ == 0 && extra ? extra : main;
  // Host and bone change together, because the bone's coordinates are valid in the space of this
  // skeleton alone; the princess becomes its child for the same reason.
  followHost = ride;
  followBone = ride->findBone("follow_bone");
  float d = ride->duration("finish");
  if (extra) {
    extra->setAnimation(track(), "finish", false);
    extra->addAnimation(track(), "done", true, 0);
  }
  if (princessSkeleton) {
    ride->addChild(princessSkeleton.get());
    // Placing her now avoids a frame at the origin before the next update.
    placeOnFollowBone(princessSkeleton.get());
    princessSkeleton->setAnimation(track(), "idle", true);
  }
  main->setAnimation(track(), "finish", false);
  main->addAnimation(track(), "done", true, 0);
  // The action runs on the main skeleton but waits for the length of the one she rides, so for
  // digit 0 the second skeleton decides when the sound changes and she disappears.
  main->run(sequence(delay(d), call([this] {
                       stopLoop();
                       loopSound("light_done");
                       if (princessSkeleton) princessSkeleton->setVisible(false);
                     })));
}

void DigitTheme::finaleBubble() {
  if (host_.extra) host_.extra->setAnimation(track(), "finish", true);
  host_.main->setAnimation(track(), "finish", true);
  // Started directly and not remembered: nothing stops it before the next scene stops all audio.
  AudioPlayer::instance().play(sound("bubble_done"), true, 1.0f);
  bubbleFinish = skeleton(kSpine + "bubble_finish.json", kSpine + "bubble_finish.atlas");
  // By this point the loops and the sound are running, so a failed read costs just the extra
  // effect.
  if (!bubbleFinish) return;
  bubbleFinish->setAnimation(0, "bubble_finish", true);
  bubbleFinish->setScale(0.7f * Lib::scale_of_sprite);
  bubbleFinish->setPosition(host_.main->position());
  host_.layer->addChild(bubbleFinish.get(), 100);
}

void DigitTheme::finaleFlower() {
  // Queued instead of set, so the animation still playing on this track is not cut off.
  host_.main->addAnimation(track(), "finish2", true, 0);
  actionDoneFlower();
}

// The flowers grow on the bones "Fl1", "Fl2", ... one after the other, half a second apart.
void DigitTheme::actionDoneFlower() {
  const float s = Lib::scale_of_sprite;
  SkeletonNode* main = host_.main;
  for (int i = 1; i <= flowerCountOf(digit_); ++i) {
    const std::string& colour = kFlowerColours[i % 5];
    auto flower = skeleton(kSpine + "flower_" + colour + ".json", kSpine + "flower_" + colour + ".atlas");
    if (!flower) continue;
    flower->setAnimation(0, "idle", true);
    // Flowers are children of the layer, not of the main skeleton, so the bone position has to be
    // converted out of the skeleton's space.
    flower->setPosition(Lib::convertPositionToWorld(main, main->bonePosition(fmt::format("Fl{}", i))));
    flower->setScale(0.6f * s);
    host_.layer->addChild(flower.get(), 100);
    flowers.push_back(flower);
  }
  if (flowers.empty()) return;
  // The growing time of the first flower is used for the whole row.
  float grow = flowers.front()->duration("flower1");
  for (size_t j = 0; j < flowers.size(); ++j) {
    SkeletonNode* flower = flowers[j].get();
    // The delay counts flowers that were loaded, not bone numbers: if flower 3 is missing, flower
    // 4 is third in the list and starts after 1 second, leaving no pause in the row.
    flower->run(sequence(delay(0.5f * float(j)), call([flower] {
                           Lib::playSoundOne(sound("flower_action"));
                           flower->setAnimation(0, "flower1", false);
                         }),
                         delay(grow), call([flower] { flower->setAnimation(0, "flower2", true); })));
  }
}

void DigitTheme::finaleRocket() {
  loopSound("rocket_done");
  host_.main->setAnimation(track(), "finish", true);
  if (host_.extra) host_.extra->setAnimation(track(), "finish", true);
}

// The drawing plays its finish at triple speed while the monkey eats along it; a third of the finish's length
// later the monkey has had enough.
void DigitTheme::finaleBanana() {
  SkeletonNode* main = host_.main;
  // The drawing leaves lastTakenIndex near the end of its last stroke. Without this reset the
  // first bananas would be out of the monkey's reach and stay whole.
  bananas.lastTakenIndex = 0;
  bananas.currentObjectIndex = 0;
  main->setTimeScale(3);
  main->setAnimation(track(), "finish", false);

  monkeySkeleton = skeleton(kSpine + "monkey.json", kSpine + "monkey.atlas");
  monkeyBone = main->findBone("monkey_bone");
  if (monkeySkeleton) {
    main->addChild(monkeySkeleton.get(), 101);
    monkeySkeleton->setPosition(positionOf(monkeyBone));
  }
  // A separate hidden sprite gives the mouth a box that does not change with the monkey's pose.
  monkeyHitBox = Sprite::create("images/dot_page.png");
  monkeyHitBox->setVisible(false);
  monkeyHitBox->setPosition(positionOf(monkeyBone));
  main->addChild(monkeyHitBox.get());
  actionForMonkey();

  // At triple speed a finish of 6 seconds is over after 2, which is why the length is divided by
  // 3.
  main->run(sequence(delay(main->duration("finish") / 3), call([this] {
                       Lib::playSoundOne(sound("yeah"));
                       if (monkeySkeleton) {
                         // This cancels the bite that is still waiting; the flag below then turns
                         // away later calls of actionForMonkey.
                         monkeySkeleton->stopAllActions();
                         monkeySkeleton->setVisible(false);
                       }
                       monkeyEating = false;
                     })));
}

// One bite, then the next as soon as the bite's animation is over.
void DigitTheme::actionForMonkey() {
  if (!monkeyEating || !monkeySkeleton) return;
  std::string bite = fmt::format("idle{}", Lib::randomValueBetween(1, 5));
  Lib::playSoundOne(sound("banana_eat"));
  monkeySkeleton->setAnimation(0, bite, false);
  float length = monkeySkeleton->duration(bite);
  // A bite without length would make a bite (and its sound) every frame.
  if (length <= 0) return;
  // The next bite is started by an action after the delay, so the chain does not nest calls and
  // ends when the monkey's actions are stopped.
  monkeySkeleton->run(sequence(delay(length), call([this] { actionForMonkey(); })));
}

void DigitTheme::finaleFirework() {
  SkeletonNode* main = host_.main;
  loopSound("firework_action");
  main->setAnimation(track(), "finish", false);
  fireworkSkeleton = skeleton(kSpine + "firework.json", kSpine + "firework.atlas");
  // From here update carries the firework along this bone for as long as the finish moves it.
  followHost = main;
  followBone = main->findBone("follow_bone");
  if (fireworkSkeleton) {
    main->addChild(fireworkSkeleton.get());
    placeOnFollowBone(fireworkSkeleton.get());
    fireworkSkeleton->setAnimation(0, "idle", true);
  }
  // The firework is hidden when the finish ends, and the sound stops at the same moment.
  main->run(sequence(delay(main->duration("finish")), call([this] {
                       stopLoop();
                       if (fireworkSkeleton) fireworkSkeleton->setVisible(false);
                     })));
}
