/*
 * Renders small SVG drawings held as strings and probes single pixels to see how variants
 * recolour, hide or reduce a drawing to lines, how one element is cropped, and how images are
 * bordered and encoded. The variant tests go through render, which feeds kDrawing to renderSvgText
 * and also checks whether it succeeded as expected. The cropping test calls renderSvgText itself
 * because it needs other options. The last two tests build their pixels by hand and need no SVG.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Bake.h"
#include "images/Raster.h"

using namespace bake::images;
using testing::HasSubstr;

namespace {

// Two shapes: a red paint region and a green one with an id, over a shaded strip.
const char* kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
  <rect class="area" x="0" y="0" width="20" height="20" fill="#ff0000"/>
  <rect id="right" x="20" y="0" width="20" height="20" style="fill:#00FF00"/>
  <rect class="shade" x="0" y="16" width="40" height="4" fill="#000000"/>
  <text id="label" x="0" y="10">a</text>
</svg>)";

Color pixel(const Image& image, int x, int y) {
  auto* p = image.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// The error pointer is also the expectation: null means the drawing must render, anything else
// means it must fail and the message is wanted. A mismatch is recorded without stopping the test,
// so the caller still gets whatever out holds.
Rendered render(const Variant& variant, std::string* error = nullptr) {
  RenderOptions options;
  options.variant = variant;
  Rendered out;
  std::string e;
  bool ok = renderSvgText(kDrawing, "/tmp/drawing.svg", options, out, e);
  if (error) *error = e;
  EXPECT_EQ(ok, error == nullptr) << e;
  return out;
}

}  // namespace

TEST(Render, VariantsRecolourTheSameDrawing) {
  struct Case {
    const char* what;
    Variant variant;
    Color left, right;
  };
  Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
  // The drawing writes its green as #00FF00 inside a style attribute while the second case asks
  // for #0f0, so matching has to ignore both letter case and the short form.
  std::vector<Case> cases = {
      {"plain", {}, red, green},
      {"a colour value, also inside a style and in short form", {.colors = {{"#0f0", "#0000ff"}}}, red, blue},
      {"a class", {.colors = {{".area", "#0000ff"}}}, blue, green},
      {"an id over its style", {.colors = {{"#right", "#ffffff"}}}, red, white},
  };
  for (auto& c : cases) {
    auto image = render(c.variant).image;
    // Stops the test before any pixel is read from an image of the wrong size, such as one left by
    // a failed render.
    ASSERT_EQ(image.width, 40) << c.what;
    EXPECT_EQ(pixel(image, 15, 5), c.left) << c.what;
    EXPECT_EQ(pixel(image, 35, 5), c.right) << c.what;
  }
}

TEST(Render, HiddenPartsAndLineArt) {
  auto plain = render({}).image;
  EXPECT_EQ(pixel(plain, 5, 18), (Color{0, 0, 0, 255}));
  auto hidden = render({.hide = {".shade"}}).image;
  // Row 18 lies in the strip that covers rows 16 to 19; with the strip hidden, the red rectangle
  // beneath it shows.
  EXPECT_EQ(pixel(hidden, 5, 18), (Color{255, 0, 0, 255}));

  // Regions turn white, which becomes transparent; shading goes; only darkness (the text) keeps alpha.
  auto lines = render({.lineArt = true}).image;
  EXPECT_EQ(pixel(lines, 5, 18).a, 0);
  EXPECT_EQ(pixel(lines, 15, 5).a, 0);
  EXPECT_EQ(pixel(lines, 35, 18), pixel(lines, 35, 5)) << "the shading is dropped";
  EXPECT_GT(pixel(lines, 35, 5).a, 0) << "an unclassed green region is darker than white";
  EXPECT_EQ(pixel(lines, 35, 5).r, 0x4a) << "drawn in the ink colour";
}

TEST(Render, AVariantNamingNothingFails) {
  struct Case {
    Variant variant;
    const char* reason;
  };
  std::vector<Case> cases = {
      {{.colors = {{"#123456", "#ffffff"}}}, "the colour #123456 is not in the drawing"},
      {{.colors = {{".nose", "#ffffff"}}}, "no element .nose"},
      {{.texts = {{"title", "7"}}}, "no element #title"},
      {{.hide = {"#tail"}}, "no element #tail"},
  };
  for (auto& c : cases) {
    std::string error;
    render(c.variant, &error);
    EXPECT_THAT(error, HasSubstr(c.reason));
  }
}

TEST(Render, AnElementIsCroppedToItsInk) {
  RenderOptions options;
  options.element = "right";
  options.scale = 2;
  Rendered out;
  std::string error;
  ASSERT_TRUE(renderSvgText(kDrawing, "/tmp/drawing.svg", options, out, error)) << error;
  // The element is 20 by 20 units, so scale 2 gives 40 by 40 pixels, while out.x stays in unscaled
  // drawing units.
  EXPECT_EQ(out.image.width, 40);
  EXPECT_EQ(out.image.height, 40);
  EXPECT_EQ(out.x, 20);
  EXPECT_EQ(pixel(out.image, 0, 0), (Color{0, 255, 0, 255}));
  EXPECT_EQ(pixel(out.image, 39, 39).a, 255) << "the shade over it is another element";
  EXPECT_EQ(pixel(out.image, 39, 39).g, 255);

  // A group of straight strokes only: its box is its ink, not a box reaching back to the origin.
  const char* whiskers = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">
    <g id="whiskers" stroke="#000000" stroke-width="4"><path d="M120 100 H160"/><path d="M120 110 L160 118"/><path d="M120 120 V130"/></g>
  </svg>)";
  options.element = "whiskers";
  options.scale = 1;
  ASSERT_TRUE(renderSvgText(whiskers, "/tmp/whiskers.svg", options, out, error)) << error;
  // The strokes start at x 120 and y 100 and are 4 wide, so half a stroke puts the ink's edges at
  // 118 and 98. It spans roughly 42 by 32, and the limits below leave a few pixels for soft edges.
  EXPECT_NEAR(out.x, 118, 1);
  EXPECT_NEAR(out.y, 98, 1);
  EXPECT_LE(out.image.width, 46);
  EXPECT_LE(out.image.height, 36);

  options.element = "missing";
  EXPECT_FALSE(renderSvgText(kDrawing, "/tmp/drawing.svg", options, out, error));
  EXPECT_THAT(error, HasSubstr("no element #missing"));
}

TEST(Render, BorderSurroundsTheShapeAndPadAddsRoom) {
  Image dot(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) dot.at(x, y)[0] = 200, dot.at(x, y)[3] = 255;
  // Padding by 2 and a border of 3 move the dot to pixels 5 to 8. Pixel (7, 3) is 2 above it,
  // within the border's reach; the corner is 5 away on both axes, about 7.1 in a straight line, so
  // it stays clear.
  auto cut = border(pad(dot, 2), 3, {255, 255, 255, 255});
  EXPECT_EQ(cut.width, 4 + 4 + 6);
  EXPECT_EQ(pixel(cut, 7, 7), (Color{200, 0, 0, 255})) << "the picture stays on top";
  EXPECT_EQ(pixel(cut, 7, 3), (Color{255, 255, 255, 255})) << "a border pixel beside the shape";
  EXPECT_EQ(pixel(cut, 0, 0).a, 0) << "the corner is beyond the round border";
}

TEST(Render, ImagesRoundTripThroughPngAndJpeg) {
  Image image(3, 2);
  // The 24 bytes run from 0 to 230, which gives every pixel a partial alpha; PNG must bring back
  // even the colours of nearly transparent pixels exactly.
  for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = uint8_t(i * 10);
  std::vector<uint8_t> png, jpeg;
  std::string error;
  ASSERT_TRUE(encodePng(image, png, error)) << error;
  Image back;
  ASSERT_TRUE(decodeImage(png, back, error)) << error;
  EXPECT_EQ(back.rgba, image.rgba);
  ASSERT_TRUE(encodeJpeg(image, 90, {255, 255, 255, 255}, jpeg, error)) << error;
  ASSERT_TRUE(decodeImage(jpeg, back, error)) << error;
  EXPECT_EQ(back.width, 3);
  // JPEG stores no alpha, so a pixel that went in with alpha 30 comes back opaque.
  EXPECT_EQ(pixel(back, 0, 0).a, 255);
  EXPECT_FALSE(decodeImage({1, 2, 3, 4}, back, error));
}
