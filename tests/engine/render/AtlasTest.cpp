/*
 * Builds a small sheet of known colours, describes it in property lists and checks what
 * SpriteFrameCache makes of them, by the number of frames added, the names logged and the pixels
 * drawn. Files are written first, then the list is added to the cache, and show draws a frame by
 * its name. The encrypted cases also need setAtlasKey called before the list is added.
 */
#include "RenderFixture.h"
#include "render/AtlasCipher.h"
#include "render/Sprite.h"
#include "storage/PropertyList.h"

namespace engine::test {

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const atlas::Key kKey{0x01234567, 0x89abcdef, 0xdeadbeef, 0x00c0ffee};

// A 30 x 20 sheet: red 10 x 20 at x 0; green 20 x 10 at (10, 0) holding a 10 x 20 frame turned clockwise;
// blue 20 x 10 at (10, 10).
Ptr<Image> sheet() {
  Bytes px;
  // Rows are written from the top down, so y < 10 is the upper half of the sheet.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      Color4B c = x < 10 ? kRed : y < 10 ? kGreen : kBlue;
      // The turned frame's top row (the top of what is shown) is marked white: in the sheet, its right column.
      if (x == 29 && y < 10) c = {255, 255, 255, 255};
      px.insert(px.end(), {c.r, c.g, c.b, c.a});
    }
  return Image::fromPixels(30, 20, 4, px);
}

// Width and height are those of the frame as shown. A turned entry of 10 x 20 therefore covers 20
// x 10 pixels of the sheet.
Value entry(int x, int y, int w, int h, bool rotated = false) {
  return ValueMap{{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"rotated", rotated}};
}

std::string atlasList(const std::string& texture = "") {
  ValueMap root{{"frames", ValueMap{{"red.png", entry(0, 0, 10, 20)},
                                    {"turned.png", entry(10, 0, 10, 20, true)},
                                    {"blue.png", entry(10, 10, 20, 10)}}}};
  // Left out when empty, so the cache has to work out the picture's name from that of the list.
  if (!texture.empty()) root["texture"] = texture;
  return PropertyList::write(Value(root));
}

}  // namespace

class AtlasTest : public RenderTest {
 protected:
  // Draws a frame at the origin and returns the window.
  Ptr<Image> show(const std::string& name) {
    auto s = Sprite::createWithSpriteFrameName(name);
    // With the anchor in the corner, a point of the frame has the same coordinates in the window,
    // which the pixel checks rely on.
    s->setAnchor({0, 0});
    stage()->removeAllChildren();
    stage()->addChild(s);
    return frame();
  }
};

TEST_F(AtlasTest, FramesOfAPlainAtlasShowTheirRectangles) {
  picture("ui/sheet.png", *sheet());
  write("ui/sheet.plist", atlasList());
  EXPECT_EQ(SpriteFrameCache::instance().addSpriteFrames("ui/sheet.plist"), 3u);

  auto turned = SpriteFrameCache::instance().find("turned.png");
  ASSERT_TRUE(turned);
  EXPECT_TRUE(turned->isRotated());
  EXPECT_EQ(Sprite::createWithSpriteFrameName("turned.png")->contentSize(), (Size{10, 20}));

  auto image = show("turned.png");
  keep(*image, "atlas-turned");
  EXPECT_TRUE(near(at(*image, 5, 5), kGreen));
  // Heights count from the bottom here: the frame fills 0 to 19, so 19 is its top row and 21 is
  // already background.
  EXPECT_TRUE(near(at(*image, 5, 19), {255, 255, 255, 255})) << at(*image, 5, 19);  // the marked top row
  EXPECT_TRUE(near(at(*image, 5, 21), {0, 0, 0, 255}));
  image = show("blue.png");
  EXPECT_TRUE(near(at(*image, 15, 5), kBlue));
  // The blue frame is 20 wide, so x 25 lies outside it.
  EXPECT_TRUE(near(at(*image, 25, 5), {0, 0, 0, 255}));
}

