// Each of the thirty pictures played by touch alone in the whole game with its baked art: opened from the picture
// menu, every dot joined, every number painted (the painted pixels checked region by region against the line
// art), the living picture tapped by its own rule until the stage ends, and the sticker carried back to the menu.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "app/SceneManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "pictures/MenuNumberGame.h"
#include "pictures/NumberTracing.h"
#include "pictures/PictureTable.h"
#include "pictures/PopupDoneStageNumberTracing.h"
#include "pictures/StickerBook.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"
#include "skeletonnode/SkeletonNode.h"

using playtest::Playtest;
using testing::Contains;

namespace {

// The index has a type of its own so that gtest finds the PrintTo below by argument lookup and
// prints the picture's name in failures, not a bare number.
struct Picture {
  int index;
};

void PrintTo(const Picture& p, std::ostream* os) { *os << itemNames[size_t(p.index)]; }

// Taps aim at the middle of the world box rather than at the node's position, which depends on its
// anchor.
engine::Vec2 centre(const engine::Node* node) {
  engine::Rect box = node->worldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// Every animation a picture's row makes the game ask its skeleton for.
std::vector<std::string> animationsOf(const PictureRow& row) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) { names.push_back(name); };
  // A colour cycle's first animation is a pattern; the cycle's own names cover it.
  if (row.firstAnimation.find('%') == std::string::npos) add(row.firstAnimation);
  // Joins every pattern with every code, the code last: "click1_" and "b" give "click1_b", so
  // eight codes and three patterns add 24 names.
  auto colours = [&](std::vector<std::string> codes, std::vector<std::string> patterns) {
    for (auto& code : codes)
      for (auto& pattern : patterns) add(pattern + code);
  };
  switch (row.rule) {
    case TapRule::Common:
      add(row.click), add(row.idle);
      break;
    case TapRule::NoAnimation:
    case TapRule::Goblin:
    case TapRule::Refused:
      break;
    // The last tap has no numbered idle after it, so the second loop stops one short: three taps
    // need click1 to click3, but only idle1 and idle2.
    case TapRule::Counted:
      add("idle");
      for (int n = 1; n <= row.countedTaps; ++n) add("click" + std::to_string(n));
      for (int n = 1; n < row.countedTaps; ++n) add("idle" + std::to_string(n));
      break;
    case TapRule::BoatCycle:
      colours({"c", "b", "g", "o", "p", "r", "v", "y"}, {"idle_", "click1_", "click2_"});
      break;
    case TapRule::MushroomCycle:
      colours({"d", "b1", "b2", "g", "o", "p", "v", "y"}, {"idle_", "click_"});
      break;
    case TapRule::BearballCycle:
      colours({"c", "b", "g", "p", "r", "v", "y"}, {"idle_", "click_"});
      break;
    case TapRule::TwoClicks:
      add("click1"), add("click"), add("idle");
      break;
    case TapRule::Scarecrow:
      add("click0"), add("click1"), add("click2"), add("idle");
      break;
  }
  return names;
}

// Plays one picture in a Playtest of its own. The helpers use ASSERT, which returns only from the
// helper itself, so the test checks the resulting state again (dashDone, paintDone, stageDone)
// before it builds on it.
struct Playthrough : testing::TestWithParam<Picture> {
  std::unique_ptr<Playtest> game;
  std::string item;

