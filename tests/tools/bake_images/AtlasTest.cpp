/*
 * Packs small pictures into one texture and checks the result, first by calling packAtlas directly
 * and then through a whole bake that the engine reads back. The direct tests compare pixels, gaps
 * and trimmed sizes with pictures made in memory. The later ones bake the fixture tree with Bakery
 * and load the resulting plists into SpriteFrameCache. That cache and the atlas key are shared by
 * the whole process, so the order of the calls that set and use them matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Bake.h"
#include "core/Files.h"
#include "images/Atlas.h"
#include "render/AtlasCipher.h"
#include "render/SpriteFrame.h"

using namespace bake::images;
using testing::HasSubstr;

namespace {

// A picture whose every pixel differs, so a wrong copy shows.
Image gradient(int w, int h, uint8_t blue) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = image.at(x, y);
      // Nine is odd, so its multiples do not repeat modulo 256 within 256 columns or rows: column
      // 29 gives 261, stored as 5, which no earlier column has. Blue tells the pictures apart
      // where red and green agree.
      p[0] = uint8_t(x * 9), p[1] = uint8_t(y * 9), p[2] = blue, p[3] = 255;
    }
  return image;
}

bool samePixel(const Image& a, int ax, int ay, const Image& b, int bx, int by) {
  return std::equal(a.at(ax, ay), a.at(ax, ay) + 4, b.at(bx, by));
}

}  // namespace

TEST(Atlas, FramesHoldTheirPicturesWithExtrudedEdgesAndGaps) {
  std::vector<Picture> pictures = {{"a", gradient(20, 12, 1)}, {"b", gradient(7, 30, 2)}, {"c", gradient(12, 12, 3)}};
  AtlasOptions options;
  options.padding = 2, options.extrude = 2;
  Atlas atlas;
  std::string error;
  ASSERT_TRUE(packAtlas(pictures, options, atlas, error)) << error;
  ASSERT_EQ(atlas.frames.size(), 3u);
  // Frame i is taken to belong to picture i, so packing must keep the order of the input whatever
  // places it chooses.
  for (size_t i = 0; i < 3; ++i) {
    auto& f = atlas.frames[i];
    auto& src = pictures[i].image;
    SCOPED_TRACE(f.name);
    ASSERT_EQ(f.w, src.width);
    ASSERT_EQ(f.h, src.height);
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) ASSERT_TRUE(samePixel(atlas.texture, f.x + x, f.y + y, src, x, y));
    // Two pixels beyond each edge repeat it, corners included.
    for (int d = 1; d <= 2; ++d) {
      for (int y = 0; y < f.h; ++y) {
        EXPECT_TRUE(samePixel(atlas.texture, f.x - d, f.y + y, src, 0, y));
        EXPECT_TRUE(samePixel(atlas.texture, f.x + f.w - 1 + d, f.y + y, src, f.w - 1, y));
      }
      for (int x = 0; x < f.w; ++x) {
        EXPECT_TRUE(samePixel(atlas.texture, f.x + x, f.y - d, src, x, 0));
        EXPECT_TRUE(samePixel(atlas.texture, f.x + x, f.y + f.h - 1 + d, src, x, f.h - 1));
      }
      EXPECT_TRUE(samePixel(atlas.texture, f.x - d, f.y - d, src, 0, 0));
    }
  }
  // No two frames with their edges come closer than the padding.
  for (auto& a : atlas.frames)
    for (auto& b : atlas.frames) {
      if (&a == &b) continue;
      // Each frame has 2 extruded pixels on its own side and 2 of padding lie between them, so the
      // gap is 6: a frame 20 wide at x = 2 ends at 22, and a neighbour to its right may start at
      // 28 at the earliest. Being apart along one axis is enough.
      bool apart = a.x + a.w + 2 + 2 + 2 <= b.x || b.x + b.w + 6 <= a.x || a.y + a.h + 6 <= b.y || b.y + b.h + 6 <= a.y;
      EXPECT_TRUE(apart) << a.name << " and " << b.name;
    }
}

TEST(Atlas, TrimmedFramesKeepTheirSizeAndCentre) {
  Image ring(24, 24);
  for (int y = 6; y < 16; ++y)
    for (int x = 4; x < 16; ++x) ring.at(x, y)[3] = 255;
  AtlasOptions options;
  options.trim = true;
  Atlas atlas;
  std::string error;
  ASSERT_TRUE(packAtlas({{"ring", ring}}, options, atlas, error)) << error;
  auto& f = atlas.frames[0];
  EXPECT_EQ(f.w, 12);
  EXPECT_EQ(f.h, 10);
  EXPECT_EQ(f.sourceW, 24);
  EXPECT_FLOAT_EQ(f.offsetX, -2);  // the opaque centre (10, 11) from the picture's (12, 12), y up
  EXPECT_FLOAT_EQ(f.offsetY, 1);

  options.maxSize = 16;
  // This picture is opaque throughout, so trimming cannot bring its 30 pixels a side under the
  // limit of 16.
  EXPECT_FALSE(packAtlas({{"ring", gradient(30, 30, 0)}}, options, atlas, error));
  EXPECT_THAT(error, HasSubstr("do not fit"));
}

TEST(Atlas, TheEngineLoadsTheBakedAtlas) {
  Bakery bakery;
  ASSERT_EQ(bakery.bake(), "");
  auto& cache = engine::SpriteFrameCache::instance();
  EXPECT_EQ(cache.addSpriteFrames(bakery.out("plistFile/uigame.plist")), 2u);
  auto* head = cache.find("lion/head.png");
  ASSERT_NE(head, nullptr);
  EXPECT_GT(head->rect().size.width, 100);
  EXPECT_NE(cache.find("stickers/lion.png"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(bakery.out("lion/head.png"))) << "atlas pictures are not also loose";
  EXPECT_TRUE(std::filesystem::exists(bakery.out("lion.png")));
}

TEST(Atlas, TheSealedAtlasOpensWithTheBuildKeyOnly) {
  Bakery bakery;
  ASSERT_EQ(bakery.bake(), "");
  auto sealed = readAll(bakery.out("plistFile/assets.pvr.ccz"));
  engine::Bytes bytes(sealed.begin(), sealed.end());
  ASSERT_TRUE(engine::atlas::isEncrypted(bytes));

  // Only the last of the four words differs from the key the bake used, so a nearly right key must
  // be refused too.
  engine::setAtlasKey(0x01234567, 0x89abcdef, 0x01234567, 0x89abcdff);
  EXPECT_FALSE(engine::atlas::decrypt(bytes));
  EXPECT_EQ(engine::SpriteFrameCache::instance().addSpriteFrames(bakery.out("plistFile/assets.plist")), 0u);

  engine::setAtlasKey(0x01234567, 0x89abcdef, 0x01234567, 0x89abcdef);
  // The same bytes go in again, so the refused attempt must have left them unchanged.
  auto plain = engine::atlas::decrypt(bytes);
  ASSERT_TRUE(plain);
  Image texture;
  std::string error;
  EXPECT_TRUE(decodeImage(*plain, texture, error)) << error;
  // Two tiles and six badges.
  EXPECT_EQ(engine::SpriteFrameCache::instance().addSpriteFrames(bakery.out("plistFile/assets.plist")), 8u);
  auto* ring = engine::SpriteFrameCache::instance().find("tiles/ring.png");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->originalSize().width, 24) << "trimmed, and still its own size";
  EXPECT_EQ(ring->rect().size.width, 12);
}
