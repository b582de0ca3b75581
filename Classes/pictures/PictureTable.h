#pragma once

#include <string>
#include <vector>

// How each of the thirty pictures behaves once painted: its music, its first animation, the rule its taps follow
// and what a tap plays. One row per picture, in the order of itemNames.
enum class TapRule {
  Common,       // tap sound, click then idle, a burst; tappable again when the click ends
  NoAnimation,  // tap sound and burst only; tappable again after a fixed wait
  Counted,      // taps step through numbered clicks; the last one ends the stage (APPLE, PEAR, SQUIRREL)
  BoatCycle,    // two clicks in the current colour, idle in the next one
  MushroomCycle,
  BearballCycle,
  TwoClicks,  // BEARCANDY: "click1", then "click", with a random candy burst
  Goblin,     // a tap target beside the picture, never locked
  Scarecrow,  // three tap targets on the picture
  Refused,    // YACHT: taps only show the default burst; the stage ends at once
};

enum class Burst {
  None,
  AtCentre,        // the named burst at the centre of the window
  AboveSkeleton,   // the named burst 250 points above the skeleton (HEART)
  Congratulation,  // the congratulation sound and two mirrored systems
  Galaxy,          // "particle_galaxy" with one of six textures (STAR)
  SunOrSmile,      // "particle_sunshine" or "particle_smile", even odds (SMILEFLOWER)
};

struct PictureRow {
  std::string name;
  std::string music;  // empty: what plays goes on
  std::string firstAnimation;
  TapRule rule = TapRule::Common;
  std::string tapSound;  // empty: none of its own
  std::string click = "click", idle = "idle";
  float fixedWait = 0;  // NoAnimation: seconds until the next tap
  Burst burst = Burst::None;
  std::string burstName;
  std::string periodicSound;        // every 7 s from the set-up
  int countedTaps = 0;              // Counted: the tap that ends the stage
  bool backgroundTap = false;       // HEART: a tap beside the heart ends the stage too
  bool ownSoundChannel = false;     // DINOSAUR: a new roar cuts the last one short
  bool lastingButterflies = false;  // BUTTERFLY: a particle system for the whole phase
};

const std::vector<PictureRow>& pictureTable();
// The row of a picture name, or nothing for a name that is not one of the thirty.
const PictureRow* pictureRow(const std::string& name);