  void SetUp() override {
    item = itemNames[size_t(GetParam().index)];
    const std::string resources = NUMBER_RESOURCES;
    // The menu shows every picture's line art, so the whole set must be baked.
    std::vector<std::string> files{"images/spine/" + item + ".json", "images/background_item/" + item + ".png"};
    for (const std::string& name : itemNames) files.push_back("images/image_line/" + name + "_LINE.png");
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no game is started
    // without its art.
    for (const std::string& file : files)
      if (!std::filesystem::exists(resources + file)) GTEST_SKIP() << "not baked yet: " << file;
    auto options = Playtest::options();
    options.resources = resources;
    if (const char* size = std::getenv("NUMBER_SIZE")) {
      int w = 0, h = 0;
      // Both numbers must be read for the size to count: "750x1334" is taken, while "750" leaves
      // the default size.
      if (std::sscanf(size, "%dx%d", &w, &h) == 2) options.size = {float(w), float(h)};
    }
    game = std::make_unique<Playtest>(options);
    ASSERT_TRUE(game->ready()) << game->failure();
    ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "HomeScene"; }, 20));
  }

  // With NUMBER_SHOTS naming a folder, the screen is saved there at each moment of the play (NUMBER_SIZE=WxH
  // plays at another screen size), so the pictures can be looked at in the game.
  void shot(const std::string& moment) {
    const char* folder = std::getenv("NUMBER_SHOTS");
    if (!folder) return;
    const engine::Size size = engine::Director::instance().visibleSize();
    game->shot(fmt::format("{}/{}-{}x{}-{}.png", folder, item, int(size.width), int(size.height), moment));
  }

  void tap(engine::Vec2 at) { ASSERT_TRUE(game->tap(at.x, at.y)) << "at " << at.x << ", " << at.y; }
  // Looks only at the direct children of the running scene and gives null when there is no scene
  // or no such child, so it can be polled while scenes change.
  static NumberTracing* tracing() {
    auto* scene = engine::Director::instance().runningScene();
    for (auto& child : scene ? scene->children() : std::vector<engine::Ptr<engine::Node>>{})
      if (auto* found = dynamic_cast<NumberTracing*>(child.get())) return found;
    return nullptr;
  }
  // Null while any other kind of scene runs, which lets the waits use it as the sign that the menu
  // has been reached.
  static MenuNumberGame* menu() { return dynamic_cast<MenuNumberGame*>(engine::Director::instance().runningScene()); }
  // Gathers the events that carry a "missing" entry. The test reads them at its very end, so the
  // list covers the whole play.
  std::vector<std::string> missing() const {
    std::vector<std::string> out;
    for (const auto& event : game->events())
      if (event.contains("missing")) out.push_back(event["missing"].get<std::string>());
    return out;
  }

  // Pages on with the next button until the picture's page shows, then taps its note.
  void openFromMenu(int picture) {
    SceneManager::getInstance()->runSceneWithType(MENU_NUMBER_GAME, 0);
    ASSERT_TRUE(game->waitUntil([&] { return menu() != nullptr; }));
    game->wait(0.6);
    // Paging goes forward only, so the menu has to open at or before the picture's page, which is
    // its index divided by the page size, rounded down.
    while (menu()->getCurrentPage() < picture / MenuNumberGame::kPerPage) {
      // The page is noted before the tap, because the wait compares the live page with this one
      // plus 1.
      const int page = menu()->getCurrentPage();
      tap(centre(menu()->nextButton()));
      ASSERT_TRUE(game->waitUntil([&] { return menu()->getCurrentPage() == page + 1; })) << "page " << page + 1;
      game->wait(0.6);
    }
    tap(centre(menu()->pictureButton(picture)));
    // The item name is compared too, so a tap that opened another picture ends as a failed wait
    // and not as a play of the wrong one.
    ASSERT_TRUE(game->waitUntil([&] { return tracing() != nullptr && tracing()->itemName() == item; }));
    game->wait(1);
  }

  // Presses the first dot and drags through every dot in steps of 8 px, lifting once on the way.
  void joinTheDots(NumberTracing* play) {
    engine::Vec2 at = play->hitWorldPosition(play->pathDots.front().get());
    ASSERT_TRUE(game->down(at.x, at.y));
    for (size_t j = 1; j < play->pathDots.size(); ++j) {
      const engine::Vec2 to = play->hitWorldPosition(play->pathDots[j].get()), from = at;
      // The division rounds down and at least one step is made: 100 px takes 12 moves of about 8.3
      // px, and dots less than 16 px apart take a single move.
      const int steps = std::max(1, int(glm::distance(from, to) / 8));
      for (int k = 1; k <= steps; ++k) {
        // Each point is worked out from the start of the stretch and not from the previous point,
        // so rounding does not add up and the last step ends on the dot.
        at = from + (to - from) * (float(k) / float(steps));
        game->move(at.x, at.y);
      }
      // Checked at every dot, so a failure names the first dot that the drag did not join.
      ASSERT_GE(play->pathIndex, int(j)) << "dot " << j << " was not reached";
      // With ten dots the lift comes at j = 5. The finger goes down again at the same point, and
      // the later dots must still join from there.
      if (j == play->pathDots.size() / 2) {
        shot("1-dots");
        game->up(at.x, at.y);
        game->down(at.x, at.y);
      }
    }
    game->up(at.x, at.y);
  }

  void paintEveryNumber(NumberTracing* play) {
    for (size_t i = 0; i < play->paintNumbers.size(); ++i) {
      // Input is off at times between two numbers, so each tap waits for it. The count after the
      // tap then has to be exactly one higher, which shows that this tap painted one number.
      ASSERT_TRUE(game->waitUntil([&] { return play->inputEnabled; })) << "number " << i + 1;
      tap(play->paintNumbers[i]->position());
      ASSERT_EQ(play->paintedCount, int(i + 1)) << "number " << i + 1 << " did not take the tap";
      if (i == 0) shot("2-lineart");
      // True when one number is left: of five numbers, after the fourth. A picture with a single
      // number gets no such shot.
      if (i + 2 == play->paintNumbers.size()) shot("3-painting");
    }
  }

  // The living picture's own rule, tap by tap, until the stage is done.
  void playTheLivingPicture(NumberTracing* play, const PictureRow& row) {
    auto tappable = [&] { return play->itemTappable; };
    // Waits until the picture takes taps again, as it may refuse them after an earlier one, then
    // taps the middle of the skeleton's box.
    auto tapPicture = [&] {
      ASSERT_TRUE(game->waitUntil(tappable));
      tap(centre(play->itemSkeleton.get()));
    };
    switch (row.rule) {
      case TapRule::Refused:
        EXPECT_TRUE(play->stageDone) << "the yacht ends its stage at once";
        break;
      case TapRule::Goblin:
        // The two taps follow each other with no wait for itemTappable, and both must sound, so
        // gift.mp3 has to be in the log exactly twice.
        tap(centre(play->goblinTapSprite));
        tap(centre(play->goblinTapSprite));
        {
          const auto sounds = game->sounds();
          EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sounds/gift.mp3"), 2) << "the target never locks";
        }
        break;
      case TapRule::Scarecrow:
        // Each sprite is tapped in list order, and the k-th one must start "click" plus k on track
        // 0, counted from 0.
        for (size_t k = 0; k < play->scrarecrowSprites.size(); ++k) {
          ASSERT_TRUE(game->waitUntil(tappable));
          tap(centre(play->scrarecrowSprites[k].get()));
          EXPECT_EQ(play->itemSkeleton->current(0)->animationName(), "click" + std::to_string(k));
        }
        break;
      case TapRule::Counted:
        for (int n = 1; n <= row.countedTaps; ++n) {
          // Checked before every tap, so the stage may end only with the last one: with three
          // counted taps it must still be open after the second.
          EXPECT_FALSE(play->stageDone) << "before tap " << n;
          tapPicture();
        }
        break;
      // The rules without a case of their own end the stage with one tap on the picture. A
      // backgroundTap row must already end it with a tap 20 below the skeleton's box, and the
      // picture is tapped after that as well.
      default:
        if (row.backgroundTap) {
          engine::Rect heart = play->itemSkeleton->worldBoundingBox();
          tap({heart.origin.x + heart.size.width / 2, heart.origin.y - 20});
          EXPECT_TRUE(play->stageDone) << "a tap beside the heart";
        }
        tapPicture();
    }
    EXPECT_TRUE(play->stageDone);
    // A Refused picture is never tapped here, so its tap sound cannot be expected.
    if (!row.tapSound.empty() && row.rule != TapRule::Refused) {
      EXPECT_THAT(game->sounds(), Contains(row.tapSound));
    }
  }
};

