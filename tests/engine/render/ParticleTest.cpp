/*
 * Runs particle systems on a clock stepped at 60 frames a second and checks particle counts,
 * lifetimes and sampled pixels. Definitions come from a map in memory or from a property list on
 * disk. Time passes only through frames(), while frame() from the fixture just draws the present
 * state.
 */
#include "RenderFixture.h"
#include "render/ParticleSystem.h"
#include "storage/PropertyList.h"

namespace engine::test {

using ParticleTest = RenderTest;

namespace {
void frames(float seconds) {
  // Adding a half rounds to the nearest whole step, so an inexact product such as 0.35 * 60 cannot
  // lose one to truncation.
  for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Director::instance().step(1.f / 60);
}
}  // namespace

TEST_F(ParticleTest, ASystemFromAListRunsForItsDurationAndRemovesItself) {
  // With speed 0 the particles stay on the emitter, and size 12 makes them span 44..56 around (50,
  // 50). At 60 a second for 0.3 seconds about 18 live at once, well under the limit of 40.
  ValueMap definition{{"maxParticles", 40},
                      {"duration", 0.5},
                      {"life", 0.3},
                      {"emissionRate", 60},
                      {"speed", 0},
                      {"startSize", 12},
                      {"endSize", 12},
                      {"angle", 90},
                      {"startColor", ValueVector{1, 1, 1, 1}},
                      {"endColor", ValueVector{1, 1, 1, 1}},
                      {"blendAdditive", false}};
  write("particles/spark.plist", PropertyList::write(Value(definition)));
  picture("particles/spark.png", 4, 4, {255, 0, 0, 255});

  auto spark = ParticleSystem::create("particles/spark.plist");
  EXPECT_FLOAT_EQ(spark->duration(), 0.5f);
  // The definition names no picture, so the texture has to be set separately.
  EXPECT_EQ(spark->texture(), nullptr);
  spark->setTexture("particles/spark.png");
  // Overrides the false from the definition.
  spark->setBlendAdditive(true);
  EXPECT_TRUE(spark->isBlendAdditive());
  spark->setAutoRemoveOnFinish(true);
  spark->setPosition(50, 50);
  stage()->addChild(spark);
  EXPECT_EQ(spark->source(), "particles/spark.plist");

  frames(0.25f);
  EXPECT_TRUE(spark->isActive());
  // About 15 have been born in 0.25 seconds and none has reached its 0.3 yet; the bound leaves
  // ample slack.
  EXPECT_GT(spark->particleCount(), 5u);
  auto image = frame();
  keep(*image, "particles");
  EXPECT_TRUE(near(at(*image, 50, 50), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(*image, 50, 60), {0, 0, 0, 255}));

  frames(0.3f);  // past the duration: no more births, the last ones still live
  EXPECT_FALSE(spark->isActive());
  EXPECT_NE(spark->parent(), nullptr);
  // The total is now 0.9 seconds. Births stop at 0.5 and the last particle dies by about 0.8,
  // after which the system leaves its parent. The pointer held here keeps it readable.
  frames(0.35f);
  EXPECT_EQ(spark->particleCount(), 0u);
  EXPECT_EQ(spark->parent(), nullptr);
}

TEST_F(ParticleTest, RadialModeCirclesTheEmitter) {
  // The high rate fills the single slot in the very first step, and a life of 10 seconds means the
  // same particle is followed throughout.
  ValueMap definition{{"maxParticles", 1},
                      {"duration", -1},
                      {"life", 10},
                      {"emitterMode", 1},
                      {"emissionRate", 1000},
                      {"angle", 0},
                      {"startRadius", 20},
                      {"rotatePerSecond", 90},
                      {"startSize", 6},
                      {"endSize", -1},
                      {"endColor", ValueVector{1, 1, 1, 1}}};
  auto ring = ParticleSystem::create(definition);
  ring->setPosition(50, 50);
  stage()->addChild(ring);
  frames(1 / 60.f);
  ASSERT_EQ(ring->particleCount(), 1u);
  // Untextured particles are plain squares; the one particle starts 20 to the left of the emitter.
  auto image = frame();
  EXPECT_TRUE(near(at(*image, 30, 50), {255, 255, 255, 255})) << at(*image, 30, 50);
  // At 90 degrees a second, 60 steps turn it anticlockwise from the left to the bottom. One step
  // too many would shift it only 1.5 degrees, about half a point at radius 20, well within its
  // size of 6.
  frames(1);  // a quarter turn: below the emitter
  image = frame();
  keep(*image, "radial-particle");
  EXPECT_TRUE(near(at(*image, 50, 30), {255, 255, 255, 255})) << at(*image, 50, 30);
  EXPECT_TRUE(near(at(*image, 30, 50), {0, 0, 0, 255}));
  EXPECT_TRUE(ring->isActive());  // forever
  EXPECT_FLOAT_EQ(ring->duration(), -1.f);
}

TEST_F(ParticleTest, AnUnreadableDefinitionLogsOnceAndEmitsNothing) {
  write("particles/cut.plist", std::string("<?xml version=\"1.0\"?><plist><dict><key>life</key>"));
  // One file does not exist and the other stops in the middle of its dictionary.
  for (const char* name : {"particles/none.plist", "particles/cut.plist"}) {
    missing.clear();
    auto p = ParticleSystem::create(name);
    EXPECT_EQ(missing, std::vector<std::string>{name});
    // Even a failed load gives a node that can be staged, stepped and drawn.
    stage()->addChild(p);
    frames(0.1f);
    EXPECT_EQ(p->particleCount(), 0u);
    frame();
  }
}

}  // namespace engine::test
