/*
 * Holds the fixed data that decides how each picture behaves, built on the first request and
 * looked up by name. Small builders start from a plain row and layer changes on it, so an entry
 * states little more than what sets it apart. The finished list is kept in a constant static
 * vector, which is why lookups can hand out pointers into it that listeners may go on using.
 */
#include "pictures/PictureTable.h"

namespace {

// Fields not set here keep the defaults of PictureRow: the Common rule, the animations "click" and
// "idle", and no periodic sound.
PictureRow common(std::string name, std::string music, std::string sound, Burst burst = Burst::None,
                  std::string burstName = "") {
  PictureRow row;
  row.name = std::move(name);
  row.music = std::move(music);
  row.firstAnimation = "idle";
  row.tapSound = std::move(sound);
  row.burst = burst;
  row.burstName = std::move(burstName);
  return row;
}

// The wait is the whole lock time of such a picture, so a wait of 0 would leave no pause between
// taps.
PictureRow still(std::string name, std::string music, std::string animation, std::string sound, float wait, Burst burst,
                 std::string burstName = "") {
  PictureRow row = common(std::move(name), std::move(music), std::move(sound), burst, std::move(burstName));
  row.rule = TapRule::NoAnimation;
  row.firstAnimation = std::move(animation);
  row.fixedWait = wait;
  return row;
}

// The animation may hold a %s, which the set-up of a colour cycle fills in with the current
// colour.
PictureRow special(std::string name, std::string music, std::string animation, TapRule rule, std::string sound) {
  PictureRow row = common(std::move(name), std::move(music), std::move(sound));
  row.rule = rule;
  row.firstAnimation = std::move(animation);
  return row;
}

// The number of taps also selects the handler in setUpCounted: 6 means the squirrel's, any other
// number the one shared by APPLE and PEAR.
PictureRow counted(std::string name, std::string music, std::string sound, int taps) {
  PictureRow row = special(std::move(name), std::move(music), "idle", TapRule::Counted, std::move(sound));
  row.countedTaps = taps;
  return row;
}

// Takes the row by value, so the change works on a copy that is then returned; this lets a builder
// call be adjusted inside the list.
template <class Change>
PictureRow with(PictureRow row, Change change) {
  change(row);
  return row;
}

std::vector<PictureRow> build() {
  const std::string m1 = "bg_music_1", m2 = "bg_music_2";
  return {
      counted("APPLE", m1, "sounds/eat_apple.mp3", 5),
      special("BOAT", "bg_music_for_boat", "idle_%s", TapRule::BoatCycle, "sounds/boat_up.mp3"),
      still("BANANA", "bg_music_for_banana", "dancing", "", 1, Burst::Congratulation),
      common("FLOWER", m2, "sounds/FLOWER.mp3", Burst::AtCentre, "particle_flower"),
      with(common("HEART", "bg_music_for_heart", "sounds/HEART.mp3", Burst::AboveSkeleton, "particle_heartkiss"),
           [](PictureRow& r) { r.backgroundTap = true; }),
      counted("PEAR", m1, "sounds/eat_apple.mp3", 5),
      special("MUSHROOM", m1, "idle_%s", TapRule::MushroomCycle, "sounds/gift.mp3"),
      with(common("SNOWMAN", "bg_music_4", "sounds/BEARBALL.mp3", Burst::AtCentre, "particle_snow"),
           [](PictureRow& r) { r.firstAnimation = r.idle = "walk"; }),
      still("BELL", "bg_music_for_bell", "click", "sounds/BELL.mp3", 0.5f, Burst::AtCentre, "particle_star"),
      common("STAR", "bg_music_3", "sounds/STAR.mp3", Burst::Galaxy),
      with(common("BUTTERFLY", "", "sounds/BUTTERFLY.mp3"), [](PictureRow& r) { r.lastingButterflies = true; }),
      with(special("YACHT", "bg_music_for_yacht", "yacht", TapRule::Refused, ""),
           [](PictureRow& r) { r.periodicSound = "sounds/YACHT.mp3"; }),
      with(common("DINOSAUR", "", "sounds/DINOSAUR.mp3"), [](PictureRow& r) { r.ownSoundChannel = true; }),
      with(common("CAT", "", "sounds/CAT.mp3"),
           [](PictureRow& r) {
             // The common rule then plays "click2" and falls back to the default "idle".
             r.click = "click2";
             r.periodicSound = "sounds/sound_cat.mp3";
           }),
      common("CHICKEN", "bg_music_for_chicken", "sounds/CHICKEN.mp3"),
      special("BEARBALL", m1, "click_%s", TapRule::BearballCycle, "sounds/BEARBALL.mp3"),
      special("GOBLIN", m1, "goblin", TapRule::Goblin, "sounds/gift.mp3"),
      with(common("WHALE", "bg_music_for_whale", "sounds/click_whale.mp3"),
           [](PictureRow& r) { r.periodicSound = "sounds/WHALE.mp3"; }),
      common("HIPPO", m1, "sounds/HIPPO.mp3", Burst::Congratulation),
      special("BEARCANDY", m1, "idle", TapRule::TwoClicks, "sounds/BEARCANDY.mp3"),
      common("LION", "", "sounds/LION.mp3"),
      common("SWAN", "bg_music_for_swan", "sounds/SWAN.mp3", Burst::AtCentre, "particle_swan"),
      common("RACCOON", "", "sounds/RACCOON.mp3"),
      common("PENGUIN", m1, "sounds/PENGUIN.mp3"),
      counted("SQUIRREL", "", "sounds/SQUIRREL.mp3", 6),
      common("KANGAROO", m1, "sounds/KANGAROO.mp3"),
      special("SCRARECROW", m1, "idle", TapRule::Scarecrow, "sounds/SCRARECROW.mp3"),
      common("HAPPYFLOWER", m2, "sounds/HAPPYFLOWER.mp3"),
      still("SMILEFLOWER", m2, "smile", "sounds/FLOWER.mp3", 1, Burst::SunOrSmile),
      common("HORSE", "bg_music_for_horse", "sounds/HORSE.mp3", Burst::Congratulation),
  };
}

}  // namespace

const std::vector<PictureRow>& pictureTable() {
  // A local static is initialised once, on the first call, so the row addresses stay the same from
  // then on.
  static const std::vector<PictureRow> table = build();
  return table;
}

// The match is exact and case-sensitive. Callers must test for null, as setUp does.
const PictureRow* pictureRow(const std::string& name) {
  for (const auto& row : pictureTable())
    if (row.name == name) return &row;
  return nullptr;
}