TEST_F(AtlasTest, AnEncryptedAtlasOpensWithTheRightKeyOnly) {
  picture("plain.png", *sheet());
  // The unencrypted picture is stored under another name and folder, so the frames can come only
  // from the encrypted file.
  write("ui/sheet.pvr.ccz", atlas::encrypt(*Files::instance().read("plain.png"), kKey));
  write("ui/sheet.plist", atlasList());

  // The key is wrong by a single bit of its last word, and still no frame may appear.
  setAtlasKey(kKey[0], kKey[1], kKey[2], kKey[3] ^ 1);
  missing.clear();
  EXPECT_EQ(SpriteFrameCache::instance().addSpriteFrames("ui/sheet.plist", "ui/sheet.pvr.ccz"), 0u);
  EXPECT_EQ(missing, std::vector<std::string>{"ui/sheet.pvr.ccz"});
  EXPECT_FALSE(SpriteFrameCache::instance().has("red.png"));

  // The same files are opened again, so the failure before must not have been remembered.
  setAtlasKey(kKey[0], kKey[1], kKey[2], kKey[3]);
  EXPECT_EQ(SpriteFrameCache::instance().addSpriteFrames("ui/sheet.plist", "ui/sheet.pvr.ccz"), 3u);
  auto image = show("red.png");
  EXPECT_TRUE(near(at(*image, 5, 10), kRed));
}

TEST_F(AtlasTest, DamagedAtlasesLogOneLineAndAddNothing) {
  picture("ui/sheet.png", *sheet());
  setAtlasKey(kKey[0], kKey[1], kKey[2], kKey[3]);
  Bytes sealed = atlas::encrypt(*Files::instance().read("ui/sheet.png"), kKey);
  sealed[sealed.size() / 2] ^= 0x40;  // one flipped bit
  write("flipped.pvr.ccz", sealed);
  write("short.pvr.ccz", std::string("NCZ1abc"));
  std::string list = atlasList();
  write("ui/sheet.plist", list);
  // Half of a valid list, so it breaks off in the middle.
  write("cut.plist", list.substr(0, list.size() / 2));
  write("noframes.plist", PropertyList::write(Value(ValueMap{{"texture", "sheet.png"}})));
  // The frame starts at x 25 and is 10 wide, which ends at 35 on a sheet 30 wide.
  write("outside.plist", PropertyList::write(Value(ValueMap{{"frames", ValueMap{{"far.png", entry(25, 0, 10, 10)}}}})));

  struct Case {
    // The name logged is that of the file at fault: the texture in the first three cases and the
    // list in the others, even though their texture is fine.
    std::string plist, texture, logged;
  } cases[] = {
      {"ui/sheet.plist", "flipped.pvr.ccz", "flipped.pvr.ccz"},
      {"ui/sheet.plist", "short.pvr.ccz", "short.pvr.ccz"},
      {"ui/sheet.plist", "none.png", "none.png"},
      {"cut.plist", "ui/sheet.png", "cut.plist"},
      {"none.plist", "ui/sheet.png", "none.plist"},
      {"noframes.plist", "ui/sheet.png", "noframes.plist"},
      {"outside.plist", "ui/sheet.png", "outside.plist"},
  };
  for (const auto& c : cases) {
    missing.clear();
    EXPECT_EQ(SpriteFrameCache::instance().addSpriteFrames(c.plist, c.texture), 0u) << c.plist << " " << c.texture;
    EXPECT_EQ(missing, std::vector<std::string>{c.logged}) << c.plist << " " << c.texture;
  }
  // The texture named by the list, or the list's own name with .png.
  for (auto [plist, logged] :
       {std::pair{"none.plist", "none.plist"}, {"cut.plist", "cut.plist"}, {"ui/sheet.plist", "ui/sheet.png"}}) {
    if (std::string(plist) == "ui/sheet.plist") {
      // This entry comes last because it deletes the picture. The texture cache is emptied too,
      // since earlier cases may have left the picture in memory and the list would then load
      // without its file.
      std::filesystem::remove(folder / "ui/sheet.png");
      TextureCache::instance().removeAll();
    }
    missing.clear();
    EXPECT_EQ(SpriteFrameCache::instance().addSpriteFrames(plist), 0u) << plist;
    EXPECT_EQ(missing, std::vector<std::string>{logged}) << plist;
  }
  // Not one frame of a refused atlas may stay behind.
  EXPECT_EQ(SpriteFrameCache::instance().count(), 0u);
}

TEST_F(AtlasTest, AFrameOfAFileByRectangle) {
  picture("sheet.png", *sheet());
  // The rectangle counts from the sheet's top left corner, so (10, 10) with 20 x 10 is the blue
  // block.
  auto f = SpriteFrame::create("sheet.png", {{10, 10}, {20, 10}});
  ASSERT_TRUE(f);
  auto s = Sprite::createWithSpriteFrame(f);
  s->setAnchor({0, 0});
  stage()->addChild(s);
  auto image = frame();
  EXPECT_TRUE(near(at(*image, 10, 5), kBlue));
  EXPECT_EQ(SpriteFrame::create("nope.png", {{0, 0}, {1, 1}}), nullptr);
}

}  // namespace engine::test
