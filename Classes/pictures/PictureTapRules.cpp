// The pictures whose taps follow a rule of their own: counted taps, colour cycles, two clicks, tap targets
// beside or on the picture, and HEART's tap beside the heart.
#include <fmt/core.h>

#include <algorithm>

#include "common/Lib.h"
#include "core/Random.h"
#include "pictures/NumberTracing.h"
#include "pictures/PicturePhase.h"

using namespace engine;

namespace picture {

namespace {

struct Target {
  Size size;
  Vec2 offset;
};

// In design units, scaled by the sprite scale; offsets from the animated skeleton's position.
constexpr Target kScarecrowTargets[] = {
    {{250, 226}, {-227, -290}},
    {{216, 198}, {-4, -341}},
    {{238, 218}, {242, -327}},
};
// At a sprite scale of 0.5 the area is 76 by 111, placed 94.5 to the right of and 39.5 above the
// skeleton's position.
constexpr Target kGoblinTarget{{152, 222}, {189, 79}};

// Wraps round at the end: with three entries 0, 1, 2 lead to 1, 2, 0. An empty list gives 0, which
// is no valid index, so the lists must hold at least one entry.
int advance(int index, size_t size) { return index + 1 < int(size) ? index + 1 : 0; }

void shuffled(std::vector<std::string>& colours) { std::shuffle(colours.begin(), colours.end(), randomEngine()); }

// A see-through sprite of the target's size, where the child is meant to tap.
Sprite* addTarget(NumberTracing& game, const Target& target) {
  const float s = Lib::scale_of_sprite;
  auto sprite = Sprite::create("images/cham.png");
  const Size own = sprite->contentSize();
  // Each axis is stretched on its own to reach the target's size, and the test avoids a division
  // by zero for an image without size. For a width of 250, a scale of 0.5 and an image 50 wide,
  // the factor is 2.5.
  if (own.width > 0 && own.height > 0)
    sprite->setScale(target.size.width * s / own.width, target.size.height * s / own.height);
  sprite->setPosition(game.itemSkeleton->position() + target.offset * s);
  game.addChild(sprite, NumberTracing::kPictureZ);
  // The plain pointer relies on the game layer, which has just taken the sprite as a child, to
  // keep it alive.
  return sprite.get();
}

void tappableAfter(NumberTracing& game, float seconds) {
  after(game, seconds, [&game] { game.itemTappable = true; });
}

// Taps 1 ... last - 1 step through numbered clicks, each with an idle loop of its own; the guide may come back
// when such a click has ended.
float stepClick(NumberTracing& game, int n) {
  // Tap 2, for example, plays "click2" and then loops "idle2", so the picture keeps the state
  // reached until the next tap.
  const float d = clickThenIdle(game, fmt::format("click{}", n), fmt::format("idle{}", n));
  after(game, d, [&game] {
    game.itemTappable = true;
    game.itemGuideShown = false;
  });
  return d;
}

// Serves APPLE and PEAR, each with its own counter. Refused taps return before the count is
// raised, so tapping quickly cannot skip a step.
bool tapApple(NumberTracing& game, int& count, Touch& touch) {
  if (!guard(game, game.itemSkeleton.get(), touch.location)) return false;
  Lib::playSoundOne("sounds/eat_apple.mp3");
  const int n = ++count;
  // The limit stands here as well as in the rows' countedTaps, and "click5" below depends on it,
  // so these must change together.
  if (n < 5) {
    stepClick(game, n);
    return true;
  }
  Lib::playSoundOne("sounds/done_apple.mp3");
  game.itemSkeleton->setAnimation(0, "click5", false);
  const float d = game.itemSkeleton->duration("click5");
  // The idle starts one second after the click's length, and the unlock below uses the same sum:
  // with a click of 2 s both come at 3 s.
  game.itemSkeleton->addAnimation(0, "idle", true, d + 1);
  // Back at zero, the next accepted tap starts again with "click1".
  count = 0;
  tappableAfter(game, d + 1);
  game.stageDone = true;
  return true;
}

bool tapSquirrel(NumberTracing& game, int& count, Touch& touch) {
  if (!guard(game, game.itemSkeleton.get(), touch.location)) return false;
  Lib::playSoundOne("sounds/SQUIRREL.mp3");
  const int n = ++count;
  // Taps 1 to 5 step through the numbered clicks and the sixth finishes, again in step with the
  // row's countedTaps.
  if (n < 6) {
    stepClick(game, n);
    game.createParticle("particle_chestnut", game.centre());
    return true;
  }
  const float d = clickThenIdle(game, "click6", "idle");
  count = 0;
  // The closing sound and particles wait for the end of the click here, while tapApple plays its
  // closing sound at once. The stage itself is marked done without waiting.
  after(game, d, [&game] {
    Lib::playSoundOne("sounds/done_squirrel.mp3");
    game.itemTappable = true;
    game.createParticle("particle_eatdone", game.centre());
  });
  game.stageDone = true;
  return true;
}

bool tapBoat(NumberTracing& game, Touch& touch) {
  if (!guard(game, game.itemSkeleton.get(), touch.location)) return false;
  game.stageDone = true;
  Lib::playSoundOne("sounds/boat_up.mp3");
  // Refers to the list entry and not to the index, so it still means the old colour after the
  // index moves on below.
  const std::string& colour = game.boatColors[size_t(game.boatColorIndex)];
  SkeletonNode& boat = *game.itemSkeleton;
  const float e = boat.duration("click1_" + colour), f = boat.duration("click2_" + colour);
  boat.setAnimation(0, "click1_" + colour, false);
  // Each delay counts from the start of the animation queued before it. With e = 1 and f = 2, the
  // second click starts at 1 s, the idle at 3 s, and the boat unlocks at 3 s.
  boat.addAnimation(0, "click2_" + colour, false, e);
  // Moves on between the clicks and the idle, so the boat rests in the next colour and the next
  // tap starts from the colour on show.
  game.boatColorIndex = advance(game.boatColorIndex, game.boatColors.size());
  boat.addAnimation(0, "idle_" + game.boatColors[size_t(game.boatColorIndex)], true, f);
  tappableAfter(game, e + f);
  // The sound comes half a second before the end, at 2.5 s for a total of 3 s. The lower bound
  // keeps the delay from going negative when the clips are shorter than that.
  after(game, std::max(0.f, e + f - 0.5f), [] { Lib::playSoundOne("sounds/boat_down.mp3"); });
  return true;
}

bool tapMushroom(NumberTracing& game, Touch& touch) {
  if (!guard(game, game.itemSkeleton.get(), touch.location)) return false;
  game.stageDone = true;
  Lib::playSoundOne("sounds/gift.mp3");
  // The click uses the colour on show; the index then advances, so the idle queued below already
  // has the next one. From the start of the cycle, the first tap plays "click_d".
  const std::string click = "click_" + game.mushroomCycle[size_t(game.mushroomColorIndex)];
  game.itemSkeleton->setAnimation(0, click, false);
  const float d = game.itemSkeleton->duration(click);
  game.mushroomColorIndex = advance(game.mushroomColorIndex, game.mushroomCycle.size());
  game.itemSkeleton->addAnimation(0, "idle_" + game.mushroomCycle[size_t(game.mushroomColorIndex)], true, d);
  game.createParticle("particle_mushroom", game.centre());
  tappableAfter(game, d);
  return true;
}

// Reads the index without moving it, so the set-up can use it for the opening click and
// tapBearball after advancing.
float bearballClick(NumberTracing& game) {
  const std::string& colour = game.bearballCycle[size_t(game.bearballColorIndex)];
  return clickThenIdle(game, "click_" + colour, "idle_" + colour);
}

bool tapBearball(NumberTracing& game, Touch& touch) {
  if (!guard(game, game.itemSkeleton.get(), touch.location)) return false;
  game.stageDone = true;
  Lib::playSoundOne("sounds/BEARBALL.mp3");
  // Advances before the click, the reverse of the boat and the mushroom, because the current
  // colour has already had its click. After an opening at entry 0, the first tap plays entry 1.
  game.bearballColorIndex = advance(game.bearballColorIndex, game.bearballCycle.size());
  tappableAfter(game, bearballClick(game));
  return true;
}

bool tapBearcandy(NumberTracing& game, Touch& touch) {
  if (!guard(game, game.itemSkeleton.get(), touch.location)) return false;
  game.stageDone = true;
  Lib::playSoundOne("sounds/BEARCANDY.mp3");
  SkeletonNode& bear = *game.itemSkeleton;
  const float f = bear.duration("click"), l = bear.duration("click1");
  // 0 takes the burst named "particle_candy"; 1 to 3 share one definition and change only the
  // texture, so 2 means particle_candy1.plist with particle_candy2.png.
  const int m = Lib::randomValueBetween(0, 3);
  if (m != 0)
    burstWithTexture(game, "particles/particle_candy1.plist", fmt::format("particles/particle_candy{}.png", m));
  else
    game.createParticle("particle_candy", game.centre());
  // "click1" runs first and "click" follows after l, so the idle begins at l + f, which is also
  // when the lock opens. With l = 1 and f = 2 that is 3 s.
  bear.setAnimation(0, "click1", false);
  bear.addAnimation(0, "click", false, l);
  bear.addAnimation(0, "idle", true, f);
  tappableAfter(game, f + l);
  return true;
}

// The goblin's target has no lock: every tap on it answers at once.
bool tapGoblin(NumberTracing& game, Touch& touch) {
  // Does by hand what guard does for the others, except that itemTappable is neither read nor
  // changed, so no unlock has to be scheduled.
  game.createParticleDefault(touch.location);
  if (!tapBox(game.goblinTapSprite).contains(touch.location)) return false;
  Lib::playSoundOne("sounds/gift.mp3");
  game.createParticle("particle_goblin2", game.goblinTapSprite->position());
  game.itemGuideShown = true;
  if (game.guideSkeleton) game.guideSkeleton->setVisible(false);
  game.itemIdleTime = 0;
  game.stageDone = true;
  return true;
}

// All three targets share the one lock in guard, so a tap on one shuts out the others until its
// click ends. The sprite's name is the animation to play.
bool tapScarecrow(NumberTracing& game, Sprite* target, Touch& touch) {
  if (!guard(game, target, touch.location)) return false;
  game.stageDone = true;
  Lib::playSoundOne("sounds/SCRARECROW.mp3");
  tappableAfter(game, clickThenIdle(game, target->name(), "idle"));
  return true;
}

}  // namespace

void setUpCounted(NumberTracing& game, const PictureRow& row, int& count) {
  startMusic(row.music);
  game.itemSkeleton->setAnimation(0, row.firstAnimation, true);
  const bool squirrel = row.countedTaps == 6;
  // The counter is captured by reference and must live as long as the listener, which is why setUp
  // passes a member of the game.
  listen(game.itemSkeleton.get(), [&game, &count, squirrel](Touch& touch) {
    return squirrel ? tapSquirrel(game, count, touch) : tapApple(game, count, touch);
  });
}

void setUpBoat(NumberTracing& game, const PictureRow& row) {
  startMusic(row.music);
  shuffled(game.boatColors);
  // The colours must be shuffled before this line reads one; otherwise the first idle could show a
  // different colour from the click of the first tap.
  game.itemSkeleton->setAnimation(0, named(row.firstAnimation, game.boatColors[size_t(game.boatColorIndex)]), true);
  listen(game.itemSkeleton.get(), [&game](Touch& touch) { return tapBoat(game, touch); });
}

void setUpMushroom(NumberTracing& game, const PictureRow& row) {
  startMusic(row.music);
  shuffled(game.mushroomColors);
  game.mushroomCycle = {"d"};
  // Only the colours after "d" are shuffled, so "d" keeps the front place. The cycle is rebuilt
  // from that single entry each time, so a repeated set-up does not make it grow.
  game.mushroomCycle.insert(game.mushroomCycle.end(), game.mushroomColors.begin(), game.mushroomColors.end());
  game.itemSkeleton->setAnimation(0, named(row.firstAnimation, game.mushroomCycle[size_t(game.mushroomColorIndex)]),
                                  true);
  listen(game.itemSkeleton.get(), [&game](Touch& touch) { return tapMushroom(game, touch); });
}

// The bear opens with a click of its own and cannot be tapped until it has played.
void setUpBearball(NumberTracing& game, const PictureRow& row) {
  startMusic(row.music);
  shuffled(game.bearballColors);
  game.bearballCycle = {"c"};
  game.bearballCycle.insert(game.bearballCycle.end(), game.bearballColors.begin(), game.bearballColors.end());
  // The lock is closed before the opening click and opened by the same timer a tap uses. The
  // listener can be added straight away, as guard refuses taps until then.
  game.itemTappable = false;
  tappableAfter(game, bearballClick(game));
  listen(game.itemSkeleton.get(), [&game](Touch& touch) { return tapBearball(game, touch); });
}

void setUpBearcandy(NumberTracing& game, const PictureRow& row) {
  startMusic(row.music);
  game.itemSkeleton->setAnimation(0, row.firstAnimation, true);
  listen(game.itemSkeleton.get(), [&game](Touch& touch) { return tapBearcandy(game, touch); });
}

void setUpGoblin(NumberTracing& game, const PictureRow& row) {
  startMusic(row.music);
  game.itemSkeleton->setAnimation(0, row.firstAnimation, true);
  // Must come before the two calls below, which need the sprite's position and the sprite itself.
  game.goblinTapSprite = addTarget(game, kGoblinTarget);
  lastingSystem(game, "particle_goblin1", game.goblinTapSprite->position());
  listen(game.goblinTapSprite, [&game](Touch& touch) { return tapGoblin(game, touch); });
}

void setUpScarecrow(NumberTracing& game, const PictureRow& row) {
  game.itemSkeleton->setAnimation(0, row.firstAnimation, true);
  for (int k = 0; k < 3; ++k) {
    Sprite* target = addTarget(game, kScarecrowTargets[k]);
    // The name doubles as the animation that tapScarecrow plays, so the order of kScarecrowTargets
    // decides which area answers with "click0", "click1" or "click2".
    target->setName(fmt::format("click{}", k));
    game.scrarecrowSprites.push_back(target);
    game.touchForSpriteScrarecrowTouch();
  }
}

// Each target's listener starts the music again from the top; within the one set-up that is heard as one start.
void listenToScarecrowTarget(NumberTracing& game) {
  startMusic("bg_music_1");
  // The pointer is copied into the listener, so each one keeps its own target although the end of
  // the list moves on with the next call.
  Sprite* target = game.scrarecrowSprites.back().get();
  listen(target, [&game, target](Touch& touch) { return tapScarecrow(game, target, touch); });
}

// A tap beside the heart ends the stage too, with the heart's burst and nothing else.
void setUpHeartBackground(NumberTracing& game) {
  if (!game.whiteBackground) return;
  Sprite* background = game.whiteBackground.get();
  listen(background, [&game, background](Touch& touch) {
    // Respects the lock without closing it: taps are refused while the heart's click plays, yet
    // one accepted here needs no unlock afterwards.
    if (!game.itemTappable || !background->boundingBox().contains(touch.location)) return false;
    game.itemGuideShown = true;
    game.stageDone = true;
    game.itemIdleTime = 0;
    game.createParticle("particle_heartkiss", game.itemSkeleton->position() + Vec2{0, 250 * Lib::scale_of_sprite});
    return true;
  });
}

}  // namespace picture
