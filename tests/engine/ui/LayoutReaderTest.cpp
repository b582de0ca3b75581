/*
 * Loads layout files by name through LayoutReader and checks the node tree that comes back. One
 * test walks a complete fixture file and then taps a button from it; the others write small JSON
 * texts into a scratch folder to see which faults reject a file and which are merely reported.
 * Both folders are added to the Files search path in SetUp. The inherited missing list records the
 * reported names, so tests that load several files clear it before each load.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Files.h"
#include "engine/ui/UiTestSupport.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/LayoutReader.h"
#include "ui/PageView.h"
#include "ui/Text.h"

using namespace engine;
using namespace uitest;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

class Layouts : public UiTest {
 protected:
  void SetUp() override {
    // The base comes first: it installs the missing observer and starts the scene that the tests
    // use.
    UiTest::SetUp();
    // The fixtures are located from this source file's compiled-in path, so the source tree must
    // still be there when the test runs.
    Files::instance().addSearchPath((fs::path(__FILE__).parent_path() / "fixtures").string() + "/");
    scratch = fs::temp_directory_path() / ("ui-layouts-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    Files::instance().addSearchPath(scratch.string() + "/");
    // Registers key.png as an 80 x 40 frame in the sprite frame cache, so no picture file is
    // needed; btn3 takes its content size from it.
    addFrame("key.png", 80, 40);
  }
  void TearDown() override {
    fs::remove_all(scratch);
    // The base goes last, undoing SetUp in reverse order.
    UiTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(scratch / name) << text; }
  fs::path scratch;
};

}  // namespace

TEST_F(Layouts, AFileGivesItsNamedChildrenWithTagsPositionsAndKinds) {
  auto root = LayoutReader::load("layouts/keypad.csb");
  ASSERT_TRUE(root);
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(root->source(), "layouts/keypad.csb");
  EXPECT_EQ(root->name(), "keypad");
  EXPECT_EQ(root->contentSize(), (Size{750, 1100}));
  // Only direct children count; glow, row0 and row1 sit deeper, inside btn3 and list.
  EXPECT_EQ(root->children().size(), 8u);

  // The cast also tests the kind: a node of another class gives null and stops the test at the
  // next line.
  auto* dot = dynamic_cast<Sprite*>(root->childByName("DOT_1_0"));
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->tag(), 0);
  EXPECT_EQ(dot->position(), Vec2(100.5f, 200));
  EXPECT_EQ(dot->anchor(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(dot->scale(), 0.5f);
  EXPECT_EQ(dot->color(), (Color3B{255, 0, 0}));
  EXPECT_EQ(dot->opacity(), 128);
  EXPECT_EQ(root->childByName("screen")->tag(), 2);

  auto* key = dynamic_cast<Button*>(root->childByName("btn3"));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->tag(), 3);
  EXPECT_EQ(key->localZ(), 4);
  EXPECT_EQ(key->source(), "key.png");
  EXPECT_EQ(key->contentSize(), (Size{80, 40}));
  EXPECT_EQ(key->rotation(), 15);
  EXPECT_EQ(key->scaleY(), 2);
  Node* glow = key->childByName("glow");
  ASSERT_TRUE(glow);
  // The child hangs directly on the button, with no container node in between.
  EXPECT_EQ(glow->parent(), key);
  EXPECT_FALSE(glow->isVisible());

  auto* list = dynamic_cast<Layout*>(root->childByName("list"));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->isClippingEnabled());
  EXPECT_EQ(list->childByName("row0")->position(), Vec2(30, 280));
  EXPECT_EQ(list->childByName("row1")->position(), Vec2(175, 260));

  auto* strip = dynamic_cast<ScrollView*>(root->childByName("strip"));
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->direction(), ScrollView::Direction::Horizontal);
  EXPECT_TRUE(strip->isBounceEnabled());
  EXPECT_EQ(strip->innerContainerSize(), (Size{300, 100}));
  auto* pages = dynamic_cast<PageView*>(root->childByName("pages"));
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->pageCount(), 2u);
  auto* sound = dynamic_cast<CheckBox*>(root->childByName("sound"));
  ASSERT_TRUE(sound);
  EXPECT_TRUE(sound->isSelected());
  auto* caption = dynamic_cast<Text*>(root->childByName("caption"));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->string(), "12");
  EXPECT_FALSE(caption->isVisible());

  // The buttons of a loaded file work like any other.
  scene->addChild(root);
  int clicks = 0;
  key->addClickEventListener([&](Widget*) { ++clicks; });
  // The tap sends its press and release at one point without a frame between them, and it must hit
  // the button with its rotation of 15 and its vertical scale of 2 in force.
  Finger().tap(300, 400);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Layouts, AMissingOrGarbledFileGivesOneMissingLineAndNothing) {
  // In order: JSON that breaks off, a root that is no object, an unknown type, a tag that is text,
  // a position with one coordinate, children that are no array, a bad grandchild and a file
  // without content.
  const std::pair<const char*, const char*> files[] = {
      {"cut.csb", R"({"type": "Node", "children": [)"},
      {"list.csb", "[1, 2, 3]"},
      {"rocket.csb", R"({"type": "Rocket"})"},
      {"words.csb", R"({"tag": "three"})"},
      {"point.csb", R"({"position": [1]})"},
      {"kids.csb", R"({"children": {"name": "x"}})"},
      {"deep.csb", R"({"children": [{"children": [5]}]})"},
      {"empty.csb", ""},
  };
  for (auto [name, text] : files) {
    write(name, text);
    missing.clear();
    // No partial tree is returned: in deep.csb the outer node and its child are well formed, yet
    // the 5 below them rejects the whole file.
    EXPECT_FALSE(LayoutReader::load(name)) << name;
    // ElementsAre demands exactly this one entry, so a fault found deep in the tree must not be
    // reported again at each level above it.
    EXPECT_THAT(missing, ElementsAre(name));
  }
  missing.clear();
  // Here no file exists at all, unlike empty.csb, which exists with no content; the outcome is the
  // same.
  EXPECT_FALSE(LayoutReader::load("layouts/none.csb"));
  EXPECT_THAT(missing, ElementsAre("layouts/none.csb"));
}

TEST_F(Layouts, PicturesMissingFromAFileAreReportedButTheTreeStands) {
  write("holes.csb", R"({"children": [{"type": "Sprite", "name": "a", "tag": 4, "image": "gone.png"},
                                      {"type": "Button", "name": "b", "image": "gone2.png", "frame": true}]})");
  auto root = LayoutReader::load("holes.csb");
  ASSERT_TRUE(root);
  // A missing picture costs the node only its image: it keeps its name and tag and its place in
  // the tree.
  EXPECT_EQ(root->childByName("a")->tag(), 4);
  EXPECT_TRUE(root->childByName("b"));
  // The names are expected in the order in which the children stand in the file.
  EXPECT_THAT(missing, ElementsAre("gone.png", "gone2.png"));
}
