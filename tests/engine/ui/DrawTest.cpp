#include <gtest/gtest.h>

#include "render/GraphicsContext.h"
#include "render/LayerColor.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "ui/ScrollView.h"

using namespace engine;

namespace {

// A real offscreen window of 100 x 100 points, one pixel a point.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().setVisibleSize({100, 100});
    gfx = GraphicsContext::create(100, 100);
    ASSERT_TRUE(gfx) << "no offscreen graphics context";
    scene = Scene::create();
    Director::instance().runWithScene(scene);
  }
  void TearDown() override {
    Director::instance().reset();
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
  }
  // The colour at point (x, y), y up.
  Color4B at(int x, int y) {
    gfx->drawFrame({0, 0, 0, 1});
    auto image = gfx->readPixels();
    return image->pixel(x, image->height() - 1 - y);
  }
  std::unique_ptr<GraphicsContext> gfx;
  Ptr<Scene> scene;
};

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(Drawing, AScrollViewShowsItsBackgroundAndClipsItsContent) {
  auto view = ScrollView::create();
  view->setContentSize({40, 40});
  view->setInnerContainerSize({40, 200});
  view->setPosition(20, 20);
  view->setBackGroundColorType(Layout::BackGroundColorType::Solid);
  view->setBackGroundColor(Color3B{0, 0, 255});
  scene->addChild(view);
  auto content = LayerColor::create({255, 0, 0, 255}, 100, 20);  // wider than the view, low in the content
  content->setPosition(-30, 150);
  view->addChild(content);

  // The content's top is shown: the red band (content y 150..170) stands at screen y 10..30, cut at the view.
  for (auto [x, y, c] : {std::tuple{30, 25, kRed},
                         {58, 21, kRed},
                         {30, 40, kBlue},
                         {10, 25, kBlack},
                         {70, 25, kBlack},
                         {30, 15, kBlack},
                         {30, 70, kBlack}})
    EXPECT_EQ(at(x, y), c) << x << "," << y;

  view->setClippingEnabled(false);
  EXPECT_EQ(at(10, 25), kRed);
}