// The painted texture against the line art: each region of a seed (found here from the line art alone) is wholly
// its number's colour, and nothing is painted outside the seeded regions.
void expectPaintedRegions(NumberTracing& play) {
  auto painted = play.paintTexture->newImage();
  ASSERT_TRUE(painted);
  const engine::Image& art = *play.lineArt;
  const int w = play.paintWidth, h = play.paintHeight;
  ASSERT_EQ(painted->width(), w);
  ASSERT_EQ(art.width(), w);
  // Points (x, y) of the layout, y up; the art's row of a point is h - y.
  auto open = [&](int x, int y) { return x >= 0 && x < w && y >= 1 && y < h && art.pixel(x, h - y).a < 200; };
  // Holds for each point the index in colours of the seed that reached it, or -1 for none. Points
  // on a line, where the art's alpha is 200 or more, and points outside the open range are never
  // entered and stay -1.
  std::vector<int> owner(size_t(w) * size_t(h + 1), -1);
  std::vector<engine::Color3B> colours;
  for (auto& carrier : play.paintNumbers)
    for (int j = 0; j < carrier->tag(); ++j) {
      // The carrier's tag is its number of seeds: tag 3 on DOT_2 asks for DOT_2_FILL_0,
      // DOT_2_FILL_1 and DOT_2_FILL_2, and each must exist.
      engine::Node* seed = play.paintLayout->childByName(carrier->name() + "_FILL_" + std::to_string(j));
      ASSERT_TRUE(seed) << carrier->name() << " seed " << j;
      // In these two numbers of the LION each seed brings its own colour. Elsewhere all seeds of a
      // number take the carrier's colour.
      const bool ownColour = play.item == "LION" && (carrier->name() == "DOT_4" || carrier->name() == "DOT_5");
      const int sx = int(seed->position().x), sy = int(seed->position().y);
      ASSERT_TRUE(open(sx, sy)) << carrier->name() << " seed " << j << " is on a line";
      const int id = int(colours.size());
      colours.push_back(ownColour ? seed->color() : carrier->color());
      // A reference into owner, so setting it to id further down marks the seed's own point. If an
      // earlier seed has already filled this region, only the two colours are compared and no
      // second fill runs.
      int& first = owner[size_t(sy) * size_t(w) + size_t(sx)];
      if (first >= 0) {
        EXPECT_EQ(colours[size_t(first)], colours.back()) << carrier->name() << " seed " << j << " shares a region";
        continue;
      }
      // The fill spreads to the four straight neighbours only, so it cannot slip through a line
      // whose pixels touch just at their corners.
      std::deque<std::pair<int, int>> queue{{sx, sy}};
      first = id;
      while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (!open(nx, ny)) continue;
          int& o = owner[size_t(ny) * size_t(w) + size_t(nx)];
          if (o >= 0) {
            if (o != id && !(colours[size_t(o)] == colours[size_t(id)]))
              ADD_FAILURE() << "two colours meet at " << nx << ", " << ny;
            continue;
          }
          // The point is marked when it is queued, not when it is taken out, so no point enters
          // the queue twice.
          o = id;
          queue.push_back({nx, ny});
        }
      }
    }
  // Allows 3 steps of difference in each colour channel, so 252 passes for 255, but asks for
  // nearly full alpha.
  auto near = [](engine::Color4B p, engine::Color3B c) {
    return std::abs(p.r - c.r) <= 3 && std::abs(p.g - c.g) <= 3 && std::abs(p.b - c.b) <= 3 && p.a > 250;
  };
  int gaps = 0, leaks = 0;
  for (int y = 1; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The same point lies one row higher in the painted image than in the art: with h = 100 and
      // y = 10 the art is read at row 90 and the paint at row 89.
      const engine::Color4B p = painted->pixel(x, h - 1 - y);
      const int o = owner[size_t(y) * size_t(w) + size_t(x)];
      if (o >= 0 && !near(p, colours[size_t(o)])) ++gaps;
      if (p.a == 0 || o >= 0) continue;
      // A painted pixel off every region must be the one-pixel rim of a painted point beside it.
      bool rim = false;
      // Looks to the right, up, and up and right, so paint is excused only just left of or below a
      // region: (9, 9) passes when (10, 10) is owned.
      for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < w && ny < h && owner[size_t(ny) * size_t(w) + size_t(nx)] >= 0) rim = true;
      }
      leaks += !rim;
    }
  EXPECT_EQ(gaps, 0) << "pixels of a painted region left unpainted";
  EXPECT_EQ(leaks, 0) << "pixels painted outside every region";
}

