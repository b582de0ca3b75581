/*
 * Loads one small rig, kept as JSON text, and checks its parsing, bone transforms, draw lists,
 * animation curves and the playback rules of AnimationState. Tests build a Skeleton for the set-up
 * pose, an AnimationState for timing alone, or an AnimatedSkeleton, whose update advances the
 * state and poses the skeleton. Events caused by calls such as setAnimation reach listeners at the
 * next update, which is why several tests call update(0) before moving time. Names that cannot be
 * resolved go to one process-wide observer, which MissingLog captures while it lives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/Files.h"
#include "core/Log.h"
#include "skeleton/AnimatedSkeleton.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// root at the origin; arm at (10, 0) turned 90 degrees; hand 60 along the arm, turned 30 more.
const char* kRig = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 60, "rotation": 30}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "eye", "bone": "root", "attachment": "eye_open", "color": "ff000080"},
    {"name": "hat", "bone": "arm", "attachment": "hat", "blend": "additive"},
    {"name": "stroke", "bone": "root", "attachment": "digit", "reveal": 0},
    {"name": "glow", "bone": "root"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"width": 100, "height": 50, "y": 25}},
      "eye": {"eye_open": {"width": 4, "height": 4, "y": 40}, "eye_closed": {"width": 4, "height": 1, "y": 40}},
      "hat": {"hat": {"image": "hats/top", "width": 10, "height": 10, "x": 60}},
      "stroke": {"digit": {"type": "ribbon", "image": "chalk", "width": 4, "path": [0, 0, 10, 0, 20, 0, 30, 0, 40, 0]}}
    },
    "red": {"body": {"body": {"image": "body_red", "width": 100, "height": 50, "y": 25}}}
  },
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [
      {"time": 0, "value": 0, "curve": [0.3333333, 0, 0.6666667, 0]}, {"time": 1, "value": 80}]}}},
    "lift": {"bones": {"arm": {"rotate": [{"time": 0, "value": -90}]}}, "duration": 0.5},
    "blink": {"duration": 1, "slots": {"eye": {"attachment": [
      {"time": 0, "name": "eye_open"}, {"time": 0.5, "name": "eye_closed"}, {"time": 0.6, "name": "eye_open"}]}}},
    "draw": {"slots": {"stroke": {"reveal": [{"time": 0, "value": 0}, {"time": 2, "value": 1}]}}},
    "hop": {"bones": {"root": {"translate": [{"time": 0, "curve": "easeOut"}, {"time": 0.5, "y": 10}, {"time": 1}]}}},
    "swap": {"drawOrder": [{"time": 0, "order": ["hat", "body", "eye", "stroke", "glow"]}]}
  }
})";

// The observer is one shared slot holding this object's address. The destructor empties it and
// does not restore an earlier observer, so two of these must not overlap, and one must not be
// copied or moved while in use.
struct MissingLog {
  MissingLog() {
    log::setMissingObserver([this](const std::string& what) { names.push_back(what); });
  }
  ~MissingLog() { log::setMissingObserver(nullptr); }
  std::vector<std::string> names;
};

Ptr<SkeletonData> rig(float scale = 1) { return SkeletonData::parse(kRig, "rig.json", scale); }

// The rig posed by one animation on track 0 after `time` seconds.
struct Posed {
  explicit Posed(const std::string& animation, float time = 0, bool loop = false) : animated(rig()) {
    entry = animated.state().setAnimation(0, animation, loop);
    // Runs even for time 0, since it is the update that writes the animation's values into the
    // skeleton.
    animated.update(time);
  }
  Bone& bone(const char* name) { return *animated.skeleton().findBone(name); }
  Slot& slot(const char* name) { return *animated.skeleton().findSlot(name); }
  AnimatedSkeleton animated;
  Ptr<TrackEntry> entry;
};

// Start, complete and end events as "kind name@time", time being the state's total time.
struct Recorder {
  explicit Recorder(AnimationState& state) {
    auto note = [this](const char* kind) {
      return [this, kind](TrackEntry& e) { lines.push_back(fmt::format("{} {}@{:g}", kind, e.animationName(), now)); };
    };
    state.setStartListener(note("start"));
    state.setCompleteListener(note("complete"));
    state.setEndListener(note("end"));
  }
  void run(AnimationState& state, float seconds, float step = 0.125f) {
    // The default step of 1/8 s is exact in binary, so times such as 0.5 and 1.25 are hit exactly.
    // A run of 3.5 s makes 28 steps.
    for (int i = 0, n = int(std::lround(seconds / step)); i < n; ++i) {
      // Moved before the update, because events fire inside it and must carry the time at its end.
      now = std::round((now + step) * 1000) / 1000;
      state.update(step);
    }
  }
  float now = 0;
  std::vector<std::string> lines;
};

}  // namespace

TEST(SkeletonData, LoadsTheRigFromTextAndFromFiles) {
  auto data = rig();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->bones().size(), 3u);
  EXPECT_EQ(data->bones()[2].parent, 1);
  EXPECT_EQ(data->slots()[2].blend, BlendMode::Additive);
  // The colour text ends in hex 80, the alpha: 128 of 255.
  EXPECT_FLOAT_EQ(data->slots()[1].color.a, 128.f / 255);
  EXPECT_FLOAT_EQ(data->duration("wave"), 1);
  EXPECT_FLOAT_EQ(data->duration("lift"), 0.5f);  // stated, not taken from the keys
  EXPECT_FLOAT_EQ(data->duration("draw"), 2);

  namespace fs = std::filesystem;
  // The process id keeps test runs that go on side by side out of each other's folder.
  auto root = fs::temp_directory_path() / ("skeleton-test-" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::string text = kRig;
  Files::writeAtomically((root / "rig.json").string(), text.data(), text.size());
  Files::instance().setSearchPaths({root.string()});
  auto loaded = SkeletonData::load("rig.json", 2);
  // Removed before the assertion, which on failure would leave the function with the folder still
  // in place.
  fs::remove_all(root);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->name(), "rig.json");
  EXPECT_FLOAT_EQ(loaded->bones()[1].x, 20);  // the load scale reaches positions
}

TEST(SkeletonData, ABadFileGivesNothingAndOneLineNamingIt) {
  std::string rigText = kRig;
  // Each case is rejected as a whole: parse returns an empty pointer and reports the given file
  // name once, however deep in the text the mistake lies.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", rigText.substr(0, rigText.size() / 2)},
      {"garbled", "\x89PNG\r\n\x1a\n garbage"},
      {"not an object", "[1, 2, 3]"},
      {"no bones", R"({"slots": []})"},
      {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
      {"slot on no bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
      {"wrong type", R"({"bones": [{"name": "a", "x": "ten"}]})"},
      {"key times go back", R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [
           {"time": 1}, {"time": 0.5}]}}}}})"},
      {"curve out of range", R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [
           {"time": 0, "curve": [2, 0, 0.5, 1]}, {"time": 1}]}}}}})"},
      {"ribbon of one point", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
           "skins": {"default": {"s": {"r": {"type": "ribbon", "width": 2, "path": [1, 1, 1, 1]}}}}})"},
  };
  for (const auto& [what, text] : cases) {
    MissingLog log;
    EXPECT_FALSE(SkeletonData::parse(text, "bad.json")) << what;
    EXPECT_THAT(log.names, ElementsAre("bad.json")) << what;
  }
  MissingLog log;
  Files::instance().setSearchPaths({"/nonexistent-folder"});
  EXPECT_FALSE(SkeletonData::load("rigs/none.json"));
  EXPECT_THAT(log.names, ElementsAre("rigs/none.json"));
}

TEST(Skeleton, BoneWorldTransformsComposeThroughTheHierarchy) {
  Skeleton skeleton(rig());
  Bone* hand = skeleton.findBone("hand");
  ASSERT_TRUE(hand);
  EXPECT_NEAR(hand->worldX(), 10, 1e-4);
  EXPECT_NEAR(hand->worldY(), 60, 1e-4);
  EXPECT_NEAR(hand->worldRotation(), 120, 1e-3);
  // The hand points at 120 degrees, so 10 along it adds (10 cos 120, 10 sin 120) = (-5, 8.66) to
  // (10, 60).
  glm::vec2 tip = hand->localToWorld({10, 0});
  EXPECT_NEAR(tip.x, 5, 1e-4);
  EXPECT_NEAR(tip.y, 60 + 10 * std::sqrt(3.f) / 2, 1e-4);

  skeleton.findBone("arm")->scaleX = 2;  // stretches the arm along its own x, which points up
  // The new scale reaches the hand's world position when the transforms are recomputed: its offset
  // of 60 becomes 120, still straight up from x 10.
  skeleton.updateWorldTransform();
  EXPECT_NEAR(hand->worldX(), 10, 1e-4);
  EXPECT_NEAR(hand->worldY(), 120, 1e-4);

  MissingLog log;
  EXPECT_EQ(skeleton.findBone("tail"), nullptr);
  EXPECT_THAT(log.names, ElementsAre("tail"));
}

TEST(Skeleton, SetUpPoseBoundsAndDrawListCoverTheVisibleAttachments) {
  Skeleton skeleton(rig());
  auto box = skeleton.boundingBox();
  // body: x -50..50, y 0..50; the hat on the upright arm reaches y 65; the unrevealed ribbon and empty glow add
  // nothing.
  EXPECT_NEAR(box.x, -50, 1e-4);
  EXPECT_NEAR(box.y, 0, 1e-4);
  EXPECT_NEAR(box.width, 100, 1e-4);
  // The hat's centre is 60 up the arm, at (10, 60), and half its height of 10 puts the top at 65.
  EXPECT_NEAR(box.height, 65, 1e-4);

  auto list = skeleton.drawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].slot, "body");
  EXPECT_EQ(list[0].image, "body");  // the image defaults to the attachment's name
  EXPECT_EQ(list[0].indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
  EXPECT_FLOAT_EQ(list[0].vertices[0].x, -50);  // bottom-left corner carries the image's bottom-left
  EXPECT_FLOAT_EQ(list[0].vertices[0].v, 1);
  EXPECT_EQ(list[1].color, glm::vec4(1, 0, 0, 128.f / 255));
  EXPECT_EQ(list[2].image, "hats/top");
  EXPECT_EQ(list[2].blend, BlendMode::Additive);

  skeleton.findSlot("eye")->color.a = 0;  // a fully transparent slot neither draws nor counts
  EXPECT_EQ(skeleton.drawList().size(), 2u);

  Skeleton big(rig(2));
  EXPECT_NEAR(big.boundingBox().height, 130, 1e-3);
  EXPECT_EQ(Skeleton(nullptr).boundingBox().width, 0);
}

TEST(Skeleton, SkinsSwapAttachmentsAndAnUnknownSkinKeepsTheCurrentOne) {
  Skeleton skeleton(rig());
  EXPECT_TRUE(skeleton.setSkin("red"));
  EXPECT_EQ(skeleton.drawList()[0].image, "body_red");
  EXPECT_EQ(skeleton.drawList()[1].image, "eye_open");  // falls back on the default skin
  MissingLog log;
  EXPECT_FALSE(skeleton.setSkin("blue"));
  EXPECT_THAT(log.names, ElementsAre("blue"));
  EXPECT_EQ(skeleton.skinName(), "red");
  EXPECT_EQ(skeleton.drawList()[0].image, "body_red");
}

TEST(Animation, BezierKeyEasesByTheCurveNotLinearly) {
  // x control points at 1/3 and 2/3 make time linear in the curve parameter t, so progress is t^3 here.
  for (auto [time, rotation] : {std::pair{0.25f, 90 + 80 * 0.015625f}, {0.5f, 90 + 80 * 0.125f}, {1.f, 170.f}}) {
    Posed posed("wave", time);
    EXPECT_NEAR(posed.bone("arm").rotation, rotation, 1e-3) << time;
  }
  Posed hop("hop", 0.25f);  // ease-out runs ahead of linear
  EXPECT_GT(hop.bone("root").y, 5);
  EXPECT_LT(hop.bone("root").y, 10);
}

TEST(Animation, AttachmentKeysAreStepped) {
  // A key takes effect at its own time, inclusive: 0.49 still shows the open eye, 0.5 the closed
  // one.
  for (auto [time, name] :
       {std::pair{0.49f, "eye_open"}, {0.5f, "eye_closed"}, {0.59f, "eye_closed"}, {0.6f, "eye_open"}}) {
    Posed posed("blink", time);
    EXPECT_EQ(posed.slot("eye").attachmentName(), name) << time;
    EXPECT_EQ(posed.slot("eye").attachment()->name, name) << time;
  }
}

TEST(Animation, DrawOrderKeysReorderTheDrawList) {
  // Time is 0, where the only key already puts hat ahead of body. stroke and glow are in the order
  // too but draw nothing, so three entries remain.
  Posed posed("swap");
  auto list = posed.animated.skeleton().drawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].slot, "hat");
  EXPECT_EQ(list[1].slot, "body");
}

TEST(Ribbon, RevealCutsTheStripAlongThePath) {
  // Five points 10 apart: each point shown gives two vertices and each segment two triangles.
  for (auto [reveal, vertices, endX] : {std::tuple{0.f, 0, 0.f}, {0.5f, 6, 20.f}, {0.55f, 8, 22.f}, {1.f, 10, 40.f}}) {
    Posed posed("draw", 2 * reveal);
    EXPECT_FLOAT_EQ(posed.slot("stroke").reveal, reveal);
    // Stays empty when the slot is absent from the list, which is how a reveal of 0 comes out as 0
    // vertices.
    SlotDraw stroke;
    for (auto& draw : posed.animated.skeleton().drawList())
      if (draw.slot == "stroke") stroke = draw;
    // At 0.55 the path of 40 is cut at 22: the points at 0, 10 and 20 plus one at the cut make 4 *
    // 2 = 8 vertices, and the 3 segments between them 18 indices.
    ASSERT_EQ(int(stroke.vertices.size()), vertices) << reveal;
    if (!vertices) continue;
    EXPECT_EQ(int(stroke.indices.size()), 3 * (vertices - 2));
    EXPECT_NEAR(stroke.vertices.back().x, endX, 1e-4);
    EXPECT_NEAR(stroke.vertices[0].y - stroke.vertices[1].y, 4, 1e-4);  // the ribbon's width, across the path
    EXPECT_NEAR(stroke.vertices.back().u, endX / 40, 1e-5);             // the texture stays put as it is revealed
  }

  auto curved =
      SkeletonData::parse(R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b", "attachment": "r"}],
    "skins": {"default": {"s": {"r": {"type": "ribbon", "width": 2, "segments": 4, "curves": [0, 0, 0, 10, 10, 10, 10, 0]}}}}})",
                          "curve.json");
  ASSERT_TRUE(curved);
  Skeleton arch(curved);
  auto list = arch.drawList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].vertices.size(), 10u);  // start point and four samples
  auto box = arch.boundingBox();
  // The height there is (3 * 10 + 3 * 10) / 8 = 7.5, and four segments put a sample exactly at
  // that point. The path is level at the top, so the half width of 1 points straight up.
  EXPECT_NEAR(box.y + box.height, 7.5f + 1, 1e-3);  // the arch's top at t = 0.5, plus half the width
}

TEST(AnimationState, NamesAreCheckedAtTheApi) {
  AnimationState state(rig());
  MissingLog log;
  // An empty name gives an empty handle without a report, an unknown one is reported at each call,
  // and a negative track is refused without a report.
  EXPECT_FALSE(state.setAnimation(0, "", true));
  EXPECT_FALSE(state.addAnimation(0, "", true, 0));
  EXPECT_TRUE(log.names.empty());
  EXPECT_FALSE(state.setAnimation(0, "dance", true));
  EXPECT_FALSE(state.addAnimation(1, "dance", true, 1));
  EXPECT_FALSE(state.setAnimation(-1, "wave", true));
  EXPECT_THAT(log.names, ElementsAre("dance", "dance"));
  EXPECT_FALSE(state.current(0));
  EXPECT_FLOAT_EQ(state.duration("blink"), 1);
  EXPECT_FLOAT_EQ(state.duration("dance"), 0);
}

TEST(AnimationState, LoopingCompletesEachLoopAndNonLoopingOnceThenHolds) {
  AnimationState state(rig());
  Recorder record(state);
  state.setAnimation(0, "wave", true);
  state.setAnimation(1, "lift", false);
  int waveCompletes = 0;
  // The entry's own listener is called beside the state's, not instead of it: both hear the wave
  // complete at 1, 2 and 3.
  state.current(0)->setCompleteListener([&](TrackEntry&) { ++waveCompletes; });
  state.update(0);
  record.run(state, 3.5f);
  EXPECT_EQ(waveCompletes, 3);
  EXPECT_THAT(record.lines, ElementsAre("start wave@0", "start lift@0", "complete lift@0.5", "complete wave@1",
                                        "complete wave@2", "complete wave@3"));
  EXPECT_TRUE(state.current(1)->isPlaying());  // a finished entry holds its last pose until replaced
  EXPECT_FLOAT_EQ(state.current(1)->animationTime(), 0.5f);
  EXPECT_NEAR(state.current(0)->animationTime(), 0.5f, 1e-4);
}

TEST(AnimationState, QueuedEntriesStartByTheirDelays) {
  AnimationState state(rig());
  Recorder record(state);
  state.setAnimation(0, "hop", false);          // 1 s
  state.addAnimation(0, "lift", false, 0);      // when hop ends: 1
  state.addAnimation(0, "blink", true, 0.25f);  // 0.25 after lift starts, cutting it short: 1.25
  state.addAnimation(0, "wave", false, 0);      // after blink's first loop: 2.25
  state.addAnimation(3, "draw", false, 0.5f);   // an empty track waits from now: 0.5
  state.setAnimation(4, "blink", true);
  state.update(0);
  record.run(state, 1.25f);
  state.addAnimation(4, "hop", true, 0);  // after the loop playing now: 2
  record.run(state, 1.25f);
  // Within one update the tracks report in rising order, and within a track complete comes before
  // end and end before the next start. lift is cut off after 0.25 of its 0.5 s, so it ends without
  // completing.
  EXPECT_THAT(record.lines, ElementsAre("start hop@0", "start blink@0", "start draw@0.5", "complete hop@1", "end hop@1",
                                        "start lift@1", "complete blink@1", "end lift@1.25", "start blink@1.25",
                                        "complete blink@2", "end blink@2", "start hop@2", "complete blink@2.25",
                                        "end blink@2.25", "start wave@2.25", "complete draw@2.5"));
}

TEST(AnimationState, PositiveDelaysChainFromEachEntrysStart) {
  AnimationState state(rig());
  Recorder record(state);
  state.setAnimation(0, "lift", false);
  state.addAnimation(0, "hop", true, 1.5f);
  state.addAnimation(0, "wave", true, 1.5f);
  state.update(0);
  record.run(state, 3.125f);
  // hop starts at 1.5 and wave 1.5 later, at 3. hop's first loop completes at 2.5 and its second
  // is cut off half way.
  EXPECT_THAT(record.lines, ElementsAre("start lift@0", "complete lift@0.5", "end lift@1.5", "start hop@1.5",
                                        "complete hop@2.5", "end hop@3", "start wave@3"));

  // A step that passes a start hands the rest of itself to the entry that starts.
  state.setAnimation(0, "hop", false);
  auto next = state.addAnimation(0, "lift", false, 0);
  state.update(1.3f);
  EXPECT_TRUE(next->isPlaying());
  EXPECT_NEAR(next->trackTime(), 0.3f, 1e-5);
}

TEST(AnimationState, HigherTracksPoseOverLowerOnesUpToTrackTwelve) {
  AnimatedSkeleton animated(rig());
  animated.state().setAnimation(0, "wave", true);
  animated.state().setAnimation(12, "lift", true);
  animated.update(0.5f);
  // lift gives 90 - 90 = 0. The result is not 10, so the higher track replaces wave's contribution
  // of 10 instead of adding to it.
  EXPECT_NEAR(animated.skeleton().findBone("arm")->rotation, 0, 1e-4);
  animated.state().clearTrack(12);
  // An update of 0 moves no time but poses the skeleton again from the tracks that remain: 90 + 10
  // = 100.
  animated.update(0);
  EXPECT_NEAR(animated.skeleton().findBone("arm")->rotation, 100, 1e-3);
  animated.state().clearTracks();
  animated.update(0);
  EXPECT_NEAR(animated.skeleton().findBone("arm")->rotation, 90, 1e-4);  // nothing plays: the set-up pose
}

TEST(AnimationState, AnEndTimeChangedMidPlayFreezesThePoseThere) {
  AnimatedSkeleton animated(rig());
  Bone& arm = *animated.skeleton().findBone("arm");
  auto entry = animated.state().setAnimation(1, "wave", false);
  entry->setEndTime(0);
  animated.setTimeScale(10);
  animated.update(0.05f);  // track time 0.5 already
  EXPECT_NEAR(arm.rotation, 90, 1e-4);
  entry->setEndTime(0.5f);
  // Track time is now 1, yet the pose is taken at the end time of 0.5: 90 + 80 * 0.125 = 100.
  // Before, an end time of 0 held it at the first key.
  animated.update(0.05f);
  EXPECT_NEAR(arm.rotation, 100, 1e-3);
  entry->setEndTime(0.75f);  // the pose follows the end time, never the track time beyond it
  animated.update(0);
  EXPECT_NEAR(entry->animationTime(), 0.75f, 1e-5);
  animated.setTimeScale(1);
  entry = animated.state().setAnimation(1, "wave", false);
  entry->setEndTime(0.5f);
  animated.update(0.25f);  // track time 0.25 is still short of the end time
  EXPECT_NEAR(entry->animationTime(), 0.25f, 1e-5);
}

TEST(AnimationState, TimeScalesOfStateAndHolderMultiply) {
  AnimatedSkeleton animated(rig());
  auto entry = animated.state().setAnimation(0, "draw", false);
  animated.state().setTimeScale(1.5f);
  animated.setTimeScale(2);
  animated.update(0.1f);
  EXPECT_NEAR(entry->trackTime(), 0.3f, 1e-5);
  animated.setTimeScale(-3);
  // A negative scale acts as 0: time stands still instead of running back.
  animated.update(0.1f);
  EXPECT_NEAR(entry->trackTime(), 0.3f, 1e-5);
}

TEST(AnimationState, StaleHandlesAreHarmless) {
  auto state = std::make_unique<AnimationState>(rig());
  auto first = state->setAnimation(0, "wave", false);
  auto queued = state->addAnimation(0, "hop", false, 0);
  auto second = state->setAnimation(0, "lift", false);
  // Replacing an entry ends it at once and also drops what was queued behind it, without waiting
  // for an update.
  EXPECT_TRUE(first->hasEnded());
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(queued->hasEnded());  // dropped from the queue, never started
  first->setEndTime(0);
  queued->setEndTime(0);
  EXPECT_FLOAT_EQ(second->endTime(), 0.5f);

  // A listener holding its own handle does not keep the entry alive past its end.
  bool endHeard = false;
  // The closure holds a reference to the entry that stores it, a cycle that would keep both alive.
  // The count of 1 below shows that the listener is let go once the end event has been delivered.
  second->setEndListener([second, &endHeard](TrackEntry&) { endHeard = true; });
  state->clearTracks();
  EXPECT_FALSE(endHeard);  // events wait for the next update
  state->update(0);
  EXPECT_TRUE(endHeard);
  EXPECT_EQ(second->referenceCount(), 1);

  auto last = state->setAnimation(5, "blink", true);
  // The handle outlives the state: its name can still be read, it counts as ended, and as it was
  // never updated its animation time is 0.
  state.reset();
  EXPECT_TRUE(last->hasEnded());
  EXPECT_EQ(last->animationName(), "blink");
  last->setEndTime(0.2f);
  EXPECT_FLOAT_EQ(last->animationTime(), 0);
}

TEST(AnimationState, ListenersMaySetAddAndClearAnimationsWhileEventsAreDispatched) {
  AnimationState state(rig());
  Recorder record(state);
  auto lift = state.setAnimation(0, "lift", false);
  lift->setCompleteListener([&state](TrackEntry& self) {
    // The lines after this one still use the captured state, so dispatch has to keep the closure
    // alive until it returns.
    self.setCompleteListener(nullptr);  // drops this very closure while it runs
    state.setAnimation(0, "wave", false);
    state.addAnimation(0, "hop", false, 0);
    state.setAnimation(2, "blink", false);
  });
  auto trash = state.setAnimation(7, "draw", false);
  // Cleared from its own start event, draw still gets its end event in the same update, at time 0.
  trash->setStartListener([&state](TrackEntry&) { state.clearTrack(7); });
  state.update(0);
  // What the complete handler sets starts within the same update, at 0.5: first lift ends, then
  // wave starts on track 0 and blink on track 2.
  record.run(state, 0.625f);
  EXPECT_EQ(state.current(0)->animationName(), "wave");
  EXPECT_FALSE(state.current(7));
  EXPECT_THAT(record.lines, ElementsAre("start lift@0", "start draw@0", "end draw@0", "complete lift@0.5",
                                        "end lift@0.5", "start wave@0.5", "start blink@0.5"));
  record.run(state, 1);
  // wave runs from 0.5 to 1.5, so at 1.625 the queued hop is playing.
  EXPECT_EQ(state.current(0)->animationName(), "hop");
}
