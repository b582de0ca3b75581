/*
 * Draws small scenes offscreen and checks render textures, draw nodes, progress timers and
 * clipping nodes by sampling single pixels. Nodes either hang on the fixture's stage and come back
 * through frame(), or are rendered into a canvas and come back through newImage(). The fixture's
 * at() counts y upwards, while pixel() on an Image counts rows from the top, so reads from a
 * canvas turn y over by hand.
 */
#include "RenderFixture.h"
#include "render/ClippingNode.h"
#include "render/DrawNode.h"
#include "render/LayerColor.h"
#include "render/ProgressTimer.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"

namespace engine::test {

namespace {
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
}

using DrawingTest = RenderTest;

TEST_F(DrawingTest, PassesIntoARenderTextureAccumulateOutsideTheFrame) {
  auto canvas = RenderTexture::create(100, 100);
  ASSERT_TRUE(canvas);
  // At 100 x 100 and centred on (50, 50) the canvas covers the window exactly, so a point in the
  // canvas has the same coordinates in the frame.
  canvas->setPosition(50, 50);  // centred on its position
  stage()->addChild(canvas);

  // Two passes in a row, as from one touch handler: the second lands over the first, the first stays.
  auto left = Sprite::create(picture("red.png", 40, 40, kRed));
  left->setAnchor({0, 0});
  left->setPosition(10, 10);
  // Only the first pass clears. The second opens with begin(), which has to keep what the canvas
  // already holds.
  canvas->beginWithClear(0, 0, 0, 0);
  canvas->render(left);
  canvas->end();
  auto right = Sprite::create(picture("green.png", 40, 40, kGreen));
  right->setAnchor({0, 0});
  right->setPosition(30, 30);
  canvas->begin();
  canvas->render(right);
  canvas->end();

  // Red covers 10..50 and green 30..70 on both axes. So (15, 15) lies in the first pass alone,
  // (40, 40) in both and (65, 65) in the second alone, while at (80, 15) the transparent canvas
  // lets the frame's black through.
  auto image = frame();
  keep(*image, "render-texture");
  EXPECT_TRUE(near(at(*image, 15, 15), kRed)) << at(*image, 15, 15);
  EXPECT_TRUE(near(at(*image, 40, 40), kGreen)) << at(*image, 40, 40);  // the overlap: second pass on top
  EXPECT_TRUE(near(at(*image, 65, 65), kGreen));
  EXPECT_TRUE(near(at(*image, 80, 15), kBlack));

  // An erasing blend (zero, one minus source alpha) punches a hole.
  auto hole = Sprite::create(picture("dot.png", 10, 10, kWhite));
  // The result is the old pixel times (1 - source alpha). The dot is opaque, so the factor is 0
  // and colour and alpha both vanish; its white never shows.
  hole->setBlendFunc({blend::Zero, blend::OneMinusSrcAlpha});
  hole->setPosition(20, 20);
  canvas->begin();
  canvas->render(hole);
  canvas->end();
  auto pixels = canvas->newImage();
  ASSERT_TRUE(pixels);
  // Row 0 of the image is the top one, so height 20 in a canvas 100 high is row 99 - 20 = 79.
  EXPECT_EQ(pixels->pixel(20, 99 - 20).a, 0);
  EXPECT_EQ(pixels->pixel(14, 99 - 14), kRed);
}

TEST_F(DrawingTest, ADrawNodeDrawsDotsShapesAndMergesPointsIntoSpans) {
  auto draw = DrawNode::create();
  draw->drawDot({20, 20}, 5, {1, 0, 0, 1});
  draw->drawSolidRect({50, 10}, {70, 30}, {0, 1, 0, 1});
  draw->drawSegment({10, 60}, {90, 60}, 2, {1, 1, 1, 1});
  stage()->addChild(draw);
  auto image = frame();
  keep(*image, "draw-node");
  // The 5 is a radius: the dot reaches from y 15 to 25, so 23 is inside and 27 outside.
  EXPECT_TRUE(near(at(*image, 20, 20), kRed));
  EXPECT_TRUE(near(at(*image, 20, 23), kRed));
  EXPECT_TRUE(near(at(*image, 20, 27), kBlack));
  EXPECT_TRUE(near(at(*image, 60, 20), kGreen));
  EXPECT_TRUE(near(at(*image, 50, 60), kWhite));
  EXPECT_TRUE(near(at(*image, 50, 64), kBlack));

  // A filled 40 x 10 block of points in one colour: ten spans, one per row, not 400 squares.
  draw->clear();
  // Neighbouring points in a row are one apart and two wide, so they touch and can join into one
  // span.
  for (int y = 70; y < 80; ++y)
    for (int x = 20; x < 60; ++x) draw->drawPoint({float(x), float(y)}, 2, {0, 0, 1, 1});
  // This point is far from the block and cannot join any of its spans, so it adds one of its own.
  draw->drawPoint({90, 90}, 2, {0, 0, 1, 1});
  frame();
  // Ten rows and the lone point make 11 spans of two triangles each, 22 in all; the 401 points
  // drawn singly would take 802.
  EXPECT_EQ(draw->lastTriangleCount(), 2u * 11);
}

TEST_F(DrawingTest, TheReplacingBlendOfADrawNodeOverwritesColourAndAlpha) {
  auto canvas = RenderTexture::create(20, 20);
  auto fill = DrawNode::create();
  fill->setBlendFunc(BlendFunc::disabled());
  fill->drawPoint({5, 5}, 2, {1, 0, 0, 1});
  fill->drawPoint({5, 5}, 2, {0, 1, 0, 0.5f});  // a later colour over the earlier one replaces it
  // The canvas never joins the stage: it is filled and read back directly, so the window plays no
  // part.
  canvas->beginWithClear(1, 1, 1, 1);
  canvas->render(fill);
  canvas->end();
  auto pixels = canvas->newImage();
  // Green at alpha 0.5 is stored premultiplied, as 0.5 * 255, about 128, in both green and alpha.
  // Ordinary blending would let the red point or the white clear colour show through.
  EXPECT_TRUE(near(pixels->pixel(5, 19 - 5), {0, 128, 0, 128})) << pixels->pixel(5, 14);
  EXPECT_EQ(pixels->pixel(15, 5), kWhite);
}

TEST_F(DrawingTest, ProgressTimersShowTheirShareOfTheSprite) {
  std::string file = picture("white.png", 40, 40, kWhite);
  // A radial timer sweeps clockwise from the top: 25 percent of the 40 x 40 sprite is the upper
  // right quarter, and 75 percent leaves only the upper left one hidden.
  struct Case {
    ProgressTimer::Type type;
    float percent;
    // These matter to the bars. Rate {1, 0} from midpoint x 0 grows rightwards, so half shows x
    // 0..20. Rate {0, 1} from the middle grows both ways, so half shows y 10..30.
    Vec2 midpoint, rate;
    // Turns the sweep anticlockwise, so 25 percent shows the upper left quarter instead.
    bool reverse;
    std::vector<std::pair<int, int>> shown, hidden;  // points relative to the sprite's bottom-left corner
  } cases[] = {
      {ProgressTimer::Type::Radial,
       25,
       {0.5f, 0.5f},
       {1, 1},
       false,
       {{30, 30}, {35, 25}},
       {{10, 30}, {30, 10}, {10, 10}}},
      {ProgressTimer::Type::Radial, 25, {0.5f, 0.5f}, {1, 1}, true, {{10, 30}}, {{30, 30}, {30, 10}, {10, 10}}},
      {ProgressTimer::Type::Radial, 75, {0.5f, 0.5f}, {1, 1}, false, {{30, 30}, {30, 10}, {10, 10}}, {{10, 30}}},
      {ProgressTimer::Type::Radial, 100, {0.5f, 0.5f}, {1, 1}, false, {{10, 30}, {30, 30}, {30, 10}, {10, 10}}, {}},
      {ProgressTimer::Type::Radial, 0, {0.5f, 0.5f}, {1, 1}, false, {}, {{30, 30}, {10, 10}}},
      {ProgressTimer::Type::Bar, 50, {0, 0}, {1, 0}, false, {{5, 35}, {15, 5}}, {{25, 20}}},
      {ProgressTimer::Type::Bar, 50, {0.5f, 0.5f}, {0, 1}, false, {{5, 20}, {35, 25}}, {{20, 35}, {20, 5}}},
  };
  for (const auto& c : cases) {
    // The previous case's timer would otherwise still be drawn and light up points that should be
    // hidden.
    stage()->removeAllChildren();
    auto timer = ProgressTimer::create(Sprite::create(file));
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percent);
    timer->setAnchor({0, 0});
    // With the anchor at the corner, adding 30 to a table point gives its place in the window.
    timer->setPosition(30, 30);
    stage()->addChild(timer);
    EXPECT_EQ(timer->source(), "white.png");
    auto image = frame();
    // The reversed case is also at 25 percent and would overwrite the picture under the same name.
    if (c.percent == 25 && !c.reverse) keep(*image, "radial-25");
    for (auto [x, y] : c.shown)
      EXPECT_TRUE(near(at(*image, 30 + x, 30 + y), kWhite)) << c.percent << " " << x << "," << y;
    for (auto [x, y] : c.hidden)
      EXPECT_TRUE(near(at(*image, 30 + x, 30 + y), kBlack)) << c.percent << " " << x << "," << y;
  }
}

