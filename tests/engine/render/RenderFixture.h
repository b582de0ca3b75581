#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/Log.h"
#include "render/GraphicsContext.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace engine::test {

// A real offscreen window of 100 x 100 points at one pixel a point, a folder of pictures made on the spot, and
// the missing-asset lines.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Files::instance().setSearchPaths({folder.string() + "/"});
    log::setMissingObserver([this](const std::string& line) { missing.push_back(line); });
    Director::instance().setVisibleSize({float(kSize), float(kSize)});
    gfx = GraphicsContext::create(kSize, kSize);
    ASSERT_TRUE(gfx) << "no offscreen OpenGL ES 3.0 context";
  }

  void TearDown() override {
    Director::instance().reset();
    // Textures belong to the context that goes with the test.
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
    log::setMissingObserver(nullptr);
    std::filesystem::remove_all(folder);
  }

  // A file of w x h pixels of one colour.
  std::string picture(const std::string& name, int w, int h, Color4B c) {
    Bytes px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return picture(name, *Image::fromPixels(w, h, 4, px));
  }
  std::string picture(const std::string& name, const Image& image) {
    std::filesystem::create_directories((folder / name).parent_path());
    image.savePng((folder / name).string());
    return name;
  }
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((folder / name).parent_path());
    Files::writeAtomically((folder / name).string(), text.data(), text.size());
  }
  void write(const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories((folder / name).parent_path());
    Files::writeAtomically((folder / name).string(), bytes.data(), bytes.size());
  }

  // Draws the running scene and reads the window back.
  Ptr<Image> frame(Color4F clear = {0, 0, 0, 1}) {
    gfx->drawFrame(clear);
    return gfx->readPixels();
  }
  // The pixel at point (x, y), y up.
  static Color4B at(const Image& image, int x, int y) { return image.pixel(x, image.height() - 1 - y); }
  // Keeps a picture of the frame to look at.
  static void keep(const Image& image, const std::string& name) {
    std::filesystem::create_directories(PICTURE_DIR);
    image.savePng(std::string(PICTURE_DIR) + "/" + name + ".png");
  }

  Scene* stage() {
    if (!Director::instance().runningScene()) Director::instance().runWithScene(Scene::create());
    return Director::instance().runningScene();
  }

  std::filesystem::path folder;
  std::unique_ptr<GraphicsContext> gfx;
  std::vector<std::string> missing;
};

inline bool near(Color4B a, Color4B b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

}  // namespace engine::test

namespace engine {
inline std::ostream& operator<<(std::ostream& os, Color4B c) {
  return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
