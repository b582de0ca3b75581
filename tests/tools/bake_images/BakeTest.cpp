/*
 * Bakes the fixture art from end to end and checks the output by reading images back, by loading
 * files with the engine's own loaders and by comparing whole output trees. Each test makes its own
 * Bakery, changes its art or context if needed, and then calls bake(), where an empty string means
 * success. Failure cases look for a fragment of the error text instead. The engine's file search
 * paths and sprite frame cache are singletons, so entries added there outlive the Bakery that made
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "Bake.h"
#include "core/Files.h"
#include "physics/PhysicsBodyFile.h"
#include "render/Label.h"
#include "render/ParticleSystem.h"
#include "render/SpriteFrame.h"
#include "ui/LayoutReader.h"

namespace fs = std::filesystem;
using namespace bake::images;
using testing::HasSubstr;

namespace {

// Keys are paths relative to the folder, so trees in different places can be compared name by
// name. Folders themselves are left out, which means an empty one goes unnoticed.
std::map<std::string, std::string> everyFile(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = readAll(e.path().string());
  return files;
}

Image picture(const std::string& file) {
  Image image;
  std::string error;
  // A failed read marks the test as failed but does not stop it, so the caller still gets an image
  // and goes on to use it.
  EXPECT_TRUE(readImage(file, image, error)) << file << ": " << error;
  return image;
}

}  // namespace

TEST(Bake, VariantsOfOneDrawingBecomeTheirOwnFiles) {
  Bakery bakery;
  ASSERT_EQ(bakery.bake(), "");
  // One drawing at half size; the purple lion swaps its colours by value.
  auto zero = picture(bakery.out("lion.png"));
  EXPECT_EQ(zero.width, 320);
  auto purple = picture(bakery.out("lion/purple.png"));
  // The same point is sampled in all three variants, since they share one drawing and size. It
  // lies inside a painted area: #ffc64b in the plain lion, #a37ff5 in the purple one and fully
  // transparent in the line art.
  auto* face = zero.at(160, 100);
  auto* recoloured = purple.at(160, 100);
  EXPECT_EQ((std::array{face[0], face[1], face[2]}), (std::array<uint8_t, 3>{0xff, 0xc6, 0x4b}));
  EXPECT_EQ((std::array{recoloured[0], recoloured[1], recoloured[2]}), (std::array<uint8_t, 3>{0xa3, 0x7f, 0xf5}));
  auto lines = picture(bakery.out("lion/lineart.png"));
  EXPECT_EQ(lines.at(160, 100)[3], 0) << "a paint region of the line art is clear";

  auto jpeg = picture(bakery.out("background/screen.jpg"));
  EXPECT_EQ(jpeg.width, 375);
  EXPECT_EQ(jpeg.height, 667);
}

TEST(Bake, TheEngineReadsTheBakedFontParticlesAndLayout) {
  Bakery bakery;
  ASSERT_EQ(bakery.bake(), "");
  // The loaders below are given names relative to the output folder, so it has to be a search path
  // before the first of them runs.
  engine::Files::instance().addSearchPath(bakery.out(""), true);

  auto font = engine::BitmapFont::load("fonts/font_number.fnt");
  ASSERT_NE(font, nullptr);
  // The space needs a glyph as well, although it draws nothing, because the label below contains
  // spaces.
  for (char32_t c : std::u32string(U"0123456789 +-=")) EXPECT_NE(font->glyph(c), nullptr) << char(c);
  EXPECT_EQ(font->glyph(U'A'), nullptr);
  EXPECT_GT(font->lineHeight(), 64);
  auto label = engine::Label::createWithBitmapFont("fonts/font_number.fnt", "12 = 3");
  EXPECT_NE(label->letter(0), nullptr);
  EXPECT_EQ(label->letter(2), nullptr) << "a space has no sprite";
  // Letters are indexed by their place in the text, so 0 is "1", 1 is "2" and 2 is the space. A
  // growing x shows that the advance of the first glyph was read.
  EXPECT_GT(label->letter(1)->position().x, label->letter(0)->position().x);

  auto particles = engine::ParticleSystem::create("particles/particle_sparkle.plist");
  EXPECT_EQ(particles->totalParticles(), 40);
  EXPECT_FLOAT_EQ(particles->duration(), 0.5f);
  EXPECT_TRUE(particles->isBlendAdditive());
  ASSERT_NE(particles->texture(), nullptr);
  EXPECT_EQ(particles->texture()->width(), 320);

  engine::SpriteFrameCache::instance().addSpriteFrames("plistFile/uigame.plist");
  auto root = engine::LayoutReader::load("studio/NumberScene.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->children().size(), 3u);
  EXPECT_NE(root->childByName("head"), nullptr);
}

TEST(Bake, ABodyFileBecomesThePropertyListTheBodyLoaderReads) {
  Bakery bakery;
  // The leading comment line is part of the test: body files may contain comments. The path below
  // bodies/ is kept and only the extension changes, so bodies/images/Box.json is loaded as
  // images/Box.plist.
  bakery.write("bodies/images/Box.json", R"(// one square body
    {"metadata": {"format": 1}, "bodies": {"box": {"anchorpoint": "{0.5,0.5}", "is_dynamic": false,
      "affected_by_gravity": false, "allows_rotation": false, "linear_damping": 0, "angular_damping": 0,
      "velocity_limit": 0, "angular_velocity_limit": 0,
      "fixtures": [{"density": 2.5, "friction": 0.5, "restitution": 0, "tag": 7, "group": 0, "category_mask": 1,
                    "collision_mask": -1, "contact_test_mask": -1, "fixture_type": "POLYGON",
                    "polygons": [["{0,0}", "{10,0}", "{10,10}", "{0,10}"]]}]}}})");
  ASSERT_EQ(bakery.bake(), "");
  engine::Files::instance().addSearchPath(bakery.out(""), true);
  engine::PhysicsBodyFile bodies;
  ASSERT_TRUE(bodies.load("images/Box.plist"));
  EXPECT_EQ(bodies.names(), std::vector<std::string>{"box"});

  Bakery wrong;
  // Metadata is present here but its format is 2 rather than 1, and that is reported with the same
  // message as a need for metadata.
  wrong.write("bodies/images/Box.json", R"({"metadata": {"format": 2}, "bodies": {}})");
  EXPECT_THAT(wrong.bake(), HasSubstr("art/bodies/images/Box.json: needs \"metadata\""));
}

TEST(Bake, ABadSourceStopsTheBakeWithTheFileAndTheReason) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  std::vector<Case> cases = {
      {"images/broken.svg", "<svg><g></svg>", "art/images/broken.svg: not readable XML"},
      {"images/frame.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><image href="gone.png"/></svg>)",
       "art/images/frame.svg: refers to art/images/gone.png, which does not exist"},
      {"images/other.json", R"({"source": "lion.svg", "out": "other.png", "colors": {"#010203": "#ffffff"}})",
       "art/images/lion.svg: the colour #010203 is not in the drawing"},
      {"images/lion.json", R"({"scael": 2})", "art/images/lion.json: unknown setting \"scael\""},
      {"images/ghost.json", R"({"source": "ghost.svg"})", "the drawing art/images/ghost.svg does not exist"},
      {"images/tiles/blue.json", R"({"source": "red.svg", "out": "tiles/red.png"})", "also made by"},
      {"images/plistFile/uigame.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)",
       "plistFile/uigame.png is also made from"},
      {"atlases/extra.json", R"({"images": ["nothing/*.png"]})", "art/atlases/extra.json: no picture matches"},
      {"fonts/odd.json", R"({"font": "nowhere/None.ttf", "chars": "1"})", "art/fonts/odd.json: the font nowhere"},
      {"fonts/latin.json", R"({"font": "quicksand/Quicksand-Bold.ttf", "chars": "a\u4e00"})", "no glyph for U+4E00"},
      {"particles/bad.json", R"({"speeed": 3})", "art/particles/bad.json: unknown setting \"speeed\""},
      {"particles/bad.json", R"({"textureFileName": "spark.png"})", "no picture spark.png"},
      {"layouts/bad.json", R"({"type": "Sprite", "image": "lion/head.png"})", "art/layouts/bad.json: no picture"},
      {"layouts/bad.json", R"({"type": "Widgetish"})", "unknown type Widgetish"},
  };
  for (auto& c : cases) {
    // A new tree for each row keeps one bad file from causing the error expected of the next.
    Bakery bakery;
    bakery.write(c.file, c.text);
    EXPECT_THAT(bakery.bake(), HasSubstr(c.expected)) << c.file;
  }
}

TEST(Bake, AnEncryptedAtlasNeedsAKey) {
  Bakery bakery;
  // The context is read when bake() is called, so clearing the key after construction still takes
  // effect.
  bakery.context.atlasKey = "";
  EXPECT_THAT(bakery.bake(), HasSubstr("encrypted atlases need --atlas-key"));
}

TEST(Bake, TwoBakesGiveTheSameBytes) {
  // The two trees lie in folders with different names, so a folder path written into any output
  // would show up as a difference.
  Bakery first, second;
  ASSERT_EQ(first.bake(), "");
  ASSERT_EQ(second.bake(), "");
  auto a = everyFile(first.dir / "out"), b = everyFile(second.dir / "out");
  // Without a lower bound, two empty outputs would pass as equal.
  EXPECT_GE(a.size(), 12u);
  // count() has to come first: b[name] on a missing name would insert an empty entry and upset the
  // size comparison below, which is there to catch files found only in the second bake.
  for (auto& [name, bytes] : a) EXPECT_TRUE(b.count(name) && b[name] == bytes) << name;
  EXPECT_EQ(a.size(), b.size());
}

TEST(Bake, ASecondBakeMakesOnlyWhatChanged) {
  Bakery bakery;
  bake::RunResult result;
  ASSERT_EQ(bakery.bake(&result), "");
  // Each bake overwrites result, so the first total is saved for comparison with the number
  // skipped later.
  int all = result.made;
  EXPECT_GE(all, 9);
  ASSERT_EQ(bakery.bake(&result), "");
  EXPECT_EQ(result.made, 0);
  EXPECT_EQ(result.skipped, all);

  // The lion's drawing makes its four pictures, the atlas with its head and the sheet that shows it.
  auto svg = bakery.art("images/lion.svg");
  // Only the time changes, not the content, and that alone must cause a new bake. Moving it two
  // seconds ahead keeps the step visible where file times are coarse.
  fs::last_write_time(svg, fs::last_write_time(svg) + std::chrono::seconds(2));
  ASSERT_EQ(bakery.bake(&result), "");
  // The head adds no job of its own because it is packed into the atlas and not written loose, so
  // the three loose pictures, the atlas and the sheet make 5.
  EXPECT_EQ(result.made, 3 + 1 + 1);
}
