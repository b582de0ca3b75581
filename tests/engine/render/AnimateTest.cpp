/*
 * Runs frame animations on a sprite by stepping the Director in fixed slices and checks which
 * SpriteFrame is shown at chosen moments. Frames are compared by pointer, so nothing has to be
 * drawn.
 */
#include "RenderFixture.h"
#include "actions/Actions.h"
#include "render/Animate.h"
#include "render/Sprite.h"

namespace engine::test {

using AnimateTest = RenderTest;

TEST_F(AnimateTest, FramesFollowEachOtherAndLoopForever) {
  picture("one.png", 4, 4, {255, 0, 0, 255});
  picture("two.png", 4, 4, {0, 255, 0, 255});
  auto first = SpriteFrame::create("one.png", {{0, 0}, {4, 4}});
  auto second = SpriteFrame::create("two.png", {{0, 0}, {4, 4}});
  auto animation = FrameAnimation::create({first, second}, 0.3f);
  EXPECT_FLOAT_EQ(animation->duration(), 0.6f);

  auto sprite = Sprite::createWithSpriteFrame(first);
  stage()->addChild(sprite);
  sprite->run(repeatForever(animate(animation)));
  // Time adds up from call to call. Seconds are rounded to whole frames, 0.1 to 6 and 0.3 to 18,
  // and each check falls 0.1 s after a change of picture, clear of rounding at the change itself.
  auto shownAfter = [&](float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Director::instance().step(1.f / 60);
    return sprite->spriteFrame();
  };
  EXPECT_EQ(shownAfter(0.1f), first.get());
  EXPECT_EQ(shownAfter(0.3f), second.get());  // 0.4 s
  EXPECT_EQ(shownAfter(0.3f), first.get());   // 0.7 s: the second cycle
  EXPECT_EQ(shownAfter(0.3f), second.get());  // 1.0 s
}

TEST_F(AnimateTest, AnAnimationThatRestoresGivesBackTheFormerPicture) {
  picture("one.png", 4, 4, {255, 0, 0, 255});
  picture("rest.png", 4, 4, {0, 0, 255, 255});
  auto animation = FrameAnimation::create({}, 0.1f, 2);
  animation->addSpriteFrameWithFile("one.png");
  animation->addSpriteFrameWithFile("missing.png");  // logged and left out
  EXPECT_EQ(animation->frames().size(), 1u);
  EXPECT_EQ(missing, std::vector<std::string>{"missing.png"});
  animation->setRestoreOriginalFrame(true);
  auto sprite = Sprite::create("rest.png");
  // Remembered before the action starts, because the same frame object must come back.
  SpriteFrame* rest = sprite->spriteFrame();
  stage()->addChild(sprite);
  sprite->run(animate(animation));
  Director::instance().step(0.05f);
  EXPECT_NE(sprite->spriteFrame(), rest);
  // One more second, by which time the action has ended and removed itself.
  for (int i = 0; i < 20; ++i) Director::instance().step(0.05f);
  EXPECT_EQ(sprite->runningActionCount(), 0u);
  EXPECT_EQ(sprite->spriteFrame(), rest);
}

}  // namespace engine::test
