/*
 * Checks nine-slice boxes, colour layers and scene transitions by sampling pixels, and the layer's
 * touch handling by dispatching touches through the director. Transitions run on a clock moved by
 * hand with step(), so each expected colour or position follows from the time fed in so far. Every
 * scene change is followed by a step of zero before any time is added, which keeps the sums exact.
 */
#include "RenderFixture.h"
#include "render/LayerColor.h"
#include "render/Scale9Sprite.h"
#include "render/Transitions.h"

namespace engine::test {

namespace {
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// 12 x 12: a red border 4 pixels wide around a green middle.
Ptr<Image> framed() {
  Bytes px;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      bool border = x < 4 || x >= 8 || y < 4 || y >= 8;
      px.insert(px.end(), {uint8_t(border ? 255 : 0), uint8_t(border ? 0 : 255), 0, 255});
    }
  return Image::fromPixels(12, 12, 4, px);
}
}  // namespace

using NodesTest = RenderTest;

TEST_F(NodesTest, NineSliceCornersKeepTheirSizeAndTheMiddleStretches) {
  // The inner rectangle starts at (4, 4) and is 4 x 4, exactly the green middle of the picture.
  auto box = Scale9Sprite::create(picture("framed.png", *framed()), {{4, 4}, {4, 4}});
  box->setAnchor({0, 0});
  box->setPosition(10, 10);
  // The box covers x 10..70 and y 10..50. Less two borders of 4, the middle grows from 4 x 4 to 52
  // x 32.
  box->setContentSize({60, 40});
  stage()->addChild(box);
  auto image = frame();
  keep(*image, "nine-slice");
  // The border stays 4 wide (x 10..14 and 66..70, y 10..14 and 46..50); only the middle stretches (its edges
  // blend with the border under linear filtering, so it is sampled away from them).
  for (auto [x, y, c] : {std::tuple{10, 30, kRed},
                         {12, 30, kRed},
                         {25, 30, kGreen},
                         {55, 30, kGreen},
                         {67, 30, kRed},
                         {69, 30, kRed},
                         {40, 10, kRed},
                         {40, 12, kRed},
                         {40, 25, kGreen},
                         {40, 47, kRed},
                         {40, 49, kRed},
                         {12, 12, kRed},
                         {68, 48, kRed},
                         {71, 30, kBlack},
                         {40, 51, kBlack},
                         {9, 30, kBlack}})
    EXPECT_TRUE(near(at(*image, x, y), c)) << x << "," << y << " " << at(*image, x, y);
}

TEST_F(NodesTest, AColourLayerFillsItsSizeAndSwallowsTouches) {
  int heard = 0;
  auto under = Node::create();
  under->setContentSize({100, 100});
  stage()->addChild(under);
  auto below = TouchListener::create();
  // The comma counts the touch and then returns true, which claims it.
  below->onBegan = [&](Touch&) { return ++heard, true; };
  // The listener is tied to a node that lies beneath the layer added next, so the layer gets the
  // chance to stop the touch first.
  Director::instance().events().addListener(below, under);

  auto layer = LayerColor::create({0, 0, 255, 128}, 50, 100);
  stage()->addChild(layer);
  auto image = frame();
  // Blue at alpha 128 over opaque black gives 128 in blue, and the frame's alpha stays full.
  EXPECT_TRUE(near(at(*image, 25, 50), {0, 0, 128, 255})) << at(*image, 25, 50);
  EXPECT_TRUE(near(at(*image, 75, 50), kBlack));

  Touch t;
  // The point is inside the 100-wide node but outside the 50-wide layer. A swallowing layer
  // therefore stops touches beyond its own rectangle as well.
  t.location = {75, 50};
  Director::instance().events().dispatchTouch(TouchPhase::Began, t);
  EXPECT_EQ(heard, 1);  // not swallowing yet
  layer->setSwallowsTouches(true);
  Director::instance().events().dispatchTouch(TouchPhase::Began, t);
  EXPECT_EQ(heard, 1);
  layer->setVisible(false);
  Director::instance().events().dispatchTouch(TouchPhase::Began, t);
  EXPECT_EQ(heard, 2);  // a hidden layer lets touches through
}

TEST_F(NodesTest, TransitionsFadeThroughBlackAndSlideFromEitherSide) {
  auto scene = [](Color4B c) {
    auto s = Scene::create();
    s->addChild(LayerColor::create(c));
    return s;
  };
  auto& director = Director::instance();
  // A transition needs an outgoing scene, so red is running before the first one starts.
  director.runWithScene(scene(kRed));
  director.step(0.f);

  director.replaceScene(FadeTransition::create(0.5f, scene(kGreen)));
  director.step(0.f);
  director.step(0.125f);  // a quarter: red, half covered
  EXPECT_TRUE(near(at(*frame(), 50, 50), {128, 0, 0, 255}, 4)) << at(*frame(), 50, 50);
  director.step(0.125f);  // halfway: black
  EXPECT_TRUE(near(at(*frame(), 50, 50), kBlack, 4));
  director.step(0.125f);
  EXPECT_TRUE(near(at(*frame(), 50, 50), {0, 128, 0, 255}, 4)) << at(*frame(), 50, 50);
  // The steps now add up to 0.575, past the 0.5 of the fade; the zero step after it lets the
  // director finish the handover.
  director.step(0.2f);
  director.step(0.f);
  EXPECT_FALSE(director.inTransition());
  EXPECT_TRUE(near(at(*frame(), 50, 50), kGreen));

  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing. Each names the base
    // type as its return type so that both fit.
    Ptr<TransitionScene> (*make)(Ptr<Scene>);
    int inX, outX;  // where, at the halfway mark, the incoming and the outgoing scene show
  } cases[] = {
      {[](Ptr<Scene> s) -> Ptr<TransitionScene> { return SlideInTransition::fromRight(0.6f, s); }, 95, 5},
      {[](Ptr<Scene> s) -> Ptr<TransitionScene> { return SlideInTransition::fromLeft(0.6f, s); }, 5, 95},
  };
  for (const auto& c : cases) {
    director.replaceScene(c.make(scene(kBlue)));
    director.step(0.f);
    // sqrt(0.5) is about 0.71, so the incoming scene covers some 71 of the 100 points. From the
    // right that is x 29..100, which leaves the outgoing scene visible at 5; from the left it is
    // 0..71, which leaves it at 95.
    director.step(0.3f);  // half the time, eased: the incoming scene is sqrt(0.5) of the way in
    auto image = frame();
    keep(*image, "slide");
    EXPECT_TRUE(near(at(*image, c.inX, 50), kBlue)) << at(*image, c.inX, 50);
    EXPECT_TRUE(near(at(*image, c.outX, 50), kGreen)) << at(*image, c.outX, 50);
    // Brings the total to 0.61, just past the 0.6 the slide takes.
    director.step(0.31f);
    director.step(0.f);
    EXPECT_TRUE(near(at(*frame(), 5, 50), kBlue));
    EXPECT_TRUE(near(at(*frame(), 95, 50), kBlue));
    // Each case expects green to be the outgoing scene, so it is put back before the next one. The
    // first case finds it there from the fade.
    director.replaceScene(scene(kGreen));
    director.step(0.f);
  }
}

}  // namespace engine::test
