/*
 * Drives the Director singleton through frames of 1/60 s and checks how scenes, scheduled
 * callbacks, actions, touches and named events respond. The SceneGraph fixture puts a fresh scene
 * on stage before each of its tests and resets the Director afterwards, since the Director is
 * shared by the whole process. Time advances only through frames(), so counters and logs can be
 * compared exactly after a known number of steps. Touches and named events are dispatched directly
 * and need no frame.
 */
#include <gtest/gtest.h>

#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;

void frames(int n) {
  for (int i = 0; i < n; ++i) Director::instance().step(kFrame);
}

// A scene that records its life on stage.
struct Recorder : Scene {
  // The log is borrowed, not owned: it must outlive the scene, which writes to it again when it
  // leaves the stage.
  explicit Recorder(std::vector<std::string>* log, std::string name) : log(log), label(std::move(name)) {}
  void onEnter() override {
    Scene::onEnter();
    log->push_back(label + " enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    log->push_back(label + " ready");
  }
  void onExit() override {
    Scene::onExit();
    log->push_back(label + " exit");
  }
  std::vector<std::string>* log;
  std::string label;
};

struct Fade : TransitionScene {
  Fade(float d, Ptr<Scene> in) : TransitionScene(d, std::move(in)) {}
};

// Counts its own steps; done after `length` seconds.
struct Ticker : Action {
  explicit Ticker(float length, int* steps) : length(length), steps(steps) {}
  void step(float dt) override {
    elapsed += dt;
    ++*steps;
  }
  // Adding 1/60 as a float sixty times may land a hair below 1, so the tolerance keeps rounding
  // from costing one more step.
  bool isDone() const override { return elapsed >= length - 1e-6f; }
  Ptr<Action> clone() const override { return make<Ticker>(length, steps); }
  float length, elapsed = 0;
  int* steps;
};

Touch touchAt(float x, float y, int id = 0) {
  Touch t;
  t.id = id;
  t.location = t.previousLocation = {x, y};
  return t;
}

Ptr<Node> box(Node* parent, Rect r, int z = 0) {
  auto n = Node::create();
  n->setPosition(r.origin);
  n->setContentSize(r.size);
  parent->addChild(n, z);
  return n;
}

class SceneGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    Director::instance().runWithScene(scene);
  }
  void TearDown() override { Director::instance().reset(); }
  Ptr<Scene> scene;
};

}  // namespace

TEST_F(SceneGraph, IntervalCallbacksFollowFrames) {
  int every = 0, once = 0;
  scene->schedule([&](float) { ++every; }, 0.033f, "step");
  // Interval 0, no repeats and a delay of 0.5 s: one call after about thirty frames and none in
  // the thirty that follow.
  scene->schedule([&](float) { ++once; }, 0, 0, 0.5f, "once");
  frames(60);
  EXPECT_EQ(every, 30);  // 0.033 s needs two frames of 1/60 s
  EXPECT_EQ(once, 1);
  scene->unschedule("step");
  frames(10);
  EXPECT_EQ(every, 30);
}

TEST_F(SceneGraph, ActionsAndSchedulesWaitOffStageAndEndWithTheirNode) {
  int steps = 0, ticks = 0;
  auto n = Node::create();
  n->run(make<Ticker>(1.f, &steps));
  n->schedule([&](float) { ++ticks; }, 0, "tick");
  frames(5);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(ticks, 0);
  // Entering the stage starts both. The five frames spent off stage are not made up, so the counts
  // reach 5 and not 10.
  scene->addChild(n);
  frames(5);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(ticks, 5);
  n->removeFromParent(false);
  frames(5);
  EXPECT_EQ(steps, 5);
  n = nullptr;  // gone: its action and schedule go with it
  frames(5);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(ticks, 5);
}

TEST_F(SceneGraph, CascadingOpacityAndColour) {
  auto parent = box(scene, {{0, 0}, {10, 10}});
  auto child = box(parent, {{0, 0}, {10, 10}});
  parent->setOpacity(128);
  child->setOpacity(128);
  // 128 * 128 / 255 is 64.25, shown as 64.
  EXPECT_EQ(child->displayedOpacity(), 64);
  parent->setColor({255, 0, 0});
  EXPECT_EQ(child->displayedColor(), (Color3B{255, 0, 0}));
  parent->setCascadeOpacity(false);
  EXPECT_EQ(child->displayedOpacity(), 128);
}

TEST_F(SceneGraph, ConvertsPointsThroughRotationAnchorsAndPerspective) {
  auto n = box(scene, {{100, 200}, {50, 20}});
  n->setAnchor({0.5f, 0.5f});
  n->setRotation(90);  // clockwise
  // The point lies 25 to the right of the centred anchor, and a clockwise quarter turn makes that
  // 25 down: (100, 200 - 25) = (100, 175).
  Vec2 w = n->convertToWorldSpace({50, 10});
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 175, 1e-3);
  Vec2 back = n->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 50, 1e-3);
  EXPECT_NEAR(back.y, 10, 1e-3);

  auto card = box(scene, {{300, 600}, {100, 100}});
  card->setAnchor({0.5f, 0.5f});
  card->setRotationY(40);
  card->setPositionZ(50);
  // Turned about y and moved in depth, the card is seen in perspective, so the way back has to
  // undo the projection as well as the rotation.
  Vec2 corner = card->convertToWorldSpace({100, 100});
  Vec2 local = card->convertToNodeSpace(corner);
  EXPECT_NEAR(local.x, 100, 1e-2);
  EXPECT_NEAR(local.y, 100, 1e-2);
  EXPECT_TRUE(card->hitTest(card->convertToWorldSpace({50, 50})));
}

