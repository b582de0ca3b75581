// The plays the kills interrupt: a picture to its sticker, the three plays of a digit, the sound switch, and the
// farm's eggs and meals. Each goes by touch alone, from the launch, as a child would.
#include "lost/Rounds.h"

#include <fmt/core.h>

#include <algorithm>

#include "app/SceneManager.h"
#include "app/SceneType.h"
#include "common/GameTables.h"
#include "core/Files.h"
#include "digits/AutoActionNumberScene.h"
#include "digits/DigitTheme.h"
#include "digits/DrawNumberScene.h"
#include "digits/MenuChooseNumberScene.h"
#include "digits/NumberPlayScene.h"
#include "digits/TouchActionNumberScene.h"
#include "farm/Chicken.h"
#include "farm/ChickenScene.h"
#include "farm/FarmStore.h"
#include "pictures/MenuNumberGame.h"
#include "pictures/NumberTracing.h"
#include "pictures/PictureTable.h"
#include "pictures/PopupDoneStageNumberTracing.h"
#include "pictures/StickerBook.h"
#include "playtest/Finale.h"
#include "scene/Director.h"
#include "skeletonnode/SkeletonNode.h"

namespace lost {

namespace {

// Looks for a node of type T as the running scene itself or as a direct child of it, and no
// deeper. The pointer is borrowed from the scene tree, so it must not be kept past a scene change;
// null means no such node is up, which the callers use as the condition of their waits.
template <class T>
T* running() {
  auto* scene = engine::Director::instance().runningScene();
  if (auto* whole = dynamic_cast<T*>(scene)) return whole;
  for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
    if (auto* found = dynamic_cast<T*>(child.get())) return found;
  return nullptr;
}

// A visible node made from this file, from the driver's node list.
std::optional<engine::Vec2> shown(Recorder& r, const std::string& source) {
  // The first match in list order wins, so a picture used twice on screen gives the earlier node.
  // The box holds two opposite corners and the answer is its middle: a box of 10, 20, 30, 60 gives
  // the point 20, 40.
  for (const auto& node : r.game().nodes())
    if (node["source"] == source && node["visible"] == true) {
      const auto& box = node["box"];
      return engine::Vec2{(box[0].get<float>() + box[2].get<float>()) / 2,
                          (box[1].get<float>() + box[3].get<float>()) / 2};
    }
  return std::nullopt;
}

// The half second after the scene name appears lets the title screen run on before its nodes are
// searched for a button.
bool toHome(Recorder& r) {
  return r.waitUntil([&] { return r.game().scene() == "HomeScene"; }, "the title screen", 30) && r.wait(0.5);
}

// From the launch to the activity menu, then the menu's button made from `image`.
bool openActivity(Recorder& r, const std::string& image) {
  if (!toHome(r)) return false;
  auto play = shown(r, "play_button.png");
  if (!play) return r.problem("the title screen shows no play button");
  if (!r.tap(*play) || !r.waitUntil([&] { return r.game().scene() == "SelectModeScene"; }, "the activity menu"))
    return false;
  if (!r.wait(0.6)) return false;
  auto button = shown(r, image);
  if (!button) return r.problem("the activity menu shows no " + image);
  // The tap is the last step here. Waiting for the chosen activity to appear is left to the
  // caller, which knows the scene type to expect.
  return r.tap(*button);
}

// --- A picture, to its sticker ---

bool joinTheDots(Recorder& r, NumberTracing* play) {
  // Without this check front() below would be called on an empty vector, which is undefined.
  if (play->pathDots.empty()) return r.problem(play->item + " has no dots");
  engine::Vec2 at = play->hitWorldPosition(play->pathDots.front().get());
  if (!r.down(at)) return false;
  // The whole line is one touch: down on the first dot, dragged from dot to dot in stored order,
  // and lifted on the last. The starting point moves along with `at`, so the finger does not jump
  // between two drags.
  for (size_t j = 1; j < play->pathDots.size(); ++j) {
    const engine::Vec2 to = play->hitWorldPosition(play->pathDots[j].get());
    if (!r.drag(at, to)) return false;
    at = to;
  }
  return r.up(at) && r.waitUntil([&] { return play->dashDone; }, "the end of the dots");
}

bool paintEveryNumber(Recorder& r, NumberTracing* play) {
  // Input is awaited again before each tap, because a tap may leave the picture busy for a while.
  // The index is zero-based and the message adds one, so a failure on the first number reads
  // "number 1".
  for (size_t i = 0; i < play->paintNumbers.size(); ++i) {
    if (!r.waitUntil([&] { return play->inputEnabled; }, fmt::format("number {} taking taps", i + 1))) return false;
    if (!r.tap(play->paintNumbers[i]->position())) return false;
  }
  return r.waitUntil([&] { return play->paintDone; }, "the end of the painting");
}

bool playTheLivingPicture(Recorder& r, NumberTracing* play) {
  const PictureRow* row = pictureRow(play->item);
  // The stage may end while this waits for the picture to take taps. That counts as success and no
  // tap is sent, so a caller may ask for one tap more than the picture needs.
  auto tapPicture = [&] {
    return r.waitUntil([&] { return play->itemTappable || play->stageDone; }, "the picture taking taps") &&
           (play->stageDone || r.tap(play->itemSkeleton.get()));
  };
  switch (row->rule) {
    // No tap is sent for this rule; the play goes straight to waiting for the stage to end by
    // itself.
    case TapRule::Refused:
      break;
    case TapRule::Goblin:
      // Two taps on the same sprite, sent one after the other with no wait between them.
      if (!r.tap(play->goblinTapSprite) || !r.tap(play->goblinTapSprite)) return false;
      break;
    case TapRule::Scarecrow:
      for (auto& sprite : play->scrarecrowSprites)
        if (!r.waitUntil([&] { return play->itemTappable; }, "the scarecrow taking taps") || !r.tap(sprite.get()))
          return false;
      break;
    case TapRule::Counted:
      // With countedTaps at 3 this taps up to three times, and stops sooner if the stage ends
      // first.
      for (int n = 1; n <= row->countedTaps && !play->stageDone; ++n)
        if (!tapPicture()) return false;
      break;
    default:
      if (!tapPicture()) return false;
  }
  return r.waitUntil([&] { return play->stageDone; }, "the end of the stage", 30);
}

// The menu shows each picture's stickers as the store holds them.
bool stickersShown(Recorder& r, MenuNumberGame* menu, int picture) {
  const std::string& item = itemNames[size_t(picture)];
  // The count is read from the store at each call, so the check after a play sees the new sticker.
  // With 2 owned, slots 0 and 1 must have a child and the later ones must be empty; the comparison
  // below is true exactly when a slot breaks that.
  const int owned = StickerBook::count(item);
  for (int k = 0; k < StickerBook::kSlots; ++k)
    if (menu->stickerSlot(picture, k)->children().empty() == (k < owned))
      return r.problem(fmt::format("the menu shows slot {} of {} {} while the store holds {} stickers", k, item,
                                   k < owned ? "empty" : "filled", owned));
  return true;
}

bool playPicture(Recorder& r, int picture) {
  if (!openActivity(r, "menuBg3.png")) return false;
  // The menu is looked up afresh at each use, because the play leaves it for the picture and comes
  // back to it at the end. A stored pointer would not outlive that trip.
  auto menu = [] { return running<MenuNumberGame>(); };
  if (!r.waitUntil([&] { return menu() != nullptr; }, "the picture menu") || !r.wait(0.6)) return false;
  if (!stickersShown(r, menu(), picture)) return false;
  // Pages count from zero, so the target is a whole division: with four pictures to a page,
  // picture 9 would be on page 2, two taps on the next button away.
  while (menu()->getCurrentPage() < picture / MenuNumberGame::kPerPage) {
    // The page number is taken before the tap, so that the wait can tell the turned page from the
    // one it left.
    const int page = menu()->getCurrentPage();
    if (!r.tap(menu()->nextButton()) ||
        !r.waitUntil([&] { return menu() && menu()->getCurrentPage() == page + 1; }, "the next page") || !r.wait(0.6))
      return false;
  }
  if (!r.tap(menu()->pictureButton(picture))) return false;
  const std::string item = itemNames[size_t(picture)];
  auto tracing = [] { return running<NumberTracing>(); };
  // The item name is compared as well as the scene type, so a tap that opened a different picture
  // ends in a failed wait instead of a play of the wrong one.
  if (!r.waitUntil([&] { return tracing() && tracing()->itemName() == item; }, "the picture " + item) || !r.wait(1))
    return false;
  // This pointer serves for the dots, the painting, the reward and the popup. After the popup's
  // menu button has been tapped it is not used again, since the scene is then on its way out.
  NumberTracing* play = tracing();
  if (!joinTheDots(r, play) || !paintEveryNumber(r, play) || !r.wait(0.5) || !playTheLivingPicture(r, play))
    return false;
  // The sticker must have been given before the done button is tapped.
  if (!r.waitUntil([&] { return play->rewardGiven; }, "the sticker") || !r.wait(2)) return false;
  if (!r.tap(play->doneButton.get()) || !r.waitUntil([&] { return play->popup != nullptr; }, "the popup") || !r.wait(2))
    return false;
  if (!r.tap(play->popup->menuButton()) || !r.waitUntil([&] { return menu() != nullptr; }, "the way back", 15) ||
      !r.wait(3))
    return false;
  // The same check as at the start, now against the store as this play has left it: a sticker
  // saved but not drawn, or drawn but not saved, is reported here.
  return stickersShown(r, menu(), picture);
}

// --- The three plays of a digit ---

// The buttons of plays 2 and 3 open exactly when the store says an earlier play is done.
bool unlocksShown(Recorder& r, NumberPlayScene* play) {
  const int n = play->digit();
  const bool done1 = NumberPlayScene::isPlayDone(n, 1), done2 = NumberPlayScene::isPlayDone(n, 2),
             done3 = NumberPlayScene::isPlayDone(n, 3);
  // The play on screen counts as open whatever the store says. With just play 1 done and play 1
  // showing, 2 must be open and 3 locked; with play 3 alone in the store, 3 is open and 2 stays
  // locked.
  const bool open2 = done1 || done2 || play->playNumber() >= 2, open3 = done2 || done3 || play->playNumber() == 3;
  if (play->isModeButtonLocked(2) == open2 || play->isModeButtonLocked(3) == open3)
    return r.problem(fmt::format("digit {}: plays 2 and 3 show {} and {} while the store holds {}, {}, {}", n,
                                 play->isModeButtonLocked(2) ? "locked" : "open",
                                 play->isModeButtonLocked(3) ? "locked" : "open", done1, done2, done3));
  return true;
}

// Shared by plays 2 and 3, whose scenes both offer strokeCount, tracer, dragDot, dotCount and
// dotPosition. Each stroke is one touch that begins on the drag dot and then follows the stroke's
// dots from the second one on.
template <class Play>
bool traceAll(Recorder& r, Play* play) {
  for (int k = 0; k < play->strokeCount; ++k) {
    if (!r.waitUntil([&] { return play->tracer.isReady; }, fmt::format("stroke {}", k + 1))) return false;
    engine::Vec2 at = play->dragDot->position();
    if (!r.down(at)) return false;
    for (int i = 1; i < play->dotCount(k); ++i) {
      const engine::Vec2 to = play->dotPosition(k, i);
      if (!r.drag(at, to)) return false;
      at = to;
    }
    if (!r.up(at)) return false;
    // Read straight after the lift, with no wait, so the stroke has to be marked done by the time
    // the touch ends. Stopping here names the stroke, where going on would end in a less telling
    // timeout.
    if (!play->tracer.strokeDone[size_t(k)]) return r.problem(fmt::format("stroke {} was not completed", k + 1));
  }
  return true;
}

// Play 1 asks for one tap per stroke, on the start marker. Its scene must already be running, as
// playDigit makes sure before calling.
bool playOne(Recorder& r) {
  auto* play = running<AutoActionNumberScene>();
  for (int k = 0; k < play->strokeCount; ++k) {
    // A marker's pointer can still be null when the scene is ready, so both are awaited before it
    // is dereferenced in the tap.
    if (!r.waitUntil([&] { return play->isReady && play->startMarkers[size_t(k)]; }, "a start marker")) return false;
    if (!r.tap(play->startMarkers[size_t(k)].get())) return false;
  }
  return r.waitUntil([&] { return play->isFinished; }, "the end of play 1", 30) &&
         r.wait(playtest::finaleSeconds(play->digit(), play->themeName));
}

// The end is judged by the stored progress and not by the screen: `number` is the play whose key
// must be set. The wait for the finale follows, so the next mode button is not tapped in the
// middle of it.
template <class Play>
bool playTraced(Recorder& r, int number, double finale) {
  auto* play = running<Play>();
  if (!traceAll(r, play)) return false;
  return r.waitUntil([&] { return NumberPlayScene::isPlayDone(play->digit(), number); },
                     fmt::format("the progress key of play {}", number)) &&
         r.wait(finale);
}

// Which play to go to from play 1; the pick asks for one, and a locked one falls back to the first.
bool playDigit(Recorder& r, int pick) {
  // The 30 picks cover ten digits with three plays each: pick 17 is digit 5, and 17 % 3 + 1 asks
  // for play 3.
  const int n = pick / 3, wanted = pick % 3 + 1;
  if (!openActivity(r, "menuBg1.png")) return false;
  auto chooser = [] { return running<MenuChooseNumberScene>(); };
  if (!r.waitUntil([&] { return chooser() != nullptr; }, "the digit menu") || !r.wait(0.6)) return false;
  if (!r.tap(chooser()->digitButton(n))) return false;
  if (!r.waitUntil([] { return running<AutoActionNumberScene>() != nullptr; }, "play 1")) return false;
  auto* first = running<AutoActionNumberScene>();
  if (!unlocksShown(r, first)) return false;
  // Copied while play 1 is still on screen, because it is needed for the finale of play 2, when
  // that scene has been left.
  const std::string theme = first->themeName;
  // The start decides how much is played: 1 goes through all three plays, 2 through the last two,
  // and 3 through just the last.
  int start = wanted > 1 && !first->isModeButtonLocked(wanted) ? wanted : 1;
  // Moves from the play on screen to another by its mode button. The button is awaited first,
  // since it may open only after the play before it is stored; the new scene's buttons are then
  // checked against the store too.
  auto goTo = [&](int play, auto ready) {
    auto* from = running<NumberPlayScene>();
    return r.waitUntil([&] { return !from->isModeButtonLocked(play); }, fmt::format("play {} opening", play)) &&
           r.tap(from->modeButton(play)) && r.waitUntil(ready, fmt::format("play {}", play)) && r.wait(0.5) &&
           unlocksShown(r, running<NumberPlayScene>());
  };
  if (start == 1 && !playOne(r)) return false;
  if (start <= 2) {
    if (!goTo(2, [] { return running<TouchActionNumberScene>() != nullptr; })) return false;
    if (!playTraced<TouchActionNumberScene>(r, 2, playtest::finaleSeconds(n, theme))) return false;
  }
  if (!goTo(3, [] { return running<DrawNumberScene>() != nullptr; })) return false;
  return playTraced<DrawNumberScene>(r, 3, 2);
}

// --- The sound switch of the title screen ---

bool flipSound(Recorder& r, int) {
  if (!toHome(r)) return false;
  auto setting = shown(r, "bt_setting.png");
  if (!setting || !r.tap(*setting) || !r.wait(1)) return r.problem("the settings strip does not open");
  // The switch wears one of two pictures depending on its present state, so both are tried. The
  // play flips whichever state it finds and needs no knowledge of the setting.
  auto sound = shown(r, "bt_volume.png");
  if (!sound) sound = shown(r, "bt_mute.png");
  if (!sound) return r.problem("the settings strip shows no sound switch");
  return r.tap(*sound) && r.wait(1) && r.tap(*setting) && r.wait(1);
}

// --- The farm ---

engine::Vec2 middle(const engine::Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

// The yard shows each chicken at the level its row in the farm's file holds, and no other chickens.
bool farmShown(Recorder& r, ChickenScene* farm) {
  // Reads the files on disk and not the game's own store object, so the yard is compared with what
  // a restart would find.
  const Settings saved = readSettings(engine::Files::instance().writablePath()).settings;
  size_t rows = 0;
  for (const auto& [key, row] : saved)
    if (key.rfind("data.sql/chicken/", 0) == 0) ++rows;
  for (const auto& chicken : farm->chickens) {
    auto row = saved.find(fmt::format("data.sql/chicken/{}", chicken->id()));
    if (row == saved.end() || row->second.value("level", -1) != chicken->level)
      return r.problem(fmt::format("the yard shows chicken {} at level {}, the farm's file {}", chicken->id(),
                                   chicken->level, row == saved.end() ? "not at all" : row->second.dump()));
  }
  // The loop above proves that each chicken in the yard has its row. The equal count adds the
  // other direction: three rows for two chickens on screen is caught here.
  if (rows != farm->chickens.size())
    return r.problem(fmt::format("the yard shows {} chickens, the farm's file {}", farm->chickens.size(), rows));
  return true;
}

// One meal: each bug dragged onto the chosen chicken.
bool feedMeal(Recorder& r, ChickenScene* farm, Chicken* chicken) {
  // Kept from before the meal because it serves twice: it is the number of bugs to expect, four
  // for a chicken of level 4, and a change in it is the sign that the meal is finished.
  const int level = chicken->level;
  auto ready = [&] {
    if (int(farm->bugTargets.size()) != level || !farm->bugTouchOn) return false;
    for (auto& target : farm->bugTargets)
      if (!target->isVisible()) return false;
    return true;
  };
  // Polled by hand in steps of 0.1, up to 20, instead of through waitUntil, so that a meal that
  // does not come can be reported with its bug counts and touch state.
  for (double waited = 0; !ready() && waited < 20; waited += 0.1)
    if (!r.wait(0.1)) return false;
  if (!ready()) {
    int shown = 0;
    for (auto& target : farm->bugTargets) shown += target->isVisible();
    return r.problem(fmt::format("the meal at level {} did not come: chicken {} ({} chosen), {} bugs, {} shown, {}",
                                 level, chicken->id(), farm->chosenId, farm->bugTargets.size(), shown,
                                 farm->bugTouchOn ? "taking touches" : "not taking touches"));
  }
  // Each bug still on the ground is carried to where the chicken stands now, until she has eaten them all.
  for (int tries = 0; chicken->level == level && tries < 3 * level; ++tries) {
    auto bug = std::find_if(farm->bugTargets.begin(), farm->bugTargets.end(), [](auto& b) { return b->isVisible(); });
    if (bug == farm->bugTargets.end()) break;
    const engine::Vec2 from = middle((*bug)->boundingBox()), to = middle(chicken->box());
    if (!r.down(from)) return false;
    // Ten equal moves carry the bug along a straight line, the tenth ending on the target, so the
    // game sees a drag and not a jump.
    for (int step = 1; step <= 10; ++step)
      if (!r.move(from + (to - from) * (float(step) / 10))) return false;
    if (!r.up(to) || !r.wait(0.7)) return false;
  }
  if (chicken->level == level) return r.problem(fmt::format("chicken {} did not finish her meal", chicken->id()));
  return true;
}

// The eggs not yet opened are opened, then the youngest chicken below the top level gets one to three meals.
bool playFarm(Recorder& r, int pick) {
  if (!openActivity(r, "menuBg2.png")) return false;
  auto farm = [] { return running<ChickenScene>(); };
  if (!r.waitUntil([&] { return farm() && !engine::Director::instance().inTransition(); }, "the farm") ||
      !r.wait(0.5) || !farmShown(r, farm()))
    return false;
  ChickenScene* yard = farm();
  for (size_t i = 0; i < yard->chickens.size(); ++i) {
    // Level 0 marks an egg not yet opened; hatched chickens are passed over.
    if (yard->chickens[i]->level > 0) continue;
    if (!r.waitUntil([&] { return yard->touchOnChicken; }, "the yard taking taps") ||
        !r.tap(middle(yard->chickens[i]->box())))
      return false;
  }
  Chicken* youngest = nullptr;
  // The strict comparison keeps the first of equals: levels 3, 2, 2 choose the second chicken. If
  // none is hatched and below the top level, the pointer stays null and the play ends after the
  // eggs.
  for (auto& chicken : yard->chickens)
    if (chicken->level > 0 && chicken->level < FarmStore::kTopLevel && (!youngest || chicken->level < youngest->level))
      youngest = chicken.get();
  if (youngest) {
    if (!r.waitUntil([&] { return yard->touchOnChicken; }, "the yard taking taps") || !r.wait(1) ||
        !r.tap(middle(youngest->box())))
      return false;
    // Picks 0, 1 and 2 give one, two and three meals, fewer if she reaches the top level on the
    // way. She is tapped once, before the first meal, and stays the chosen one for the rest.
    for (int meal = 0; meal <= pick % 3 && youngest->level < FarmStore::kTopLevel; ++meal)
      if (!feedMeal(r, yard, youngest)) return false;
  }
  return r.wait(2) && farmShown(r, yard);
}

bool always() { return true; }
// Asks the game's scene registry, so main.cpp starts the game before it calls this.
bool farmOnTheMenu() { return SceneManager::getInstance()->hasFactory(CHICKEN_SCENE); }

}  // namespace

const std::vector<Round>& rounds() {
  // Built at the first call, so itemNames is read then. The second field bounds `pick`: one per
  // picture, ten digits times three plays, a single way to flip the sound, and one to three meals.
  // A play that decodes its pick differently needs a new number here.
  static const std::vector<Round> table{
      {"sticker", int(itemNames.size()), &playPicture, &always},
      {"digit", 30, &playDigit, &always},
      {"sound", 1, &flipSound, &always},
      {"farm", 3, &playFarm, &farmOnTheMenu},
  };
  return table;
}

// The name must match exactly. The pointer goes into the static table, so it stays valid for the
// rest of the run; null means no such play.
const Round* findRound(const std::string& name) {
  for (const auto& round : rounds())
    if (round.name == name) return &round;
  return nullptr;
}

}  // namespace lost
