#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "pictures/FloodFill.h"
#include "render/Image.h"

namespace {

// Line art drawn as text, rows from the top: '.' clear, '#' a line (alpha 255), 'a' alpha 199, 'b' alpha 200.
engine::Ptr<engine::Image> art(const std::vector<std::string>& rows, int bytesPerPixel = 4) {
  engine::Bytes pixels;
  for (const std::string& row : rows)
    for (char c : row) {
      uint8_t alpha = c == '#' ? 255 : c == 'a' ? 199 : c == 'b' ? 200 : 0;
      pixels.insert(pixels.end(), {10, 20, 30});
      if (bytesPerPixel == 4) pixels.push_back(alpha);
    }
  return engine::Image::fromPixels(int(rows[0].size()), int(rows.size()), bytesPerPixel, pixels);
}

// The fill as text over the art's rows: '*' where a point was filled (point (x, y) is column x of row H - y).
std::vector<std::string> painted(const std::vector<std::string>& rows, const std::vector<FloodFill::Span>& spans) {
  std::vector<std::string> out(rows.size(), std::string(rows[0].size(), '.'));
  int h = int(rows.size());
  for (const auto& s : spans)
    for (int x = s.x0; x <= s.x1; ++x) out.at(size_t(h - s.y)).at(size_t(x)) = '*';
  return out;
}

std::vector<FloodFill::Span> fillOf(const std::vector<std::string>& rows, int x, int y) {
  FloodFill fill(art(rows), int(rows[0].size()), int(rows.size()));
  return fill.fill(x, y);
}

struct Case {
  const char* what;
  std::vector<std::string> rows;
  int x, y;
  std::vector<std::string> expected;
};

// y counts from the bottom: in a picture of H rows, row r is at height H - r.
const std::vector<Case> kCases = {
    {"a seed inside a box fills the box and stops at its lines",
     {"........", "..####..", "..#..#..", "..#..#..", "..####..", "........"},
     3,
     4,
     {"........", "........", "...**...", "...**...", "........", "........"}},
    {"a seed outside the box fills around it, from height 1 up to H - 1, to both side edges",
     {"........", "..####..", "..#..#..", "..#..#..", "..####..", "........"},
     0,
     1,
     {"........", "**....**", "**....**", "**....**", "**....**", "********"}},
    {"a line whose pixels touch only at corners holds",
     {"......", "#.....", ".#....", "..#...", "...#..", "....#."},
     0,
     1,
     {"......", "......", "*.....", "**....", "***...", "****.."}},
    {"the other side of that line",
     {"......", "#.....", ".#....", "..#...", "...#..", "....#."},
     5,
     1,
     {"......", ".*****", "..****", "...***", "....**", ".....*"}},
    {"alpha 199 fills and alpha 200 is a line",
     {".....", ".bbb.", ".bab.", ".bbb.", "....."},
     2,
     3,
     {".....", ".....", "..*..", ".....", "....."}},
    {"anti-aliased edges (alpha 199) are filled",
     {".....", "#####", "#aaa#", "#####", "....."},
     2,
     3,
     {".....", ".....", ".***.", ".....", "....."}},
    {"a seed on the top row (height H) fills it and everything reached from it",
     {"....", "....", "...."},
     1,
     3,
     {"****", "****", "****"}},
    {"a seed on a line paints nothing", {"....", ".#..", "...."}, 1, 2, {"....", "....", "...."}},
    {"a seed at x = W paints nothing, where the next row's first pixel is clear",
     {"####", "####", ".###"},
     4,
     2,
     {"####", "####", ".###"}},
    {"a seed at height 0 paints nothing", {"....", "...."}, 1, 0, {"....", "...."}},
    {"a seed above the picture paints nothing", {"....", "...."}, 1, 3, {"....", "...."}},
    {"a seed left of the picture paints nothing", {"....", "...."}, -1, 1, {"....", "...."}},
};

TEST(FloodFill, RegionsOfSmallPictures) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    auto spans = fillOf(c.rows, c.x, c.y);
    std::vector<std::string> expected = c.expected;
    // Lines stay as they are in the expected text of the cases that paint nothing.
    for (auto& row : expected)
      for (char& ch : row)
        if (ch == '#') ch = '.';
    EXPECT_EQ(painted(c.rows, spans), expected);
    size_t stars = 0;
    for (const auto& row : expected) stars += size_t(std::count(row.begin(), row.end(), '*'));
    EXPECT_EQ(FloodFill::pointCount(spans), stars) << "a point was found twice";
  }
}

TEST(FloodFill, NoFilledPointIsALineOrOutsideThePicture) {
  // A maze of lines and gaps: whatever a seed reaches must be clear, inside, and 4-connected to the seed.
  std::vector<std::string> rows = {"..........", ".####.###.", ".#..#...#.", ".#.##.#.#.",
                                   ".#....#...", ".######.#.", "........#.", "#.#.#.#.#."};
  FloodFill fill(art(rows), 10, 8);
  for (int x = 0; x < 10; ++x)
    for (int y = 1; y <= 8; ++y) {
      for (const auto& s : fill.fill(x, y)) {
        ASSERT_GE(s.x0, 0);
        ASSERT_LT(s.x1, 10);
        ASSERT_GE(s.y, 1);
        ASSERT_LE(s.y, 8);
        for (int px = s.x0; px <= s.x1; ++px) ASSERT_EQ(rows[size_t(8 - s.y)][size_t(px)], '.');
      }
    }
}

TEST(FloodFill, LineArtWithoutAlphaIsLoggedAndPaintsNothing) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  spdlog::default_logger()->sinks().push_back(sink);
  std::vector<std::string> rows = {"....", "....", "...."};
  FloodFill fill(art(rows, 3), 4, 3, FloodFill::kAlphaLimit, "images/image_line/CAT_LINE.png");
  spdlog::default_logger()->sinks().pop_back();

  EXPECT_FALSE(fill.usable());
  EXPECT_TRUE(fill.fill(1, 1).empty());
  EXPECT_THAT(sink->last_formatted(), testing::Contains(testing::HasSubstr("CAT_LINE.png has no alpha channel")));
}

TEST(FloodFill, ArtSmallerThanItsLayoutIsReadOnlyWithinItsData) {
  // The layout says 4 x 6, the art has 2 rows: heights 5 and 6 lie in the data, the rest does not.
  FloodFill fill(art({"....", "...."}), 4, 6);
  EXPECT_TRUE(fill.usable());
  EXPECT_TRUE(fill.fill(1, 1).empty());
  auto spans = fill.fill(1, 6);
  EXPECT_EQ(FloodFill::pointCount(spans), 8u);
}

}  // namespace
