/*
 * Bakes the sample lion rig into a temporary folder and checks the result by loading, posing and
 * drawing it with the engine itself. Most tests go through bake(), which plans an art folder and
 * runs one job, and then read the files that job wrote. Tests of bad input stop earlier, at
 * planErrors(), which writes an altered rig or drawing and returns what planning reports. Player
 * steps an animation through time so that single bones and slots can be measured. The tests share
 * the engine's singletons and one folder name per process, so the fixture has to clear both
 * between tests.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FilmStrip.h"
#include "core/Files.h"
#include "images/Raster.h"
#include "render/GraphicsContext.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "rigs/Rig.h"
#include "rigs/Rigs.h"
#include "scene/Director.h"
#include "skeleton/AnimatedSkeleton.h"
#include "skeletonnode/SkeletonNode.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;

namespace {

const std::string kArt = ART_DIR;
const std::string kSampleRig = kArt + "/rigs/lion.rig.json";
// A drawing point (x, y) lands in the skeleton at ((x - 320) * 0.5, (706 - y) * 0.5). These repeat
// values of the rig file by hand, so a change there must be made here too.
constexpr double kScale = 0.5, kOriginX = 320, kOriginY = 706;  // as the sample rig says

class RigsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process get
    // the same path, so they rely on TearDown to empty it.
    folder = fs::temp_directory_path() / ("rigs-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The singletons outlive a test, while the next test may bake other content to the same paths,
    // so the scene and the cached frames and textures go before the files do.
    engine::Director::instance().reset();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAll();
    fs::remove_all(folder);
  }

  // Plans the art folder and runs the job that makes `output`.
  void bake(const std::string& artDir, const std::string& output = "spine/lion.json", const std::string& key = "") {
    bake::Context context{artDir, (folder / "out").string(), (folder / "work").string(), key};
    bake::Plan plan;
    bake::planRigs(context, plan);
    // A failed ASSERT leaves only this helper, not the test that called it, which is why callers
    // go on to check that the baked files exist or load.
    ASSERT_THAT(plan.errors, testing::IsEmpty());
    for (auto& job : plan.jobs)
      if (job.outputs.front() == output) {
        std::string error;
        ASSERT_TRUE(job.run(context, error)) << error;
        return;
      }
    FAIL() << "no job makes " << output;
  }
  std::string out(const std::string& name) const { return (folder / "out" / name).string(); }

  // The errors of planning an art folder holding the sample drawing, the motions and this rig file.
  std::vector<std::string> planErrors(const json& rig, const std::string& svg = "") {
    // The folder is left in place afterwards, so a test can call this to set up an art folder and
    // then bake from it.
    auto art = folder / "art";
    fs::create_directories(art / "rigs");
    // One test calls this many times on the same folder, and without overwriting the second copy
    // would throw.
    fs::copy_file(kArt + "/rigs/motions.json", art / "rigs/motions.json", fs::copy_options::overwrite_existing);
    if (svg.empty())
      fs::copy_file(kArt + "/rigs/lion.svg", art / "rigs/lion.svg", fs::copy_options::overwrite_existing);
    else
      std::ofstream(art / "rigs/lion.svg") << svg;
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // planning reads it.
    std::ofstream(art / "rigs/lion.rig.json") << rig.dump();
    bake::Context context{art.string(), (folder / "out").string(), (folder / "work").string(), ""};
    bake::Plan plan;
    bake::planRigs(context, plan);
    return plan.errors;
  }

  // Parses the file anew on each call, so a test can change its copy without touching the next
  // case.
  static json sampleRig() {
    std::ifstream in(kSampleRig);
    return json::parse(in);
  }

  fs::path folder;
};

// Samples a bone's local pose through the engine while an animation plays.
struct Player {
  // The animation plays once, without looping, so sampling at its full duration shows the end pose
  // and not the start of another round. The update by zero applies the first pose, so bones can be
  // read before at() is called.
  explicit Player(engine::Ptr<engine::SkeletonData> data, const std::string& animation) : animated(data) {
    animated.state().setAnimation(0, animation, false);
    animated.update(0);
    duration = data->duration(animation);
  }
  // Takes a time since the start, while the engine wants the step since the last update: going
  // from 0.25 to 0.75 passes 0.5. Callers ask for times in rising order, as an earlier one would
  // give a negative step.
  void at(float t) {
    animated.update(t - now);
    now = t;
  }
  // The skeleton must have a bone of this name, because the result of the search is dereferenced
  // at once. The same holds for the slot below.
  engine::Bone& bone(const std::string& name) { return *animated.skeleton().findBone(name); }
  std::string attachment(const std::string& slot) { return animated.skeleton().findSlot(slot)->attachmentName(); }

  engine::AnimatedSkeleton animated;
  float duration = 0, now = 0;
};

}  // namespace

TEST_F(RigsTest, TheSampleBakesIntoASkeletonWithBonesAtThePivotsOfItsGroups) {
  bake(kArt);
  auto data = engine::SkeletonData::load(out("spine/lion.json"));
  ASSERT_TRUE(data);
  // part -> parent, pivot in the drawing
  struct Expected {
    const char *name, *parent;
    double x, y;
  };
  const Expected parts[] = {{"tail", "root", 440, 620},     {"tuft", "tail", 558, 514},
                            {"body", "root", 320, 680},     {"head", "root", 320, 430},
                            {"ear_left", "head", 246, 184}, {"ear_right", "head", 394, 184},
                            {"mouth", "head", 320, 334},    {"eyes", "head", 320, 244}};
  // The extra bone is the root, which has no row in the table: eight parts make nine bones.
  ASSERT_EQ(data->bones().size(), std::size(parts) + 1);
  EXPECT_EQ(data->bones()[0].name, "root");
  engine::Skeleton skeleton(data);
  // World positions are worked out here from the set-up pose, so this has to come before they are
  // read.
  skeleton.updateWorldTransform();
  for (auto& part : parts) {
    SCOPED_TRACE(part.name);
    int index = data->findBone(part.name);
    ASSERT_GE(index, 0);
    // A parent is stored as an index into the same list of bones. The root is not in the table, so
    // its own parent is never looked up.
    EXPECT_EQ(data->bones()[size_t(data->bones()[size_t(index)].parent)].name, part.parent);
    auto world = skeleton.findBone(part.name)->worldPosition();
    // The tail's pivot (440, 620) becomes (60, 43). The vertical difference is taken the other way
    // round because y grows downwards in the drawing and upwards in the skeleton.
    EXPECT_NEAR(world.x, (part.x - kOriginX) * kScale, 1e-3);
    EXPECT_NEAR(world.y, (kOriginY - part.y) * kScale, 1e-3);
  }
  // Pieces of a part drawn over its child parts are slots of their own, so the drawing order stays as drawn.
  std::vector<std::string> slots;
  for (auto& slot : data->slots()) slots.push_back(slot.name);
  // The head takes three slots: one under the ears, head_2 between the ears and the mouth, and
  // head_3 between the mouth and the eyes. The order is part of the check.
  EXPECT_THAT(slots, testing::ElementsAre("tail", "tuft", "body", "head", "ear_left", "ear_right", "head_2", "mouth",
                                          "head_3", "eyes"));
  EXPECT_TRUE(data->findSkin("snow"));
  for (auto* name : {"idle", "blink", "hop", "wag", "squash"}) EXPECT_TRUE(data->findAnimation(name)) << name;
}

TEST_F(RigsTest, ARigInALinkedFolderIsFound) {
  auto art = folder / "art";
  fs::create_directories(art);
  // The link is the rigs folder itself, inside a real art folder, so planning has to follow it to
  // find the rig.
  fs::create_directory_symlink(kArt + "/rigs", art / "rigs");
  bake(art.string());
  EXPECT_TRUE(fs::exists(out("spine/lion.json")));
}

TEST_F(RigsTest, TheSetUpPoseDrawnByTheEngineMatchesTheWholeDrawing) {
  bake(kArt);
  bake::images::Rendered whole;
  std::string error;
  bake::images::RenderOptions options;
  // The drawing is rendered at the rig's own scale, so that it and the engine's frame can be
  // compared pixel by pixel.
  options.scale = kScale;
  ASSERT_TRUE(bake::images::renderSvg(kArt + "/rigs/lion.svg", options, whole, error)) << error;
  const int w = whole.image.width, h = whole.image.height;

  engine::Director::instance().setVisibleSize({float(w), float(h)});
  auto gfx = engine::GraphicsContext::create(w, h);
  ASSERT_TRUE(gfx);
  auto skins = {std::string("default"), std::string("snow")};
  for (auto& skin : skins) {
    SCOPED_TRACE(skin);
    auto lion = engine::SkeletonNode::create(out("spine/lion.json"), out("spine/lion.atlas"));
    ASSERT_TRUE(lion);
    lion->setSkin(skin);
    // The skeleton's origin is at (160, 353) in the scaled drawing, measured from the top. The
    // engine measures from the bottom, hence the subtraction from the height.
    lion->setPosition(float(kOriginX * kScale), float(h - kOriginY * kScale));
    auto scene = engine::Scene::create();
    scene->addChild(lion);
    engine::Director::instance().runWithScene(scene);
    gfx->drawFrame({1, 1, 1, 1});
    auto drawn = gfx->readPixels();
    ASSERT_TRUE(drawn);
    fs::create_directories(PICTURE_DIR);
    // Saved before the comparison, so that a mismatch leaves a picture to look at.
    drawn->savePng(std::string(PICTURE_DIR) + "/setup-" + skin + ".png");

    // The whole drawing over white, against the engine's frame: only edges may differ, and only a little.
    int differ = 0, inked = 0, grey = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = whole.image.at(x, y);
        // Blends a channel with straight alpha over the white that the frame was cleared to. A
        // black pixel at alpha 128 gives 255 * 127 / 255 = 127.
        auto over = [&](int c) { return (p[c] * p[3] + 255 * (255 - p[3])) / 255; };
        auto q = drawn->pixel(x, y);
        if (p[3] > 128) ++inked;
        // Only the default skin is held against the drawing, since another skin is meant to have
        // other colours. A pixel counts once if any channel is off by more than 48 of 255.
        if (skin == "default" &&
            (std::abs(over(0) - q.r) > 48 || std::abs(over(1) - q.g) > 48 || std::abs(over(2) - q.b) > 48))
          ++differ;
        // Grey means channels within 24 of each other and a middling red, which leaves out the
        // white background and dark lines.
        if (std::abs(q.r - q.g) < 24 && std::abs(q.g - q.b) < 24 && q.r < 240 && q.r > 120) ++grey;
      }
    if (skin == "default") {
      // A nearly blank reference would prove little, so over a quarter of it must be inked. The
      // limit below is one percent of that: with 40000 inked pixels, at most 399 may differ.
      EXPECT_GT(inked, w * h / 4);
      EXPECT_LT(differ, inked / 100) << differ << " of " << inked << " pixels differ";
    } else {
      EXPECT_GT(grey, inked / 4) << "the snow skin shows its own colours";
    }
    // The next skin gets a scene of its own, so the running one is dropped first.
    engine::Director::instance().reset();
  }
}

TEST_F(RigsTest, EachMotionDoesWhatItsNameSays) {
  bake(kArt);
  auto data = engine::SkeletonData::load(out("spine/lion.json"));
  ASSERT_TRUE(data);
  {
    SCOPED_TRACE("idle breathes and loops back to its start");
    Player idle(data, "idle");
    EXPECT_FLOAT_EQ(idle.bone("body").scaleY, 1);
    idle.at(1.08f);
    // At this moment the body is taller and also narrower than at rest, and both have to return by
    // the end.
    EXPECT_NEAR(idle.bone("body").scaleY, 1.035, 1e-3);
    EXPECT_LT(idle.bone("body").scaleX, 1);
    idle.at(idle.duration);
    EXPECT_NEAR(idle.bone("body").scaleY, 1, 1e-4);
    EXPECT_NEAR(idle.bone("tail").rotation, 0, 1e-3);
  }
  {
    SCOPED_TRACE("blink shows the closed eyes briefly");
    Player blink(data, "blink");
    int closed = 0, frames = 0;
    for (float t = 0; t <= blink.duration; t += 0.01f, ++frames) {
      blink.at(t);
      // Adds one for each sample that shows the closed drawing. At 100 samples a second, more than
      // 10 of them means the eyes stay shut for about a tenth of a second.
      closed += blink.attachment("eyes") == "eyes_closed";
    }
    EXPECT_GT(closed, 10);
    EXPECT_LT(closed, frames / 8);
    EXPECT_EQ(blink.attachment("eyes"), "eyes");
  }
  {
    SCOPED_TRACE("hop crouches, goes up and lands");
    Player hop(data, "hop");
    float highest = 0, highestAt = 0, crouch = 1;
    // The small margin lets the last sample count even when the added float steps end slightly
    // past the duration.
    for (float t = 0; t <= hop.duration + 1e-4f; t += 0.01f) {
      hop.at(t);
      if (hop.bone("root").y > highest) highest = hop.bone("root").y, highestAt = t;
      // Only the first 0.3 seconds count, so a squeeze on landing cannot pass for the crouch
      // before the jump.
      if (t < 0.3f) crouch = std::min(crouch, hop.bone("root").scaleY);
    }
    // A height of 150 in the drawing is 75 in the skeleton. The tolerance allows for the peak
    // falling between two samples.
    EXPECT_NEAR(highest, 150 * kScale, 1);
    EXPECT_GT(highestAt, 0.4f);
    EXPECT_LT(highestAt, 0.65f);
    EXPECT_LT(crouch, 0.9f) << "the crouch before the jump";
    hop.at(hop.duration);
    EXPECT_NEAR(hop.bone("root").y, 0, 1e-3);
    EXPECT_NEAR(hop.bone("root").scaleY, 1, 1e-3);
  }
  {
    SCOPED_TRACE("wag turns the tail both ways and back");
    Player wag(data, "wag");
    float most = 0, least = 0;
    for (float t = 0; t <= wag.duration; t += 0.01f) {
      wag.at(t);
      most = std::max(most, wag.bone("tail").rotation), least = std::min(least, wag.bone("tail").rotation);
    }
    // Sampling every hundredth of a second can miss the exact turning point, hence the tolerance
    // of 0.2 degrees.
    EXPECT_NEAR(most, 22, 0.2);
    EXPECT_NEAR(least, -22, 0.2);
  }
  {
    SCOPED_TRACE("squash presses flat before it stretches");
    Player squash(data, "squash");
    // The two samples are at 0.175 and 0.385 seconds: first low and wide, then taller than at
    // rest.
    squash.at(0.7f * 0.25f);
    EXPECT_LT(squash.bone("body").scaleY, 0.9f);
    EXPECT_GT(squash.bone("body").scaleX, 1.1f);
    squash.at(0.7f * 0.55f);
    EXPECT_GT(squash.bone("body").scaleY, 1.05f);
  }
}

TEST_F(RigsTest, RepeatAndDelayLayCopiesOfAMotionEndToEnd) {
  bake::rigs::MotionLibrary motions;
  std::string error;
  ASSERT_TRUE(motions.load(kArt + "/rigs/motions.json", error)) << error;
  bake::rigs::Targets targets{{"root", "tail"}, {}};
  bake::rigs::AnimationBuilder builder;
  ASSERT_TRUE(motions.apply({{"motion", "wag"}, {"bone", "tail"}, {"period", 1}, {"repeat", 2}, {"delay", 0.5}},
                            targets, builder, error))
      << error;
  auto keys = builder.toJson(1)["bones"]["tail"]["rotate"];
  std::vector<double> times;
  for (auto& k : keys) times.push_back(k["time"]);
  // One wag has keys at 0, 0.25, 0.75 and 1 of its period. The first copy starts at 0.5 and the
  // second at 1.5, where the end of one and the start of the other share a key, so there are seven
  // keys and not eight. The end is 0.5 + 2 * 1 = 2.5.
  EXPECT_THAT(times, testing::ElementsAre(0.5, 0.75, 1.25, 1.5, 1.75, 2.25, 2.5));
  EXPECT_DOUBLE_EQ(builder.duration(), 2.5);

  // Without a closed drawing, a blink squeezes a bone to a slit and opens it again.
  bake::rigs::AnimationBuilder squeeze;
  ASSERT_TRUE(motions.apply({{"motion", "blink"}, {"bone", "tail"}, {"at", 1}, {"length", 0.2}, {"squeeze", 0.2}},
                            targets, squeeze, error))
      << error;
  auto scale = squeeze.toJson(1)["bones"]["tail"]["scale"];
  ASSERT_EQ(scale.size(), 4u);
  // The third key is still at the squeezed height, 0.08 seconds after the start at 1, and the
  // fourth is back at full height.
  EXPECT_DOUBLE_EQ(scale[2]["time"], 1.08);
  EXPECT_DOUBLE_EQ(scale[2]["y"], 0.2);
  EXPECT_DOUBLE_EQ(scale[3]["y"], 1);
  EXPECT_FALSE(motions.apply({{"motion", "blink"}, {"bone", "tail"}, {"at", 2.3}}, targets, squeeze, error));
  EXPECT_THAT(error, HasSubstr("the blink ends after the duration"));
}

TEST_F(RigsTest, ABadRigFailsWithItsFileAndTheReason) {
  // Replaces the sample's animations with a single one named test, so that an error can come only
  // from the motions or keys given here. A null value for the keys leaves them out of the rig.
  auto withAnimation = [](json motions, json keys = json()) {
    json rig = sampleRig();
    rig["animations"] = {{"test", {{"motions", motions}}}};
    if (!keys.is_null()) rig["animations"]["test"]["keys"] = keys;
    return rig;
  };
  json wagTail = {{"motion", "wag"}, {"bone", "tail"}};
  struct Case {
    const char* what;
    json rig;
    std::string reason;
  };
  // The braces matter: a list of name and value pairs becomes a JSON object, and one more pair of
  // braces around it makes an array holding that object, which is the form motions need.
  const std::vector<Case> cases = {
      {"a motion on a bone the drawing lacks", withAnimation({{{"motion", "wag"}, {"bone", "mane"}}}),
       "animation test: wag: unknown bone mane"},
      {"keys of a slot the drawing lacks",
       withAnimation(json::array(), {{"slots", {{"nose", {{"color", {{{"time", 0}, {"color", "ffffff"}}}}}}}}}),
       "unknown slot nose"},
      {"a parameter out of range", withAnimation({{{"motion", "wag"}, {"bone", "tail"}, {"angle", 500}}}),
       "wag: parameter angle = 500 is out of"},
      {"a parameter the motion lacks", withAnimation({{{"motion", "wag"}, {"bone", "tail"}, {"speed", 3}}}),
       "wag: unknown parameter speed"},
      {"a blink without its closed drawing", withAnimation({{{"motion", "blink"}, {"slot", "eyes"}}}),
       "blink: needs \"closed\""},
      {"a blink to a drawing the slot lacks",
       withAnimation({{{"motion", "blink"}, {"slot", "eyes"}, {"closed", "eyes_shut"}}}),
       "slot eyes has no drawing eyes_shut"},
      {"an unknown motion", withAnimation({{{"motion", "jump"}, {"bone", "root"}}}), "unknown motion jump"},
      {"two sources keying one timeline", withAnimation({wagTail, wagTail}), "keyed by both"},
      {"keys going back in time",
       withAnimation(json::array(), {{"bones", {{"head", {{"rotate", {{{"time", 1}}, {{"time", 0.5}}}}}}}}}),
       "not before the key before it"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto errors = planErrors(c.rig);
    // Exactly one error is wanted, so one mistake must not set off further reports.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::StartsWith((folder / "art/rigs/lion.rig.json").string() + ": "));
    EXPECT_THAT(errors[0], HasSubstr(c.reason));
  }

  json rig = sampleRig();
  // A skin maps colours of the drawing to new ones, so the first of the pair must occur in the
  // drawing.
  rig["skins"]["blue"] = {{"#123456", "#0000ff"}};
  EXPECT_THAT(planErrors(rig), testing::ElementsAre(HasSubstr("skin blue: the drawing has no #123456")));
  rig = sampleRig();
  rig["slots"] = {"tail", "mane"};
  EXPECT_THAT(planErrors(rig), testing::ElementsAre(HasSubstr("slots: \"mane\" is not a slot")));
  rig = sampleRig();
  rig["drawing"] = "nothing.svg";
  EXPECT_THAT(planErrors(rig), testing::ElementsAre(HasSubstr("nothing.svg: not readable XML")));

  std::ifstream in(kArt + "/rigs/lion.svg");
  std::string svg((std::istreambuf_iterator<char>(in)), {});
  std::string broken = svg;
  // The 20 characters are the whole attribute. It is the tuft's pivot, which is left with one
  // number where two are needed.
  broken.replace(broken.find("data-pivot=\"558 514\""), 20, "data-pivot=\"558\"");
  EXPECT_THAT(planErrors(sampleRig(), broken), testing::ElementsAre(HasSubstr("part tuft: data-pivot")));
  std::string stray = svg;
  // The circle goes in just before the closing tag, so it is a direct child of the drawing and
  // belongs to no part.
  stray.replace(stray.find("</svg>"), 6, "<circle r=\"4\"/></svg>");
  EXPECT_THAT(planErrors(sampleRig(), stray), testing::ElementsAre(HasSubstr("drawn outside every part")));
}

TEST_F(RigsTest, TheFilmStripShowsEachAnimationFrameByFrame) {
  // Sealed, as the game's atlases may be: the strip opens it with the key.
  const std::string key = "00112233445566778899aabbccddeeff";
  json rig = sampleRig();
  rig["encrypted"] = true;
  // Called mainly to write the art folder that the next line bakes. It plans with an empty key, so
  // the encrypted flag alone must not be an error at that stage.
  ASSERT_THAT(planErrors(rig), testing::IsEmpty());
  bake((folder / "art").string(), "spine/lion.json", key);
  std::ifstream texture(out("spine/lion.png"), std::ios::binary);
  char magic[4] = {};
  texture.read(magic, 4);
  // A plain PNG would begin with its own signature, so these four letters show that the texture
  // was sealed.
  EXPECT_EQ(std::string(magic, 4), "NCZ1");
  preview::FilmOptions options;
  options.key = key;
  bake::images::Image strip;
  std::string error;
  ASSERT_TRUE(preview::filmStrip(out("spine/lion.json"), out("spine/lion.atlas"), {}, options, strip, error)) << error;
  std::vector<uint8_t> png;
  fs::create_directories(PICTURE_DIR);
  ASSERT_TRUE(bake::images::encodePng(strip, png, error));
  ASSERT_TRUE(bake::images::writeFile(std::string(PICTURE_DIR) + "/lion-film.png", png, error));
  // No animation was named for this strip, yet it has to be large: an empty list must not give an
  // empty strip.
  EXPECT_GT(strip.width, 8 * 100);
  EXPECT_GT(strip.height, 5 * 100);

  // The files and the key are the ones that just worked, so only the unknown name can make this
  // fail.
  EXPECT_FALSE(preview::filmStrip(out("spine/lion.json"), out("spine/lion.atlas"), {"fly"}, options, strip, error));
  EXPECT_THAT(error, HasSubstr("no animation fly"));
}