TEST_P(Playthrough, FromTheMenuToTheSticker) {
  const int index = GetParam().index;
  const PictureRow& row = *pictureRow(item);
  // Read before the play because it is also the index of the slot the new sticker takes: with two
  // stickers owned, the new one lands in slot 2.
  const int stickersBefore = StickerBook::count(item);
  openFromMenu(index);
  NumberTracing* play = tracing();
  ASSERT_TRUE(play);
  ASSERT_TRUE(play->dashLayoutValid());

  joinTheDots(play);
  ASSERT_TRUE(play->dashDone);
  EXPECT_FALSE(play->coverTexture->isVisible());
  EXPECT_THAT(game->sounds(), Contains("number/En/" + std::to_string(play->pointCount) + ".mp3"));

  paintEveryNumber(play);
  ASSERT_TRUE(play->paintDone);
  expectPaintedRegions(*play);

  ASSERT_TRUE(play->itemSkeleton) << "no living picture";
  // Asked of the loaded skeleton before any tap, so a missing animation is reported by name.
  for (const std::string& name : animationsOf(row))
    EXPECT_TRUE(play->itemSkeleton->hasAnimation(name)) << item << " has no animation " << name;
  game->wait(0.5);
  shot("4-alive");
  playTheLivingPicture(play, row);
  game->wait(0.3);
  shot("5-tapped");
  game->frame();
  EXPECT_TRUE(play->rewardGiven);
  // The count stops at the number of slots, so a full book stays as it is.
  EXPECT_EQ(StickerBook::count(item), std::min(stickersBefore + 1, StickerBook::kSlots));

  game->wait(2);
  tap(centre(play->doneButton.get()));
  ASSERT_TRUE(game->waitUntil([&] { return play->popup != nullptr; }));
  game->wait(2);
  ASSERT_TRUE(play->popup->sticker()) << "the popup shows the new sticker";
  shot("6-popup");
  tap(centre(play->popup->menuButton()));
  ASSERT_TRUE(game->waitUntil([&] { return menu() != nullptr; }, 15));
  game->wait(4);
  shot("7-menu");
  EXPECT_EQ(menu()->getCurrentPage(), index / MenuNumberGame::kPerPage);
  EXPECT_TRUE(menu()->stickerSlot(index, stickersBefore)->isVisible()) << "the sticker landed in its slot";

  EXPECT_THAT(missing(), testing::IsEmpty());
}

std::vector<Picture> allPictures() {
  std::vector<Picture> pictures;
  for (int i = 0; i < int(itemNames.size()); ++i) pictures.push_back({i});
  return pictures;
}

INSTANTIATE_TEST_SUITE_P(Pictures, Playthrough, testing::ValuesIn(allPictures()),
                         [](const testing::TestParamInfo<Picture>& info) {
                           // These become parts of test names, so each entry of itemNames has to
                           // be unique and made of letters, digits and underscores.
                           return itemNames[size_t(info.param.index)];
                         });

}  // namespace
