/*
 * Writes a tiny bitmap font to disk and checks how labels turn text into letter sprites, break and
 * align lines, and behave when a font cannot be loaded. The font is rebuilt for each test and the
 * font cache emptied afterwards. Layout is checked through letter positions, drawing through
 * sampled pixels.
 */
#include "RenderFixture.h"
#include "render/Label.h"

namespace engine::test {

namespace {
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};
}

class LabelTest : public RenderTest {
 protected:
  // Glyphs of 8 x 10 pixels, advancing 10, on lines 12 high: "A" red, "B" green.
  void SetUp() override {
    // The base class goes first, since picture() and write() need its folder.
    RenderTest::SetUp();
    Bytes px;
    // The sheet is 16 wide: columns 0..7 hold the red glyph and 8..15 the green one, matching the
    // x offsets in the font file.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 16; ++x) px.insert(px.end(), {uint8_t(x < 8 ? 255 : 0), uint8_t(x < 8 ? 0 : 255), 0, 255});
    picture("fonts/tiny.png", *Image::fromPixels(16, 10, 4, px));
    // Keys are character codes. The space (32) has no size but still advances 10, so it takes up
    // room without needing a sprite.
    write("fonts/tiny.fnt", std::string(R"({"texture": "tiny.png", "lineHeight": 12, "base": 10, "glyphs": {
        "65": {"x": 0, "y": 0, "w": 8, "h": 10, "xoffset": 1, "yoffset": 1, "advance": 10},
        "66": {"x": 8, "y": 0, "w": 8, "h": 10, "xoffset": 1, "yoffset": 1, "advance": 10},
        "32": {"x": 0, "y": 0, "w": 0, "h": 0, "advance": 10}}})"));
  }
  void TearDown() override {
    // The next test writes its files anew and has its own graphics context, so no font may outlive
    // this one.
    BitmapFont::clearCache();
    RenderTest::TearDown();
  }
};

TEST_F(LabelTest, EveryLetterIsASpriteOfItsOwnAndSpacesHaveNone) {
  auto label = Label::createWithBitmapFont("fonts/tiny.fnt", "AB A");
  // Slots count characters, spaces included. A space's slot gives null, and so does an index past
  // the end, so callers must check letter() before using it.
  EXPECT_EQ(label->letterSlots(), 4);
  EXPECT_NE(label->letter(0), nullptr);
  EXPECT_NE(label->letter(1), nullptr);
  EXPECT_EQ(label->letter(2), nullptr);
  EXPECT_NE(label->letter(3), nullptr);
  EXPECT_EQ(label->letter(4), nullptr);
  // Four advances of 10, the space among them, by one line of 12.
  EXPECT_EQ(label->contentSize(), (Size{40, 12}));
  EXPECT_EQ(label->describe(), R"("text": "AB A")");
  EXPECT_EQ(label->source(), "fonts/tiny.fnt");

  label->setAnchor({0, 0});
  label->setPosition(10, 50);
  stage()->addChild(label);
  auto image = frame();
  // "A" at x 11..19, y 51..61 (one below the line's top at 62).
  EXPECT_TRUE(near(at(*image, 15, 56), kRed));
  EXPECT_TRUE(near(at(*image, 25, 56), kGreen));
  EXPECT_TRUE(near(at(*image, 35, 56), kBlack));
  EXPECT_TRUE(near(at(*image, 45, 56), kRed));

  // One letter grows about its centre; the others stay.
  label->letter(1)->setScale(2);
  label->letter(3)->setOpacity(0);
  image = frame();
  keep(*image, "label");
  // B is centred at (25, 56), so doubling its 8 x 10 makes it span x 17..33 and y 46..66. That
  // takes in 19 but not 15.
  EXPECT_TRUE(near(at(*image, 19, 56), kGreen)) << at(*image, 19, 56);  // the big B covers part of A
  EXPECT_TRUE(near(at(*image, 25, 63), kGreen));
  EXPECT_TRUE(near(at(*image, 15, 56), kRed));
  EXPECT_TRUE(near(at(*image, 45, 56), kBlack));
}

TEST_F(LabelTest, LinesBreakAndAlign) {
  // A maxWidth of 0 sets no limit. In "A\nAB" the widest line is 20, so the lone A moves by 5 when
  // centred and by 10 when right-aligned, from x 5 to 10 or 15. "AB AB" is 50 wide and breaks at
  // its space under a limit of 25. The last case centres in the 40 allowed, not in the text's own
  // width: 15 + 5 = 20.
  struct Case {
    Label::Align align;
    float maxWidth;
    std::string text;
    int lines;
    float firstLetterX;  // centre of letter 0 in the label's space
    float lastLetterY;   // the bottom line's glyphs are centred 1 + 5 below its top at 12
  } cases[] = {
      {Label::Align::Left, 0, "AB\nA", 2, 5, 6},    {Label::Align::Center, 0, "AB\nA", 2, 5, 6},
      {Label::Align::Center, 0, "A\nAB", 2, 10, 6}, {Label::Align::Right, 0, "A\nAB", 2, 15, 6},
      {Label::Align::Left, 25, "AB AB", 2, 5, 6},   {Label::Align::Center, 40, "A", 1, 20, 6},
  };
  for (const auto& c : cases) {
    auto label = Label::createWithBitmapFont("fonts/tiny.fnt", c.text, c.align, c.maxWidth);
    EXPECT_EQ(label->lineCount(), c.lines) << c.text;
    EXPECT_EQ(label->contentSize().height, 12.f * float(c.lines)) << c.text;
    EXPECT_FLOAT_EQ(label->letter(0)->position().x, c.firstLetterX) << c.text << " " << int(c.align);
    EXPECT_FLOAT_EQ(label->letter(label->letterSlots() - 1)->position().y, c.lastLetterY) << c.text;
  }
}

TEST_F(LabelTest, AnUnreadableFontLogsOnceAndGivesAnEmptyLabel) {
  write("fonts/bad.fnt", std::string("{\"glyphs\": [1, 2"));
  write("fonts/nopicture.fnt", std::string(R"({"texture": "gone.png", "glyphs": {}})"));
  // The third font parses, so the line names its picture instead, looked up in the font's own
  // folder.
  for (auto [file, logged] : {std::pair{"fonts/none.fnt", "fonts/none.fnt"},
                              {"fonts/bad.fnt", "fonts/bad.fnt"},
                              {"fonts/nopicture.fnt", "fonts/gone.png"}}) {
    // The observer keeps appending, so each pass starts from an empty list to show exactly one
    // line.
    missing.clear();
    auto label = Label::createWithBitmapFont(file, "AB");
    EXPECT_EQ(missing, std::vector<std::string>{logged});
    EXPECT_EQ(label->letter(0), nullptr);
    // The slots follow the text even though no letter has a sprite.
    EXPECT_EQ(label->letterSlots(), 2);
    EXPECT_EQ(label->describe(), R"("text": "AB")");
  }
}

}  // namespace engine::test
