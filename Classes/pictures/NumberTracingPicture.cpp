// The animated picture: the phase after painting, where each picture plays its music and idle loop and answers
// taps. The shared set-up and the common tap rule live here; the pictures with rules of their own are in
// PictureTapRules.cpp, and what each picture plays is a row of the picture table.
#include <fmt/core.h>

#include <utility>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "pictures/NumberTracing.h"
#include "pictures/PicturePhase.h"
#include "render/ParticleSystem.h"
#include "scene/Director.h"

using namespace engine;

namespace picture {

// Each corner of the pose box goes through world space into the parent's space on its own, since a
// scaled or turned skeleton can have its extremes at different corners. The result is the upright
// box round the four points. The target must not be null, because the fallback for other nodes
// dereferences it.
Rect tapBox(Node* target) {
  auto* skeleton = dynamic_cast<SkeletonNode*>(target);
  if (!skeleton) return target->boundingBox();
  const Rect pose = skeleton->poseBox();
  Node* parent = skeleton->parent();
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The first corner seeds both minimum and maximum. Starting from the zeros instead would stretch
  // the box to the origin: corners at x 100 and 300 would give a left edge of 0.
  bool first = true;
  for (Vec2 corner :
       {pose.origin, Vec2{pose.maxX(), pose.minY()}, Vec2{pose.minX(), pose.maxY()}, Vec2{pose.maxX(), pose.maxY()}}) {
    Vec2 p = skeleton->convertToWorldSpace(corner);
    // For a skeleton without a parent the box stays in world coordinates.
    if (parent) p = parent->convertToNodeSpace(p);
    x0 = first ? p.x : std::min(x0, p.x), y0 = first ? p.y : std::min(y0, p.y);
    x1 = first ? p.x : std::max(x1, p.x), y1 = first ? p.y : std::max(y1, p.y);
    first = false;
  }
  // A Rect takes an origin and a size, so extremes (100, 50) and (300, 250) become origin (100,
  // 50) with size 200 by 200.
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// The handler's answer tells whether the touch was taken, so the tap handlers return false for a
// locked picture or a miss and true once they have acted.
void listen(Node* target, std::function<bool(Touch&)> began) {
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onBegan = std::move(began);
  Director::instance().events().addListener(listener, target);
}

// Several waits can run side by side on the skeleton, as tapBoat does with its unlock and its late
// sound. The skeleton must exist, which setUp checks before any rule runs.
void after(NumberTracing& game, float seconds, std::function<void()> then) {
  game.itemSkeleton->run(sequence(delay(seconds), call(std::move(then))));
}

void startMusic(const std::string& name) {
  if (!name.empty()) AudioManager::getInstance()->playBackgroundEffect(name, "sounds", true, 1.0f);
}

// The particles come first so that even a refused tap gets an answer at the finger. A caller that
// receives true owns the lock and must arrange for itemTappable to become true again, or the
// picture takes no further taps.
bool guard(NumberTracing& game, Node* target, Vec2 location) {
  game.createParticleDefault(location);
  if (!game.itemTappable || !tapBox(target).contains(location)) return false;
  // The lock closes before any animation starts, so a second tap during the click is turned away
  // here.
  game.itemTappable = false;
  game.itemGuideShown = true;
  if (game.guideSkeleton) game.guideSkeleton->setVisible(false);
  game.itemIdleTime = 0;
  return true;
}

// The idle is queued with the click's own length as its delay, and the same length is returned so
// that callers can unlock at the moment the idle begins. With a click of 1.2 s, tapCommon accepts
// the next tap after 1.2 s.
float clickThenIdle(NumberTracing& game, const std::string& click, const std::string& idle) {
  game.itemSkeleton->setAnimation(0, click, false);
  const float d = game.itemSkeleton->duration(click);
  game.itemSkeleton->addAnimation(0, idle, true, d);
  return d;
}

void burstWithTexture(NumberTracing& game, const std::string& plist, const std::string& texture) {
  auto system = ParticleSystem::create(plist);
  // A definition that cannot be loaded costs only the effect; the tap goes on as usual.
  if (!system) return;
  system->setTexture(texture);
  system->setScale(Lib::scale_of_sprite);
  system->setPosition(game.centre());
  game.addChild(system, NumberTracing::kPictureZ);
  // The extra life is added to the system's duration so that particles emitted last can still fade
  // out. A 2 s system with 1 s extra leaves after 3 s.
  system->run(sequence(delay(system->duration() + game.particleExtraLife), removeSelf()));
}

void burst(NumberTracing& game, const PictureRow& row) {
  switch (row.burst) {
    case Burst::None:
      break;
    case Burst::AtCentre:
      game.createParticle(row.burstName, game.centre());
      break;
    case Burst::AboveSkeleton:
      // The offset is scaled with the sprites to stay at the same spot relative to the picture: at
      // scale 0.5 it is 125 points. setUpHeartBackground uses the same offset, so change both
      // together.
      game.createParticle(row.burstName, game.itemSkeleton->position() + Vec2{0, 250 * Lib::scale_of_sprite});
      break;
    case Burst::Congratulation:
      game.createParticleCongratulation();
      break;
    case Burst::Galaxy:
      // Both ends of the range count, so the number picks one of particle_galaxy0.png to
      // particle_galaxy5.png while the definition stays the same.
      burstWithTexture(game, "particles/particle_galaxy.plist",
                       fmt::format("particles/particle_galaxy{}.png", Lib::randomValueBetween(0, 5)));
      break;
    case Burst::SunOrSmile:
      game.createParticle(Lib::randomValueBetween(0, 1) == 1 ? "particle_sunshine" : "particle_smile", game.centre());
      break;
  }
}

// The name comes without folder or extension, because definition and texture share it. No removal
// is scheduled, unlike in burstWithTexture.
void lastingSystem(NumberTracing& game, const std::string& name, Vec2 position) {
  auto system = ParticleSystem::create("particles/" + name + ".plist");
  if (!system) return;
  system->setTexture("particles/" + name + ".png");
  system->setBlendAdditive(true);
  system->setScale(Lib::scale_of_sprite);
  system->setPosition(position);
  game.addChild(system, NumberTracing::kPictureZ);
}

// Replaces the first %s only and returns a pattern without one unchanged. For "idle_%s" and "d"
// the mark is found at 5, so "idle_" + "d" + "" gives "idle_d".
std::string named(const std::string& pattern, const std::string& value) {
  const auto at = pattern.find("%s");
  return at == std::string::npos ? pattern : pattern.substr(0, at) + value + pattern.substr(at + 2);
}

namespace {

void playTapSound(NumberTracing& game, const PictureRow& row) {
  if (row.tapSound.empty()) return;
  if (!row.ownSoundChannel) return Lib::playSoundOne(row.tapSound);
  // One roar at a time: a new tap cuts the last one short.
  if (!Lib::enable_sound) return;
  // This path talks to the player directly, which is why the sound setting is tested just above.
  // The old id must be stopped before play overwrites it, or the running sound could no longer be
  // reached.
  auto& player = AudioPlayer::instance();
  player.stop(game.dinosaurSoundId);
  game.dinosaurSoundId = player.play(row.tapSound, false, 1.0f);
}

// The delay leads the sequence, so the sound is first heard after 7 s, then at about 14 s, and not
// at set-up. The name is copied into the callback because the action goes on long after this call
// has returned.
void startPeriodicSound(NumberTracing& game, const std::string& sound) {
  game.itemSkeleton->run(repeatForever(sequence(delay(7), call([sound] { Lib::playSoundOne(sound); }))));
}

}  // namespace

void setUpCommon(NumberTracing& game, const PictureRow& row) {
  startMusic(row.music);
  if (row.lastingButterflies) lastingSystem(game, "particle_butterfly_idle", game.centre());
  game.itemSkeleton->setAnimation(0, row.firstAnimation, true);
  if (!row.periodicSound.empty()) startPeriodicSound(game, row.periodicSound);
  if (row.backgroundTap) setUpHeartBackground(game);
  // The listener keeps a reference to the row, so the row must outlive it. Rows from pictureRow
  // do, as they live in a static table; a local copy would not.
  listen(game.itemSkeleton.get(), [&game, &row](Touch& touch) { return tapCommon(game, row, touch); });
}

bool tapCommon(NumberTracing& game, const PictureRow& row, Touch& touch) {
  if (!guard(game, game.itemSkeleton.get(), touch.location)) return false;
  // The stage counts as done from the first accepted tap, without waiting for the click to end.
  game.stageDone = true;
  playTapSound(game, row);
  // NoAnimation leaves the first animation looping and has no click to time, so the row supplies
  // the lock time: 1 s for BANANA, 0.5 s for BELL. The other case locks for the length of the
  // click.
  const float d = row.rule == TapRule::NoAnimation ? row.fixedWait : clickThenIdle(game, row.click, row.idle);
  burst(game, row);
  after(game, d, [&game] { game.itemTappable = true; });
  return true;
}

void setUpYacht(NumberTracing& game, const PictureRow& row) {
  startMusic(row.music);
  game.itemSkeleton->setAnimation(0, row.firstAnimation, true);
  // No tap is ever accepted on this picture, so the stage is marked done here rather than in a
  // handler.
  game.stageDone = true;
  startPeriodicSound(game, row.periodicSound);
  listen(game.itemSkeleton.get(), [&game](Touch& touch) {
    game.createParticleDefault(touch.location);
    return false;
  });
}

}  // namespace picture

namespace {

// The set-up of one picture by its rule.
void setUp(NumberTracing& game, const std::string& name) {
  const PictureRow* row = pictureRow(name);
  // The set-up functions use itemSkeleton without testing it, so this check must stay ahead of
  // them. An unknown name or a missing skeleton leaves the picture without music or listener.
  if (!row || !game.itemSkeleton) return;
  switch (row->rule) {
    case TapRule::Common:
    case TapRule::NoAnimation:
      return picture::setUpCommon(game, *row);
    case TapRule::Counted:
      // The counter is passed by reference so that taps keep counting in the game's own member. A
      // counted name other than APPLE and PEAR gets the squirrel's counter, so a new counted
      // picture needs a branch here.
      return picture::setUpCounted(game, *row,
                                   name == "APPLE"  ? game.appleTapCount
                                   : name == "PEAR" ? game.pearTapCount
                                                    : game.squirrelTapCount);
    case TapRule::BoatCycle:
      return picture::setUpBoat(game, *row);
    case TapRule::MushroomCycle:
      return picture::setUpMushroom(game, *row);
    case TapRule::BearballCycle:
      return picture::setUpBearball(game, *row);
    case TapRule::TwoClicks:
      return picture::setUpBearcandy(game, *row);
    case TapRule::Goblin:
      return picture::setUpGoblin(game, *row);
    case TapRule::Scarecrow:
      return picture::setUpScarecrow(game, *row);
    case TapRule::Refused:
      return picture::setUpYacht(game, *row);
  }
}

}  // namespace

void NumberTracing::touchForItemAction() {
  using SetUp = void (NumberTracing::*)();
  // Each name must match a row of the picture table letter for letter, including SCRARECROW, since
  // the chosen method looks up its row by that name.
  static const std::pair<const char*, SetUp> setUps[] = {
      {"APPLE", &NumberTracing::touchForApple},
      {"BOAT", &NumberTracing::touchForBoat},
      {"BANANA", &NumberTracing::touchForBanana},
      {"FLOWER", &NumberTracing::touchForFlower},
      {"HEART", &NumberTracing::touchForHeart},
      {"PEAR", &NumberTracing::touchForPear},
      {"MUSHROOM", &NumberTracing::touchForMushroom},
      {"SNOWMAN", &NumberTracing::touchForSnowman},
      {"BELL", &NumberTracing::touchForBell},
      {"STAR", &NumberTracing::touchForStar},
      {"BUTTERFLY", &NumberTracing::touchForButterfly},
      {"YACHT", &NumberTracing::touchForYacht},
      {"DINOSAUR", &NumberTracing::touchForDinosaur},
      {"CAT", &NumberTracing::touchForCat},
      {"CHICKEN", &NumberTracing::touchForChicken},
      {"BEARBALL", &NumberTracing::touchForBearball},
      {"GOBLIN", &NumberTracing::touchForGoblin},
      {"WHALE", &NumberTracing::touchForWhale},
      {"HIPPO", &NumberTracing::touchForHippo},
      {"BEARCANDY", &NumberTracing::touchForBearcandy},
      {"LION", &NumberTracing::touchForLion},
      {"SWAN", &NumberTracing::touchForSwan},
      {"RACCOON", &NumberTracing::touchForRaccoon},
      {"PENGUIN", &NumberTracing::touchForPenguin},
      {"SQUIRREL", &NumberTracing::touchForSquirrel},
      {"KANGAROO", &NumberTracing::touchForKangaroo},
      {"SCRARECROW", &NumberTracing::touchForScrarecrow},
      {"HAPPYFLOWER", &NumberTracing::touchForHappyflower},
      {"SMILEFLOWER", &NumberTracing::touchForSmileflower},
      {"HORSE", &NumberTracing::touchForHorse},
  };
  // Stops at the first match, so one set-up runs at most; a name not listed sets up nothing.
  for (const auto& [name, setUpOf] : setUps)
    if (itemName() == name) return (this->*setUpOf)();
}

// This and the methods below differ only in the name they pass. The rule comes from the row found
// under it, so changing a picture's behaviour means changing its row.
void NumberTracing::touchForApple() { setUp(*this, "APPLE"); }
void NumberTracing::touchForBoat() { setUp(*this, "BOAT"); }
void NumberTracing::touchForBanana() { setUp(*this, "BANANA"); }
void NumberTracing::touchForFlower() { setUp(*this, "FLOWER"); }
void NumberTracing::touchForHeart() { setUp(*this, "HEART"); }
void NumberTracing::touchForPear() { setUp(*this, "PEAR"); }
void NumberTracing::touchForMushroom() { setUp(*this, "MUSHROOM"); }
void NumberTracing::touchForSnowman() { setUp(*this, "SNOWMAN"); }
void NumberTracing::touchForBell() { setUp(*this, "BELL"); }
void NumberTracing::touchForStar() { setUp(*this, "STAR"); }
void NumberTracing::touchForButterfly() { setUp(*this, "BUTTERFLY"); }
void NumberTracing::touchForYacht() { setUp(*this, "YACHT"); }
void NumberTracing::touchForDinosaur() { setUp(*this, "DINOSAUR"); }
void NumberTracing::touchForCat() { setUp(*this, "CAT"); }
void NumberTracing::touchForChicken() { setUp(*this, "CHICKEN"); }
void NumberTracing::touchForBearball() { setUp(*this, "BEARBALL"); }
void NumberTracing::touchForGoblin() { setUp(*this, "GOBLIN"); }
void NumberTracing::touchForWhale() { setUp(*this, "WHALE"); }
void NumberTracing::touchForHippo() { setUp(*this, "HIPPO"); }
void NumberTracing::touchForBearcandy() { setUp(*this, "BEARCANDY"); }
void NumberTracing::touchForLion() { setUp(*this, "LION"); }
void NumberTracing::touchForSwan() { setUp(*this, "SWAN"); }
void NumberTracing::touchForRaccoon() { setUp(*this, "RACCOON"); }
void NumberTracing::touchForPenguin() { setUp(*this, "PENGUIN"); }
void NumberTracing::touchForSquirrel() { setUp(*this, "SQUIRREL"); }
void NumberTracing::touchForKangaroo() { setUp(*this, "KANGAROO"); }
void NumberTracing::touchForScrarecrow() { setUp(*this, "SCRARECROW"); }
void NumberTracing::touchForHappyflower() { setUp(*this, "HAPPYFLOWER"); }
void NumberTracing::touchForSmileflower() { setUp(*this, "SMILEFLOWER"); }
void NumberTracing::touchForHorse() { setUp(*this, "HORSE"); }

// Expects the new target to be already at the end of scrarecrowSprites, since the listener goes on
// the last entry. setUpScarecrow therefore calls it once after each push_back.
void NumberTracing::touchForSpriteScrarecrowTouch() { picture::listenToScarecrowTarget(*this); }