TEST_F(SceneGraph, TouchesGoTopFirstAndStopAtASwallowingClaim) {
  auto& events = Director::instance().events();
  std::vector<std::string> heard;
  auto bottom = box(scene, {{0, 0}, {100, 100}}, 0);
  auto top = box(scene, {{0, 0}, {100, 100}}, 1);
  auto hidden = box(scene, {{0, 0}, {100, 100}}, 2);
  hidden->setVisible(false);
  auto listen = [&](Node* node, std::string name, bool claim, bool swallow) {
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onBegan = [&heard, name, claim](Touch&) {
      heard.push_back(name + " began");
      return claim;
    };
    l->onEnded = [&heard, name](Touch&) { heard.push_back(name + " ended"); };
    events.addListener(l, node);
  };
  listen(bottom, "bottom", true, true);
  listen(top, "top", true, true);
  // An invisible node's listener is still asked. With z 2 it is heard first and declines, so the
  // touch goes on to top, which claims and swallows it before bottom.
  listen(hidden, "hidden", false, false);
  auto t = touchAt(10, 10);
  events.dispatchTouch(TouchPhase::Began, t);
  events.dispatchTouch(TouchPhase::Ended, t);
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden began", "top began", "top ended"}));

  heard.clear();
  events.pauseListenersFor(scene, true);
  events.dispatchTouch(TouchPhase::Began, t);
  EXPECT_TRUE(heard.empty());
}

TEST_F(SceneGraph, FingersAreTrackedApartAndAHandlerMayRemoveItsNode) {
  auto& events = Director::instance().events();
  auto n = box(scene, {{0, 0}, {100, 100}});
  int moves = 0, ends = 0;
  auto l = TouchListener::create();
  // Finger 0 at x 10 is claimed and finger 1 at x 80 is refused, so the second finger's move and
  // end are not delivered.
  l->onBegan = [](Touch& t) { return t.location.x < 50; };
  l->onMoved = [&](Touch&) { ++moves; };
  l->onEnded = [&](Touch&) {
    ++ends;
    // Takes the node out of the tree while its own listener is running, then drops the test's
    // reference. Dispatch must survive this and the later end of finger 1.
    n->removeFromParent();
    n = nullptr;
  };
  events.addListener(l, n);
  auto a = touchAt(10, 10, 0), b = touchAt(80, 10, 1);
  events.dispatchTouch(TouchPhase::Began, a);
  events.dispatchTouch(TouchPhase::Began, b);
  events.dispatchTouch(TouchPhase::Moved, b);
  events.dispatchTouch(TouchPhase::Moved, a);
  events.dispatchTouch(TouchPhase::Ended, a);
  events.dispatchTouch(TouchPhase::Ended, b);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(events.listenerCount(), 0u);
}

TEST_F(SceneGraph, NamedEventsReachFixedAndNodeListeners) {
  auto& events = Director::instance().events();
  std::vector<std::string> heard;
  auto n = box(scene, {{0, 0}, {1, 1}});
  events.addCustomListener("ping", [&](CustomEvent& e) { heard.push_back("fixed " + e.data.asString()); });
  // Registered second but heard first: the node's listener comes before the fixed one.
  events.addListener(CustomListener::create("ping", [&](CustomEvent&) { heard.push_back("node"); }), n);
  events.dispatchCustom("ping", 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"node", "fixed 7"}));
  heard.clear();
  n->removeFromParent();
  events.dispatchCustom("ping", 8);
  EXPECT_EQ(heard, (std::vector<std::string>{"fixed 8"}));
}

TEST(Director, TheLastReplacementOfAFrameWinsAndTransitionsHandOver) {
  std::vector<std::string> log;
  auto& d = Director::instance();
  d.runWithScene(make<Recorder>(&log, "a"));
  d.replaceScene(make<Recorder>(&log, "b"));
  d.replaceScene(make<Recorder>(&log, "c"));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a ready", "a exit", "c enter", "c ready"}));

  log.clear();
  d.replaceScene(make<Fade>(0.5f, make<Recorder>(&log, "d")));
  frames(1);
  EXPECT_TRUE(d.inTransition());
  EXPECT_FALSE(d.events().touchEnabled());
  // During the fade currentScene() gives the incoming scene, not the transition wrapped around it.
  // The cast to Recorder depends on that.
  EXPECT_EQ(static_cast<Recorder*>(d.currentScene())->label, "d");
  frames(40);
  EXPECT_FALSE(d.inTransition());
  EXPECT_TRUE(d.events().touchEnabled());
  EXPECT_EQ(log, (std::vector<std::string>{"d enter", "c exit", "d ready"}));

  // Replaced while a transition runs: both of its scenes end properly.
  log.clear();
  d.replaceScene(make<Fade>(0.5f, make<Recorder>(&log, "e")));
  // Five frames are about 0.08 s, well inside the fade, so e has entered but never becomes ready.
  frames(5);
  d.replaceScene(make<Recorder>(&log, "f"));
  frames(1);
  EXPECT_FALSE(d.inTransition());
  EXPECT_EQ(log, (std::vector<std::string>{"e enter", "d exit", "e exit", "f enter", "f ready"}));
  // No fixture tears down here, and the recorders point at the local log, so the Director is reset
  // before the log goes out of scope.
  d.reset();
}