TEST_F(DrawingTest, ClippingKeepsChildrenInsideTheStencilOrTheRectangle) {
  auto shape = DrawNode::create();
  shape->drawSolidCircle({25, 25}, 20, 48, {1, 1, 1, 1});
  auto clip = ClippingNode::create(shape);
  clip->addChild(LayerColor::create(kRed, 100, 100));
  stage()->addChild(clip);

  auto box = ClippingRectNode::create({20, 20});
  box->setPosition(60, 60);
  auto big = LayerColor::create(kGreen, 100, 100);
  // The layer spans 10..110 in the window, past the box's 60..80 on all sides, so each edge has
  // something to cut off.
  big->setPosition(-50, -50);
  box->addChild(big);
  stage()->addChild(box);

  auto image = frame();
  keep(*image, "clipping");
  EXPECT_TRUE(near(at(*image, 25, 25), kRed));
  EXPECT_TRUE(near(at(*image, 25, 40), kRed));
  // The point is about 24 from the centre (25, 25), beyond the radius of 20.
  EXPECT_TRUE(near(at(*image, 8, 8), kBlack));  // inside the square, outside the circle
  EXPECT_TRUE(near(at(*image, 50, 25), kBlack));
  EXPECT_TRUE(near(at(*image, 70, 70), kGreen));
  EXPECT_TRUE(near(at(*image, 55, 70), kBlack));
  EXPECT_TRUE(near(at(*image, 85, 70), kBlack));
  // The stencil is gone after the clip: a later layer draws everywhere.
  stage()->addChild(LayerColor::create({0, 0, 255, 255}, 10, 10));
  // The new layer's sample at (2, 2) lies outside both the circle and the rectangle, so a clip
  // left active would hide it.
  image = frame();
  EXPECT_TRUE(near(at(*image, 2, 2), {0, 0, 255, 255}));
}

}  // namespace engine::test
