/*
 * Draws small coloured squares into an OverwriteRenderTexture through begin, render and end, then
 * copies the texture into an Image and checks single pixels. The fixture gives each test a new
 * GraphicsContext and a temporary folder as the only search path, since the squares are saved
 * there as PNG files and loaded back by name. The tests cover passes that pile up, a pass that
 * clears first, and sizes that give no texture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "pictures/OverwriteRenderTexture.h"
#include "render/GraphicsContext.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

using namespace engine;

namespace {

struct OverwriteRenderTextureTest : testing::Test {
  std::unique_ptr<GraphicsContext> gfx;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ort-" + std::to_string(::getpid()));

  void SetUp() override {
    std::filesystem::create_directories(folder);
    Files::instance().setSearchPaths({folder.string() + "/"});
    Director::instance().setVisibleSize({100, 100});
    gfx = GraphicsContext::create(100, 100);
    ASSERT_TRUE(gfx) << "no offscreen OpenGL ES 3.0 context";
  }
  void TearDown() override {
    // The director and the cache let go of what they hold before the context goes, since GL
    // objects can only be deleted while their context lives.
    Director::instance().reset();
    TextureCache::instance().removeAll();
    gfx.reset();
    std::filesystem::remove_all(folder);
  }

  // A 10 x 10 square of one colour with its lower-left corner at (x, y).
  Ptr<Sprite> square(const std::string& name, Color4B c, float x, float y) {
    Bytes px;
    for (int i = 0; i < 100; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    Image::fromPixels(10, 10, 4, px)->savePng((folder / name).string());
    auto s = Sprite::create(name);
    s->setAnchor({0, 0});
    s->setPosition(x, y);
    return s;
  }
  // The texture's pixel at (x, y), y up.
  static Color4B at(OverwriteRenderTexture& t, int x, int y) {
    auto image = t.newImage();
    // Image rows count from the top, so y is turned over: in a texture 20 high, y = 2 reads row
    // 17.
    return image->pixel(x, image->height() - 1 - y);
  }
};

const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

TEST_F(OverwriteRenderTextureTest, PassesOfOneHandlerAllLandInOrder) {
  auto texture = OverwriteRenderTexture::createNew(20, 20);
  ASSERT_TRUE(texture);
  // Red covers 0 to 9 on both axes and blue 5 to 14, so (7, 7) lies in both, (12, 12) in blue
  // alone and (17, 17) in neither.
  auto red = square("red.png", kRed, 0, 0), blue = square("blue.png", kBlue, 5, 5);
  // Two passes back to back, as two fills of one tapped number do, before any frame is drawn.
  texture->begin();
  texture->render(red.get());
  texture->end();
  texture->begin();
  texture->render(blue.get());
  texture->end();
  gfx->drawFrame();

  EXPECT_EQ(texture->passCount(), 2);
  EXPECT_EQ(at(*texture, 2, 2), kRed);
  EXPECT_EQ(at(*texture, 7, 7), kBlue) << "the second pass lies over the first";
  EXPECT_EQ(at(*texture, 12, 12), kBlue);
  EXPECT_EQ(at(*texture, 17, 17), kClear);
}

TEST_F(OverwriteRenderTextureTest, ClearAndBeginKeepsOnlyWhatIsVisitedThen) {
  auto texture = OverwriteRenderTexture::createNew(20, 20);
  ASSERT_TRUE(texture);
  auto red = square("red.png", kRed, 0, 0), blue = square("blue.png", kBlue, 10, 10);
  texture->begin();
  texture->render(red.get());
  texture->end();
  texture->beginWithClear(0, 0, 0, 0);
  texture->render(blue.get());
  texture->end();

  // (2, 2) was red after the first pass, so a clear pixel here shows that the second pass wiped
  // it.
  EXPECT_EQ(at(*texture, 2, 2), kClear);
  EXPECT_EQ(at(*texture, 15, 15), kBlue);
}

TEST_F(OverwriteRenderTextureTest, SizesThatCannotBeHadGiveNothing) {
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {100000, 10}}) EXPECT_FALSE(OverwriteRenderTexture::createNew(w, h));
  auto texture = OverwriteRenderTexture::createNew(4, 4);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->contentSize().width, 4);
}

}  // namespace
