/*
 * Tests the action system: easing curves, movement, scaling, rotation, fading, how composites
 * share out time, and what happens when nodes leave the stage or die. Bench starts an action on a
 * loose node and steps it by hand, which allows exact and oversized steps. OnStage puts a node in
 * a running scene and advances the director in frames of 1/60 second, so that scheduling, removal
 * and several actions at once behave as in a game. Expected positions follow from the durations,
 * so a changed step size changes the numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;

void frames(int n) {
  for (int i = 0; i < n; ++i) Director::instance().step(kFrame);
}

// A scene on stage with one node in it at the origin.
class OnStage : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    Director::instance().runWithScene(scene);
    node = Node::create();
    scene->addChild(node);
  }
  // The director is shared by the whole program, so the scene must not stay behind for the next
  // test.
  void TearDown() override { Director::instance().reset(); }

  Ptr<Scene> scene;
  Ptr<Node> node;
};

// Runs an action by hand on a node that is not on stage; `setup` prepares the node before the action starts.
struct Bench {
  Ptr<Node> node = Node::create();
  Ptr<Action> action;
  explicit Bench(Ptr<Action> a, const std::function<void(Node&)>& setup = {}) : action(std::move(a)) {
    // Preparation comes before the start because an action may take its starting values from the
    // node at that moment.
    if (setup) setup(*node);
    action->start(node);
  }
  void step(float dt) { action->step(dt); }
};

// Reports its own destruction through a flag that must outlive the node.
struct Tracked : Node {
  explicit Tracked(bool* destroyed) : destroyed(destroyed) {}
  ~Tracked() override { *destroyed = true; }
  bool* destroyed;
};

}  // namespace

// Easings ---------------------------------------------------------------------------------------------------------

struct EaseCase {
  Easing kind;
  float parameter, t, expected;
};

TEST(Easing, MatchesItsFormulaAndKeepsItsEnds) {
  // Worked values: rate-in gives 0.5^2 = 0.25, rate-out 0.5^(1/2), and rate-in-out at a quarter (2
  // * 0.25)^3 / 2 = 0.0625. The elastic curve is off from 1 by 1/64 at the halfway point, above or
  // below depending on the period, and a parameter of 0 gives the same value as a period of 0.3.
  const EaseCase cases[] = {
      {Easing::Linear, 0, 0.5f, 0.5f},          {Easing::RateIn, 2, 0.5f, 0.25f},
      {Easing::RateOut, 2, 0.5f, 0.70710678f},  {Easing::RateInOut, 3, 0.25f, 0.0625f},
      {Easing::RateInOut, 1.5f, 0.5f, 0.5f},    {Easing::BackOut, 0, 0.5f, 1.0876975f},
      {Easing::ElasticOut, 0, 0.5f, 1.015625f}, {Easing::ElasticOut, 0.6f, 0.5f, 0.984375f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    EXPECT_NEAR(ease(c.kind, c.t, c.parameter), c.expected, 1e-5f);
    // The ends are compared exactly: an eased action must start and finish precisely where the
    // plain one does.
    EXPECT_EQ(ease(c.kind, 0, c.parameter), 0.f);
    EXPECT_EQ(ease(c.kind, 1, c.parameter), 1.f);
  }
}

TEST(Easing, ShapesTheActionAndIsMirroredInItsReverse) {
  Bench out(easeBackOut(moveTo(1, {100, 0})));
  out.step(0.5f);
  // The back easing overshoots, so halfway through the node is already past its target of 100.
  EXPECT_NEAR(out.node->position().x, 108.76975f, 1e-3f);
  out.step(0.5f);
  EXPECT_EQ(out.node->position().x, 100.f);

  // Undoing an ease-in must look like the ease-in played backwards: fast first.
  auto eased = easeIn(moveBy(1, {100, 0}), 2);
  // Halfway through, the ease-in had covered 0.5^2 = 0.25 of the way. Played backwards, 0.75 is
  // therefore already undone, which gives -75.
  Bench back(eased->reverse());
  back.step(0.5f);
  EXPECT_NEAR(back.node->position().x, -75.f, 1e-3f);
  back.step(0.5f);
  EXPECT_NEAR(back.node->position().x, -100.f, 1e-3f);
}

// Motion ----------------------------------------------------------------------------------------------------------

TEST_F(OnStage, RelativeMovesAtOnceAllTakeFullEffect) {
  // Relative actions add up. After half a second x is 50 from the move plus 15 from the jump, and
  // y is the full 50 of the short move.
  node->run(moveBy(1, {100, 0}));
  node->run(moveBy(0.5f, {0, 50}));
  node->run(jumpBy(1, {30, 0}, 40, 2));
  frames(30);
  EXPECT_NEAR(node->position().x, 65.f, 1e-3f);
  EXPECT_NEAR(node->position().y, 50.f, 1e-3f);  // the hop has just landed
  frames(30);
  EXPECT_NEAR(node->position().x, 130.f, 1e-3f);
  EXPECT_NEAR(node->position().y, 50.f, 1e-3f);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(OnStage, RelativeMoveKeepsWhatTheGameMovesEachFrame) {
  // An interval of 0 runs the callback each frame. The move must add its own change to the current
  // position; writing start plus progress would wipe out the drift.
  node->schedule([this](float) { node->setPosition(node->position().x + 1, node->position().y); }, 0, "drift");
  node->run(moveBy(1, {0, 100}));
  frames(60);
  EXPECT_NEAR(node->position().x, 60.f, 1e-3f);
  EXPECT_NEAR(node->position().y, 100.f, 1e-3f);
}

TEST(Motion, AbsolutePathsEndWhereTheySayWhateverMovedTheNodeMeanwhile) {
  const Ptr<FiniteTimeAction> paths[] = {
      moveTo(1, {100, 0}),
      jumpTo(1, {100, 0}, 30, 2),
  };
  for (const auto& path : paths) {
    Bench b(path);
    b.step(0.5f);
    // The node is pushed off its path halfway; an absolute action must still end at its target.
    b.node->setPosition(-20, 40);
    b.step(0.5f);
    EXPECT_NEAR(b.node->position().x, 100.f, 1e-3f);
    EXPECT_NEAR(b.node->position().y, 0.f, 1e-3f);
  }
}

TEST(Motion, JumpsLandWhereTheySayAndPeakMidHop) {
  // Two hops in one second take half a second each, so the first peaks at 0.25 s with its full
  // height of 50 and lands at 0.5 s.
  Bench jump(jumpTo(1, {100, 0}, 50, 2));
  jump.step(0.25f);
  EXPECT_NEAR(jump.node->position().x, 25.f, 1e-3f);
  EXPECT_NEAR(jump.node->position().y, 50.f, 1e-3f);
  jump.step(0.25f);
  EXPECT_NEAR(jump.node->position().y, 0.f, 1e-3f);
  jump.step(0.5f);
  EXPECT_EQ(jump.node->position(), Vec2(100, 0));
}

TEST(Motion, PushIntoTheScreenAndBackRestoresDepth) {
  // Depth goes from 3 to -12 and back to 3, while x and y must not be touched by a move along z.
  auto push = moveBy(0.2f, Vec3(0, 0, -15));
  Bench button(sequence(push, push->reverse()), [](Node& n) {
    n.setPosition(40, 50);
    n.setPositionZ(3);
  });
  button.step(0.2f);
  EXPECT_NEAR(button.node->positionZ(), -12.f, 1e-4f);
  button.step(0.2f);
  EXPECT_NEAR(button.node->positionZ(), 3.f, 1e-4f);
  EXPECT_EQ(button.node->position(), Vec2(40, 50));
  EXPECT_TRUE(button.action->isDone());
}

TEST(Motion, CardinalSplinePassesItsPointsWithTheCurveItsTensionGives) {
  const std::vector<Vec2> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  // Halfway along the side from (100, 0) to (100, 100) the curve bulges out by 12.5 at tension 0, not at all at 1.
  for (auto [tension, bulge] : {std::pair{0.f, 112.5f}, {1.f, 100.f}, {-3.f, 150.f}}) {
    SCOPED_TRACE(tension);
    Bench fly(cardinalSplineBy(4, square, tension), [](Node& n) { n.setPosition(10, 10); });
    // Four seconds over four sides make one second a side, so the node is now at the second point,
    // counted from its start at (10, 10).
    fly.step(1);
    EXPECT_NEAR(fly.node->position().x, 110.f, 1e-3f);
    EXPECT_NEAR(fly.node->position().y, 10.f, 1e-3f);
    fly.step(0.5f);
    EXPECT_NEAR(fly.node->position().x, 10 + bulge, 1e-3f);
    EXPECT_NEAR(fly.node->position().y, 60.f, 1e-3f);
    // The last point equals the first, so the closed path ends where it began.
    fly.step(2.5f);
    EXPECT_NEAR(fly.node->position().x, 10.f, 1e-3f);
    EXPECT_NEAR(fly.node->position().y, 10.f, 1e-3f);
  }
}

TEST(Motion, ReversedPathsComeBack) {
  const Ptr<FiniteTimeAction> paths[] = {
      moveBy(1, {30, -20}),
      jumpBy(1, {30, -20}, 15, 3),
      cardinalSplineBy(1, {{0, 0}, {10, 40}, {30, -20}}, 0.5f),
  };
  // From (5, 5) each path leads to (35, -15), and its reverse must undo exactly that, whatever the
  // curve between.
  for (const auto& path : paths) {
    Bench there(sequence(path, path->reverse()), [](Node& n) { n.setPosition(5, 5); });
    there.step(1);
    EXPECT_NEAR(there.node->position().x, 35.f, 1e-3f);
    EXPECT_NEAR(there.node->position().y, -15.f, 1e-3f);
    there.step(1);
    EXPECT_NEAR(there.node->position().x, 5.f, 1e-3f);
    EXPECT_NEAR(there.node->position().y, 5.f, 1e-3f);
  }
}

// Transform and look -----------------------------------------------------------------------------------------------

TEST(Transform, ScaleByAndItsReverseReturnToTheStartingScale) {
  // Scaling by a factor multiplies the current scale, 2 * 1.05 = 2.1, so its reverse must divide
  // by 1.05 and not subtract.
  auto grow = scaleBy(1, 1.05f);
  Bench pulse(sequence(grow, grow->reverse()), [](Node& n) { n.setScale(2); });
  pulse.step(1);
  EXPECT_NEAR(pulse.node->scale(), 2.1f, 1e-5f);
  pulse.step(1);
  EXPECT_NEAR(pulse.node->scaleX(), 2.f, 1e-5f);
  EXPECT_NEAR(pulse.node->scaleY(), 2.f, 1e-5f);
}

TEST_F(OnStage, RotateToBackAndForthAroundTheCircleKeepsTurningClockwise) {
  // A half turn is equally short both ways, so the direction is a matter of rule. Choosing
  // anticlockwise for one of the two would make the node swing instead of spin.
  node->run(repeatForever(sequence(rotateTo(1, 180), rotateTo(1, 360))));
  float last = node->rotation();
  float turned = 0;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    float now = node->rotation();
    // The added 720 keeps the value positive before fmod, so a jump from 360 to 0 counts as no
    // turn, and a turn of 3 degrees the wrong way shows up as 357.
    float step = std::fmod(now - last + 720.f, 360.f);  // clockwise change this frame
    EXPECT_LT(step, 10.f) << "frame " << i;
    turned += step;
    last = now;
  }
  EXPECT_NEAR(turned, 900.f, 0.1f);  // five seconds at 180 degrees a second
}

TEST(Transform, RotateToTakesTheShortWay) {
  Bench wobble(sequence(rotateTo(0.1f, 10), rotateTo(0.1f, -10), rotateTo(0.2f, 300)));
  wobble.step(0.1f);
  EXPECT_NEAR(wobble.node->rotation(), 10.f, 1e-4f);
  wobble.step(0.05f);
  // Halfway from 10 to -10 the node passes through 0 and does not go round the other side.
  EXPECT_NEAR(wobble.node->rotation(), 0.f, 1e-4f);
  wobble.step(0.05f);
  wobble.step(0.1f);  // from -10 to 300 is 50 degrees anticlockwise
  EXPECT_NEAR(wobble.node->rotation(), -35.f, 1e-3f);
  wobble.step(0.1f);
  // The end may be held as 300 or as -60; both are the same angle, so it is reduced to one turn
  // first.
  EXPECT_NEAR(std::fmod(wobble.node->rotation() + 360.f, 360.f), 300.f, 1e-3f);
}

TEST(Look, FadeReachesItsEndFromWhereTheNodeIs) {
  Bench look(fadeIn(1), [](Node& n) { n.setOpacity(0); });
  look.step(0.5f);
  // Half of 255 is 127.5, which is rounded up and not cut off.
  EXPECT_EQ(look.node->opacity(), 128);
  look.step(0.5f);
  EXPECT_EQ(look.node->opacity(), 255);
}

// Timing of composites ---------------------------------------------------------------------------------------------

TEST_F(OnStage, DelayThenCallFiresOnTheFrameItsTimeHasPassed) {
  int calls = 0;
  node->run(sequence(delay(1.5f), call([&] { ++calls; })));
  // Ninety frames make up 1.5 seconds; rounding in the summed frame times must not delay the call
  // to frame 91.
  frames(89);
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(OnStage, InstantsAndZeroLengthActionsCompleteInOneStep) {
  std::string order;
  // Nothing in this sequence takes time, so one frame must run it through, in order, and remove
  // it.
  node->run(sequence(call([&] { order += "a"; }), moveTo(0, {5, 5}), call([&] { order += "b"; }), hide(), delay(0),
                     call([&] { order += "c"; })));
  frames(1);
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(node->position(), Vec2(5, 5));
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST(Timing, ALongStepEndsEachChildBeforeTheNextStarts) {
  Bench path(sequence(moveTo(0.5f, {100, 0}), moveTo(0.5f, {100, 100}), place({7, 7}), moveBy(1, {10, 0})));
  // The first move uses 0.5 s and hands 0.25 s on to the second, half its length. The second must
  // start from (100, 0), so the first has to be finished before it begins.
  path.step(0.75f);
  EXPECT_NEAR(path.node->position().x, 100.f, 1e-4f);
  EXPECT_NEAR(path.node->position().y, 50.f, 1e-4f);
  // 0.25 s finishes the second move, place puts the node at (7, 7), and the other 0.5 s carries it
  // half of the last move, to x = 12.
  path.step(0.75f);
  EXPECT_NEAR(path.node->position().x, 12.f, 1e-4f);
  EXPECT_NEAR(path.node->position().y, 7.f, 1e-4f);
  // Time beyond the end is dropped: the last move stops at 17.
  path.step(10);
  EXPECT_EQ(path.node->position(), Vec2(17, 7));
  EXPECT_TRUE(path.action->isDone());
}

TEST_F(OnStage, RepeatForeverNeverEndsAndCarriesTimeAcrossCycles) {
  int calls = 0;
  // 0.025 s is a frame and a half: leftover time must flow into the next cycle.
  auto forever = node->run(repeatForever(sequence(delay(0.025f), call([&] { ++calls; }))));
  // Ten seconds hold 10 / 0.025 = 400 cycles. If the leftover were lost, a cycle would take two
  // whole frames and only 300 calls would come.
  frames(600);
  EXPECT_EQ(calls, 400);
  EXPECT_FALSE(forever->isDone());
  EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(OnStage, PulseForeverKeepsItsScale) {
  node->setScale(0.8f);
  node->run(repeatForever(sequence(scaleTo(0.5f, 0.8f * 1.2f), scaleTo(0.5f, 0.8f))));
  // Twenty full pulses end at the low point; the absolute targets keep rounding errors from
  // building up. Thirty more frames reach the top, 0.8 * 1.2 = 0.96.
  frames(60 * 20);
  EXPECT_NEAR(node->scale(), 0.8f, 1e-4f);
  frames(30);
  EXPECT_NEAR(node->scale(), 0.96f, 1e-4f);
}

TEST(Timing, SpawnRunsSideBySideForItsLongestChild) {
  auto both = spawn(moveBy(1, {100, 0}), scaleTo(0.5f, 2), call([] {}));
  // The longest child sets the duration, here the move's one second, while the scale is done after
  // half of it.
  EXPECT_EQ(both->duration(), 1.f);
  Bench b(both);
  b.step(0.5f);
  EXPECT_EQ(b.node->scale(), 2.f);
  EXPECT_NEAR(b.node->position().x, 50.f, 1e-4f);
  EXPECT_FALSE(b.action->isDone());
  b.step(0.5f);
  EXPECT_TRUE(b.action->isDone());
  EXPECT_NEAR(b.node->position().x, 100.f, 1e-4f);
}

TEST(Timing, AnActionGivenTwiceRunsTwice) {
  auto step = moveBy(0.5f, {10, 0});
  // The same object is passed twice, yet each place needs progress of its own; with shared state
  // the second run would not add its 10.
  Bench twice(sequence(step, step));
  twice.step(1);
  EXPECT_NEAR(twice.node->position().x, 20.f, 1e-4f);

  Bench side(spawn(step, step));
  side.step(0.5f);
  EXPECT_NEAR(side.node->position().x, 20.f, 1e-4f);
}

TEST(Timing, ClonesRunApart) {
  auto hop = jumpBy(1, {20, 0}, 10, 1);
  Bench first(hop);
  // The clone has its own node and its own time, so finishing the first hop must not move the
  // second beyond its halfway point.
  Bench second(hop->clone());
  first.step(1);
  second.step(0.5f);
  EXPECT_NEAR(first.node->position().x, 20.f, 1e-4f);
  EXPECT_NEAR(second.node->position().x, 10.f, 1e-4f);
}

// Life on stage ----------------------------------------------------------------------------------------------------

TEST_F(OnStage, CallbackRemovingItsOwnNodeEndsTheSequence) {
  bool destroyed = false;
  Ptr<Node> doomed = make<Tracked>(&destroyed);
  scene->addChild(doomed);
  int before = 0, after = 0;
  // The callback gets a plain pointer: the node owns its actions, so a counted pointer inside one
  // would keep the node alive in a circle.
  Node* raw = doomed.get();
  doomed->run(sequence(delay(0.1f), call([&, raw] {
                         ++before;
                         raw->removeFromParent();
                       }),
                       call([&] { ++after; }), moveBy(1, {10, 0})));
  doomed = nullptr;  // the scene holds it now
  // Six frames reach the 0.1 s delay. The callback then drops the last reference to the node whose
  // action is just being stepped, so the step must cope with that and run nothing further.
  frames(6);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(destroyed);
  frames(60);
  EXPECT_EQ(after, 0);
}

TEST_F(OnStage, CallbackStoppingItsOwnActionOrRemoveSelfStopsWhatFollows) {
  int after = 0;
  node->run(sequence(call([this] { node->stopAllActions(); }), call([&] { ++after; })));
  node->run(repeatForever(sequence(delay(0.2f), call([this] { node->stopAllActions(); }), call([&] { ++after; }))));
  auto leaf = Node::create();
  node->addChild(leaf);
  // The removal comes after the fade, and the call behind it must not run. The local pointer keeps
  // the leaf alive, so its parent and opacity can still be read at the end.
  leaf->run(sequence(delay(0.1f), fadeOut(0.2f), removeSelf(), call([&] { ++after; })));
  frames(60);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node->runningActionCount(), 0u);
  EXPECT_EQ(leaf->parent(), nullptr);
  EXPECT_EQ(leaf->opacity(), 0);
}

TEST_F(OnStage, ActionsWaitOffStageAndResumeOnReturn) {
  node->run(moveBy(1, {60, 0}));
  frames(30);
  EXPECT_NEAR(node->position().x, 30.f, 1e-3f);
  // The false keeps the pending action on the node instead of discarding it.
  node->removeFromParent(false);
  // Time off stage does not count: after these sixty frames the action still has its second half
  // to run.
  frames(60);
  EXPECT_NEAR(node->position().x, 30.f, 1e-3f);
  scene->addChild(node);
  frames(30);
  EXPECT_NEAR(node->position().x, 60.f, 1e-3f);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(OnStage, NodeDestroyedWithActionsPendingTakesThemAlong) {
  bool destroyed = false, called = false;
  {
    // Once the node is off the scene this pointer is its only owner, so the end of the block
    // destroys it, provided that its running actions hold no reference to it.
    Ptr<Node> gone = make<Tracked>(&destroyed);
    scene->addChild(gone);
    gone->run(sequence(delay(0.5f), call([&] { called = true; })));
    gone->run(repeatForever(rotateBy(1, 90)));
    gone->removeFromParent(false);
  }
  EXPECT_TRUE(destroyed);
  // More than the half-second delay goes by, so a step left behind for the destroyed node would
  // show itself here.
  frames(60);
  EXPECT_FALSE(called);
}
