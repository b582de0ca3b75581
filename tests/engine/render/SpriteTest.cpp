/*
 * Covers sprites from placement, opacity, rotation and flipping to batching, the texture cache and
 * image decoding. Most tests write tiny pictures to disk, put sprites made from them on the stage
 * and sample the drawn frame. Others count draw calls, bytes of live textures or the lines
 * gathered in the fixture's missing list, which are reset or noted beforehand so that only the
 * step under test is measured.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"

namespace engine::test {

namespace {
constexpr Color4B kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};
}

using SpriteTest = RenderTest;

TEST_F(SpriteTest, ARedSpriteCoversItsBoxAndNothingElse) {
  auto sprite = Sprite::create(picture("red.png", 20, 10, kRed));
  sprite->setAnchor({0, 0});
  // Anchored at its corner, the sprite covers x 30..50 and y 40..50.
  sprite->setPosition(30, 40);
  stage()->addChild(sprite);
  EXPECT_EQ(sprite->contentSize(), (Size{20, 10}));
  EXPECT_EQ(sprite->source(), "red.png");

  auto image = frame();
  keep(*image, "red-sprite");
  EXPECT_TRUE(near(at(*image, 31, 41), kRed)) << at(*image, 31, 41);
  EXPECT_TRUE(near(at(*image, 48, 48), kRed)) << at(*image, 48, 48);
  // The first four points lie just beyond the left, right, bottom and top edges; the last two are
  // far away.
  for (auto [x, y] : {std::pair{28, 45}, {52, 45}, {40, 38}, {40, 52}, {5, 5}, {95, 95}})
    EXPECT_TRUE(near(at(*image, x, y), kBlack)) << x << "," << y << " " << at(*image, x, y);
}

TEST_F(SpriteTest, OpacityCascadesToChildrenAndHalvesAlpha) {
  auto parent = Node::create();
  auto sprite = Sprite::create(picture("red.png", 10, 10, kRed));
  sprite->setPosition(50, 50);
  sprite->setAnchor({0.5f, 0.5f});
  parent->addChild(sprite);
  stage()->addChild(parent);
  // Set after the child was attached, so the change has to reach children that are already there.
  parent->setOpacity(128);
  EXPECT_EQ(sprite->displayedOpacity(), 128);

  // Clearing to transparent leaves the sprite's own alpha readable; over the default opaque black
  // it would come back as 255.
  auto image = frame({0, 0, 0, 0});
  Color4B c = at(*image, 50, 50);
  EXPECT_TRUE(near(c, {128, 0, 0, 128})) << c;  // premultiplied red at half alpha over transparent black
}

TEST_F(SpriteTest, RotationTurnsClockwiseAboutTheAnchor) {
  // Left half red, right half green: turned 90 degrees clockwise, red is on top.
  Bytes px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) px.insert(px.end(), {uint8_t(x < 10 ? 255 : 0), uint8_t(x < 10 ? 0 : 255), 0, 255});
  auto sprite = Sprite::create(picture("halves.png", *Image::fromPixels(20, 20, 4, px)));
  sprite->setAnchor({0, 0});
  sprite->setPosition(50, 50);
  // A clockwise quarter turn takes an offset (dx, dy) from the anchor to (dy, -dx). Red at offset
  // (5, 10) lands on (60, 45), and green at (15, 10) on (60, 35).
  sprite->setRotation(90);
  stage()->addChild(sprite);
  auto image = frame();
  keep(*image, "rotated");
  // The box now spans x 50..70, y 30..50; the former left edge is the top.
  EXPECT_TRUE(near(at(*image, 60, 45), kRed)) << at(*image, 60, 45);
  EXPECT_TRUE(near(at(*image, 60, 35), {0, 255, 0, 255})) << at(*image, 60, 35);
  // This point is inside the box as it would stand unrotated.
  EXPECT_TRUE(near(at(*image, 60, 55), kBlack));
  EXPECT_TRUE(near(at(*image, 45, 45), kBlack));
}

TEST_F(SpriteTest, FlipAndTextureRectPickThePartShown) {
  Bytes px;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) px.insert(px.end(), {uint8_t(x < 10 ? 255 : 0), 0, uint8_t(x < 10 ? 0 : 255), 255});
  std::string file = picture("rb.png", *Image::fromPixels(20, 10, 4, px));
  // The rectangle picks the blue right half of the picture, and the sprite takes its size from it
  // instead of from the whole file.
  auto right = Sprite::create(file, {{10, 0}, {10, 10}});
  right->setAnchor({0, 0});
  right->setPosition(10, 10);
  auto flipped = Sprite::create(file);
  // Flipping mirrors the picture within the sprite's box and does not move it: the box still
  // covers x 40..60, with blue now on the left.
  flipped->setFlippedX(true);
  flipped->setAnchor({0, 0});
  flipped->setPosition(40, 10);
  stage()->addChild(right);
  stage()->addChild(flipped);
  EXPECT_EQ(right->contentSize(), (Size{10, 10}));
  auto image = frame();
  EXPECT_TRUE(near(at(*image, 15, 15), {0, 0, 255, 255}));
  EXPECT_TRUE(near(at(*image, 45, 15), {0, 0, 255, 255}));  // flipped: blue comes first
  EXPECT_TRUE(near(at(*image, 55, 15), kRed));
}

TEST_F(SpriteTest, ThousandSpritesOfOneTextureAreOneDrawCall) {
  std::string file = picture("dot.png", 2, 2, kRed);
  for (int i = 0; i < 1000; ++i) {
    auto s = Sprite::create(file);
    s->setPosition(float(i % 100), float(i / 10));
    stage()->addChild(s);
  }
  // The counter runs on across frames, so it is reset right before the one being measured.
  gfx->renderer().resetDrawCalls();
  frame();
  EXPECT_EQ(gfx->renderer().drawCalls(), 1u);

  // A second texture in between breaks the batch; a different blend does too.
  auto other = Sprite::create(picture("other.png", 2, 2, kBlack));
  stage()->addChild(other, 0);
  auto last = Sprite::create(file);
  last->setBlendFunc(BlendFunc::additive());
  stage()->addChild(last);
  gfx->renderer().resetDrawCalls();
  frame();
  // The thousand sprites, the other picture and the additive sprite make one call each. The last
  // shares the first batch's texture but cannot join it, because it is drawn after the other
  // picture and with another blend.
  EXPECT_EQ(gfx->renderer().drawCalls(), 3u);
}

TEST_F(SpriteTest, TheCacheDropsOnlyTexturesNobodyHolds) {
  // The byte count covers all textures alive in the process, so the test compares against a
  // starting value.
  const size_t before = Texture::bytesAlive();
  auto kept = Sprite::create(picture("a.png", 4, 4, kRed));
  // The sprite is dropped at the end of the statement, which leaves the cache as the only holder
  // of this texture.
  Sprite::create(picture("b.png", 4, 8, kRed));
  EXPECT_EQ(TextureCache::instance().count(), 2u);
  // Four bytes a pixel: 4 x 4 gives 64 and 4 x 8 gives 128.
  EXPECT_EQ(Texture::bytesAlive(), before + 4 * 4 * 4 + 4 * 8 * 4);
  // Adding a name that is already cached returns the same texture and loads no second copy.
  EXPECT_EQ(TextureCache::instance().add("a.png").get(), kept->texture());
  TextureCache::instance().removeUnused();
  EXPECT_EQ(TextureCache::instance().count(), 1u);
  EXPECT_NE(TextureCache::instance().find("a.png"), nullptr);
  EXPECT_EQ(Texture::bytesAlive(), before + 4 * 4 * 4);  // the dropped texture's pixels are counted off
}

TEST_F(SpriteTest, ManyPicturesAddedAtOnceAreTheSameAsOneByOneAndOnlyTheBadOnesReport) {
  std::vector<std::string> files;
  // Each picture has its own width (3 to 14) and its own red (0 to 220), so a texture stored under
  // the wrong name would show.
  for (int i = 0; i < 12; ++i)
    files.push_back(picture("many/" + std::to_string(i) + ".png", 3 + i, 5, Color4B{uint8_t(20 * i), 0, 0, 255}));
  // The PNG signature is right but what follows is not, so the file fails in decoding, not in
  // being recognised.
  write("many/garbled.png", std::string("\x89PNG\r\n\x1a\nnot really"));
  files.push_back("many/garbled.png");
  files.push_back("many/absent.png");
  files.push_back(files[0]);  // twice in the list, once in the cache
  missing.clear();
  TextureCache::instance().addAll(files);
  EXPECT_EQ(TextureCache::instance().count(), 12u);
  // Each bad file is reported once, in the order of the list.
  EXPECT_EQ(missing, (std::vector<std::string>{"many/garbled.png", "many/absent.png"}));
  for (int i = 0; i < 12; ++i) {
    Texture* texture = TextureCache::instance().find(files[size_t(i)]);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3 + i);
  }
  // Drawn, the eighth shows its own colour.
  auto sprite = Sprite::create(files[7]);
  sprite->setAnchor({0, 0});
  sprite->setPosition(10, 10);
  stage()->addChild(sprite);
  // Picture 7 was written with red 20 * 7 = 140, and the match is exact, with no tolerance.
  EXPECT_EQ(at(*frame(), 11, 11).r, 140);
}

TEST_F(SpriteTest, MissingOrGarbledPicturesLogOnceAndGiveEmptySprites) {
  write("garbled.png", std::string("\x89PNG\r\n\x1a\nnot really"));
  std::string truncated;
  {
    picture("whole.png", 8, 8, kRed);
    auto bytes = *Files::instance().read("whole.png");
    // Unlike the garbled file, this one begins as a real PNG and then ends too early.
    bytes.resize(bytes.size() / 2);
    write("half.png", bytes);
  }
  for (const char* name : {"nothing.png", "garbled.png", "half.png"}) {
    missing.clear();
    auto s = Sprite::create(name);
    // A failed load still returns a sprite, with no texture and no size, so callers may position
    // it and add it as usual.
    EXPECT_EQ(s->texture(), nullptr) << name;
    EXPECT_EQ(s->contentSize(), (Size{0, 0}));
    EXPECT_EQ(missing, std::vector<std::string>{name});
    stage()->addChild(s);
  }
  frame();  // draws nothing, and does not crash
  missing.clear();
  auto s = Sprite::createWithSpriteFrameName("no-frame.png");
  // An unknown frame is reported under the frame's name, as no file is involved.
  EXPECT_EQ(missing, std::vector<std::string>{"no-frame.png"});
}

TEST_F(SpriteTest, ImagesDecodeToRawBytesRowsFromTheTop) {
  // The second pixel has alpha 128 and the third is blue with alpha 0. Premultiplying would halve
  // the one and blacken the other, so they show that colours stay untouched.
  Bytes px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255};
  picture("four.png", *Image::fromPixels(2, 2, 4, px));
  auto image = Image::create("four.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->bytesPerPixel(), 4);
  EXPECT_EQ(image->dataLength(), 16u);
  EXPECT_EQ(image->pixels(), px);  // straight alpha, exactly as written
  // Taken for a texture: the same bytes, and the image is left empty; RGB gains an opaque alpha.
  EXPECT_EQ(image->takeRgba(), px);
  // Taking the pixels empties the image, so its size and data must be read beforehand.
  EXPECT_EQ(image->dataLength(), 0u);
  EXPECT_EQ(image->width(), 0);
  // Three bytes a pixel: the two pixels grow from 6 bytes to 8, with a 255 after each.
  auto rgb = Image::fromPixels(1, 2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(rgb->takeRgba(), (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
}

}  // namespace engine::test
