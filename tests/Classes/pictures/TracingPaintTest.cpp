#include <gmock/gmock.h>

#include <array>
#include <optional>

#include "TracingStage.h"

namespace tracing {
namespace {

constexpr int kBanana = 2;
const engine::Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

struct Paint : TracingStage {
  // The three regions of the paint fixture's line art; -1 on a line.
  static int regionOf(int x, int r) {
    if (onPaintLine(x, r)) return -1;
    if (x < 99) return 0;
    return r < 49 ? 1 : 2;
  }

  // What the paint texture must hold at column x, row r (from the top) when the regions given have their colours.
  // A filled point is a square of two points centred on it: it covers its own pixel and those left of and above
  // it; growth fills the rows 1 ... H - 1 of the art.
  static engine::Color4B expected(int x, int r, const std::array<std::optional<engine::Color4B>, 3>& colours) {
    for (auto [dx, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
      int cx = x + dx, cr = r + dr;
      if (cx >= kPaintW || cr >= kPaintH || cr < 1) continue;
      int region = regionOf(cx, cr);
      if (region >= 0 && colours[size_t(region)]) return *colours[size_t(region)];
    }
    return kClear;
  }

  // Every pixel of the paint texture against `expected`: no gaps inside a region, no colour past its lines.
  static void expectPainted(NumberTracing& game, const std::array<std::optional<engine::Color4B>, 3>& colours) {
    auto image = game.paintTexture->newImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), kPaintW);
    ASSERT_EQ(image->height(), kPaintH);
    int wrong = 0;
    for (int r = 0; r < kPaintH; ++r)
      for (int x = 0; x < kPaintW; ++x) {
        engine::Color4B got = image->pixel(x, r), want = expected(x, r, colours);
        if (got != want && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << r << ") is (" << int(got.r) << ", " << int(got.g) << ", "
                        << int(got.b) << ", " << int(got.a) << "), not (" << int(want.r) << ", " << int(want.g) << ", "
                        << int(want.b) << ", " << int(want.a) << ")";
      }
    EXPECT_EQ(wrong, 0);
  }

  engine::Vec2 number1() const { return paintOnScreen({50, 50}); }
  engine::Vec2 number2() const { return paintOnScreen({150, 80}); }
  engine::Vec2 backButton() const { return {79, 1334 - 48}; }
};

TEST_F(Paint, EachNumberFloodsItsRegionsAndNothingElse) {
  writePictureFiles("BANANA", dashLayout(7, {0, 3, 6}));
  NumberTracing* game = start(kBanana);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->paintNumberCount, 2);
  EXPECT_EQ(game->paintWidth, kPaintW);

  tap(number1());
  EXPECT_EQ(game->paintedCount, 0) << "the numbers wait for the dots";

  connectAll(7);
  ASSERT_TRUE(game->dashDone);
  // The carrier is unseen and carries the fill colour; its badge shows in its own colours.
  for (auto& carrier : game->paintNumbers) {
    engine::Node* badge = carrier->children().front().get();
    EXPECT_EQ(badge->displayedOpacity(), 255);
    EXPECT_EQ(badge->displayedColor(), engine::Color3B::white());
  }
  tap(number1());
  EXPECT_EQ(game->paintedCount, 1);
  EXPECT_EQ(played("sounds/click_number_paint.mp3"), 1u);
  EXPECT_EQ(played("number/En/1.mp3"), 2u) << "once for the first dot, once for the number";
  expectPainted(*game, {kRed, std::nullopt, std::nullopt});

  tap(number1());
  EXPECT_EQ(game->paintedCount, 1) << "a number paints once";
  EXPECT_EQ(played("sounds/click_number_paint.mp3"), 1u);

  // Number 2 has a seed in each right region: two fills of one tap, both kept.
  wait(0.2);
  tap(number2());
  expectPainted(*game, {kRed, kBlue, kBlue});

  EXPECT_TRUE(game->paintDone);
  EXPECT_TRUE(game->itemPicture->isVisible());
  EXPECT_FALSE(game->paintLayout->isVisible());
  EXPECT_FALSE(game->paintTexture->isVisible());
}

TEST_F(Paint, InputComesBackAfterAFillButNotAfterLeaving) {
  writePictureFiles("BANANA", dashLayout(7, {0, 3, 6}));
  NumberTracing* game = start(kBanana);
  ASSERT_TRUE(game);
  connectAll(7);

  tap(number1());
  wait(0.15);
  EXPECT_TRUE(game->inputEnabled);

  // The back button right after a tap: the re-enable 0.1 s after the fill must not undo the leaving.
  wait(0.2);
  tap(number2());
  tap(backButton());
  EXPECT_FALSE(game->inputEnabled);
  wait(0.15);
  EXPECT_FALSE(game->inputEnabled);
}

TEST_F(Paint, LineArtWithoutAlphaPaintsNothingButTheNumberCounts) {
  writePictureFiles("BANANA", dashLayout(7, {0, 3, 6}), 3);
  NumberTracing* game = start(kBanana);
  ASSERT_TRUE(game);
  EXPECT_FALSE(game->fillMask->usable());
  connectAll(7);
  tap(number1());
  EXPECT_EQ(game->paintedCount, 1);
  expectPainted(*game, {std::nullopt, std::nullopt, std::nullopt});
}

TEST_F(Paint, LionsFourthAndFifthNumbersPaintEachSeedInItsOwnColour) {
  const engine::Color3B red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
  // Five badges in a row above the picture; numbers 3, 4 and 5 are blue with green seeds.
  std::vector<PaintNumber> numbers;
  for (int i = 0; i < 5; ++i) {
    engine::Vec2 badge{float(-100 + 100 * i), 250};
    engine::Vec2 seed = i == 0 ? engine::Vec2{150, 80} : i == 1 ? engine::Vec2{150, 20} : engine::Vec2{30, 50};
    numbers.push_back({badge, i == 0 ? red : blue, {{seed, i >= 2 ? green : red}}});
  }
  const engine::Color4B kGreen{0, 255, 0, 255};
  struct Case {
    int index;
    const char* item;
    int number;  // tapped after 1 and 2
    engine::Color4B left;
  };
  for (const Case& c : {Case{20, "LION", 3, kBlue}, Case{20, "LION", 4, kGreen}, Case{20, "LION", 5, kGreen},
                        Case{kBanana, "BANANA", 4, kBlue}}) {
    SCOPED_TRACE(std::string(c.item) + " number " + std::to_string(c.number));
    writePictureFiles(c.item, dashLayout(7, {0, 3, 6}), 4, paintLayout(numbers));
    NumberTracing* game = start(c.index);
    ASSERT_TRUE(game);
    connectAll(7);
    for (int n : {1, 2, c.number}) {
      tap(paintOnScreen(numbers[size_t(n - 1)].badge));
      wait(0.2);
    }
    expectPainted(*game, {c.left, kRed, kBlue});
    engine::Director::instance().reset();
  }
}

}  // namespace
}  // namespace tracing
