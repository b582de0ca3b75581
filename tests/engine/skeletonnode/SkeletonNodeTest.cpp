/*
 * Draws a SkeletonNode through the render fixture and checks pixels, reported names and the
 * sharing of loaded files. SetUp writes a picture, an atlas and a skeleton file under fixed names,
 * and the tests create their nodes from those names. The picture is half red and half blue, so the
 * colour of a pixel tells both where the block stands and which skin draws it.
 */
#include <gmock/gmock.h>

#include "engine/render/RenderFixture.h"
#include "skeletonnode/SkeletonNode.h"

using namespace engine;

namespace {

// The attachment is called red in both skins and only its image differs, so setSkin changes the
// colour without touching the slot.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
  "slots": [{"name": "block", "bone": "arm", "attachment": "red"}],
  "skins": {"default": {"block": {"red": {"image": "red", "width": 20, "height": 20}}},
            "blue": {"block": {"red": {"image": "blue", "width": 20, "height": 20}}}},
  "animations": {"slide": {"bones": {"arm": {"translate": [{"time": 0}, {"time": 1, "x": 30}]}}}}
})";

constexpr const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>red</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>20</integer><key>h</key><integer>20</integer></dict>
    <key>blue</key><dict><key>x</key><integer>20</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>20</integer><key>h</key><integer>20</integer></dict>
  </dict>
  <key>texture</key><string>puppet.png</string>
</dict></plist>)";

class SkeletonNodeTest : public test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Bytes px;
    // Row by row in RGBA: the left 20 columns are red and the right 20 blue, matching the two
    // frames of the atlas.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) px.insert(px.end(), {uint8_t(x < 20 ? 255 : 0), 0, uint8_t(x < 20 ? 0 : 255), 255});
    picture("puppet.png", *Image::fromPixels(40, 20, 4, px));
    write("puppet.json", kSkeleton);
    write("puppet.plist", kAtlas);
  }
};

}  // namespace

TEST_F(SkeletonNodeTest, DrawsItsPoseFromTheAtlasAndFollowsItsTracks) {
  auto puppet = SkeletonNode::create("puppet.json", "puppet.plist");
  ASSERT_TRUE(puppet);
  puppet->setPosition(40, 50);
  stage()->addChild(puppet);
  auto image = frame();
  // Node at 40 plus arm at 10 puts the block's centre at 50, so it covers 40 to 60 and leaves 30
  // black.
  EXPECT_TRUE(test::near(at(*image, 50, 50), {255, 0, 0, 255})) << at(*image, 50, 50);
  EXPECT_TRUE(test::near(at(*image, 30, 50), {0, 0, 0, 255}));

  puppet->setAnimation(0, "slide", false);
  EXPECT_THAT(puppet->describe(), testing::HasSubstr("\"animations\": [\"slide\"]"));
  for (int i = 0; i < 60; ++i) Director::instance().step(1.f / 60);
  puppet->setSkin("blue");
  image = frame();
  keep(*image, "skeleton-slid");
  // The slide adds 30 to the arm's 10, so the centre moves to 40 + 40 = 80. In the node's own
  // space the block's left edge is at 40 - 10 = 30.
  EXPECT_TRUE(test::near(at(*image, 80, 50), {0, 0, 255, 255})) << at(*image, 80, 50);
  EXPECT_TRUE(test::near(at(*image, 50, 50), {0, 0, 0, 255}));
  EXPECT_NEAR(puppet->bonePosition("arm").x, 40, 1e-3);
  EXPECT_NEAR(puppet->poseBox().minX(), 30, 1e-3);
}

TEST_F(SkeletonNodeTest, MissingFilesAndNamesAreReportedOnce) {
  EXPECT_FALSE(SkeletonNode::create("nothing.json", "puppet.plist"));
  EXPECT_EQ(missing.size(), 1u);
  auto puppet = SkeletonNode::create("puppet.json", "puppet.plist");
  ASSERT_TRUE(puppet);
  // The unknown name adds the second report, while the empty one fails silently.
  EXPECT_FALSE(puppet->setAnimation(0, "fly", true));
  EXPECT_FALSE(puppet->setAnimation(0, "", true));
  EXPECT_EQ(missing.size(), 2u);
}

TEST_F(SkeletonNodeTest, ANewGraphicsContextReadsTheSkeletonFilesAgain) {
  auto first = SkeletonNode::create("puppet.json", "puppet.plist");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->hasAnimation("slide"));
  // Another game in the same process, with its own files under the same names.
  std::string changed = kSkeleton;
  changed.replace(changed.find("\"slide\""), 7, "\"wave\"");
  write("puppet.json", changed);
  EXPECT_TRUE(SkeletonNode::create("puppet.json", "puppet.plist")->hasAnimation("slide")) << "shared while it lasts";
  // The last node and then the old context are let go before the new context is made, so nothing
  // still holds the skeleton read earlier.
  first = nullptr;
  gfx.reset();
  gfx = GraphicsContext::create(kSize, kSize);
  ASSERT_TRUE(gfx);
  auto second = SkeletonNode::create("puppet.json", "puppet.plist");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->hasAnimation("wave"));
  EXPECT_FALSE(second->hasAnimation("slide"));
}
