/*
 * Steps physics worlds by hand and compares node positions, contact counts and body settings with
 * values worked out from the layout. The Physics fixture turns automatic stepping off and enters
 * its scene before a test adds bodies, so simulated time passes only when a test steps it. The
 * later tests build on that fixture through BodyFile, which writes property lists to a temporary
 * folder, loads bodies from them and collects the names that get logged as missing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Files.h"
#include "core/Log.h"
#include "physics/PhysicsBodyFile.h"
#include "physics/PhysicsWorld.h"
#include "scene/Director.h"

using namespace engine;

namespace {

// Sixty of these steps make one simulated second, which the expected distances rely on: run(60) at
// 60 points a second moves a body 60 points.
constexpr float kStep = 1.f / 60;
constexpr float kGroundTop = 100;

struct Physics : testing::Test {
  Ptr<PhysicsScene> scene = PhysicsScene::create();
  // This refers into the scene, so it has to stay declared after it: members are initialised in
  // the order of their declaration.
  PhysicsWorld& world = scene->world();

  void SetUp() override {
    // Turned off before the scene is entered, so that no step is taken that a test did not ask
    // for.
    world.setAutoStep(false);
    scene->onEnter();
  }
  void TearDown() override { scene->onExit(); }

  // Position and body are set before the node joins its parent, so the body enters the world
  // already in place. The parent keeps the node alive, and the returned pointer holds until the
  // node is removed.
  Node* add(Vec2 at, Ptr<PhysicsBody> body, Node* parent = nullptr) {
    auto node = Node::create();
    node->setPosition(at);
    PhysicsBody::attach(node, body);
    (parent ? parent : scene.get())->addChild(node);
    return node;
  }
  // A static slab 1000 wide whose top is at kGroundTop.
  Node* ground() { return add({500, kGroundTop - 50}, PhysicsBody::box({1000, 100}, {}, BodyType::Static)); }
  void run(int steps, float dt = kStep) {
    for (int i = 0; i < steps; ++i) world.step(dt);
  }
};

}  // namespace

TEST_F(Physics, FallingBodiesComeToRestOnTheGroundWhereTheyAreDrawn) {
  ground();
  auto layer = Node::create();
  layer->setPosition(200, 40);
  scene->addChild(layer);
  struct Case {
    const char* name;
    Ptr<PhysicsBody> body;
    Node* parent;
    // The last case subtracts the layer's height: 100 for the ground plus half the box, 20, less
    // the layer's 40 gives 80 inside the layer.
    float restY;  // in the parent's space
  } cases[] = {
      {"box", PhysicsBody::box({50, 50}), nullptr, kGroundTop + 25},
      {"circle", PhysicsBody::circle(20), nullptr, kGroundTop + 20},
      {"polygon", PhysicsBody::polygon({{-30, -10}, {30, -10}, {30, 10}, {-30, 10}}), nullptr, kGroundTop + 10},
      {"box in a moved layer", PhysicsBody::box({40, 40}), layer.get(), kGroundTop + 20 - 40},
  };
  std::vector<Node*> nodes;
  float x = 100;
  // The bodies drop at x 250, 400, 550 and 700 in their parents' spaces. The last one is at 900 in
  // the scene, as its layer stands at 200, so all four stay over the slab, which reaches from 0 to
  // 1000.
  for (auto& c : cases) nodes.push_back(add({x += 150, 600}, c.body, c.parent));
  // Four simulated seconds, enough for the fall from 600 and for the bodies to be reported as
  // resting.
  run(240);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(nodes[i]->position().y, cases[i].restY, 0.5f);
    EXPECT_NEAR(nodes[i]->rotation(), 0, 0.1f);
    EXPECT_TRUE(cases[i].body->isResting());
  }
}

TEST_F(Physics, RotationIsClockwiseDegreesOnBothSides) {
  ground();
  // A plank reaching 50 to 250 points to the right of its node: turned a quarter clockwise it hangs down.
  auto plank = PhysicsBody::create(BodyType::Static);
  // The box is 200 wide and its centre lies 150 to the right of the node, which gives the span
  // from 50 to 250.
  plank->addShape(PhysicsShape::box({200, 20}, {}, {150, 0}));
  Node* pivot = add({500, 600}, plank);
  pivot->setRotation(90);
  Node* ball = add({500, 1200}, PhysicsBody::circle(10));
  run(240);
  // Hanging down, the plank covers heights 350 to 550, and the ball of radius 10 rests on its
  // upper end at 560. Turned the other way it would cover 650 to 850 and stop the ball at 860.
  EXPECT_NEAR(ball->position().y, 600 - 50 + 10, 1.f);

  auto spinner = PhysicsBody::box({20, 20});
  spinner->setGravityEnabled(false);
  Node* spun = add({200, 800}, spinner);
  // 90 degrees a second for 60 steps is a quarter turn. The node has to show +90, the same sign as
  // the body's speed, so a sign flipped on one side only would fail here.
  spinner->setAngularVelocity(90);
  run(60);
  EXPECT_NEAR(spun->rotation(), 90, 0.5f);
  EXPECT_NEAR(spinner->angularVelocity(), 90, 0.01f);
}

TEST_F(Physics, BodiesFollowTheirMovedNodes) {
  ground();
  Node* platform = add({200, 400}, PhysicsBody::box({100, 20}, {}, BodyType::Static));
  Node* ball = add({200, 600}, PhysicsBody::circle(10));
  run(120);
  // The platform is 20 high, so its top is at 410 and the ball's centre rests at 420. After the
  // move the same sum gives 500 + 10 + 10 = 520.
  ASSERT_NEAR(ball->position().y, 420, 0.5f);

  // Moved by game code between steps: a ball dropped over its new place lands on it.
  platform->setPosition(700, 500);
  Node* second = add({700, 800}, PhysicsBody::circle(10));
  run(120);
  EXPECT_NEAR(second->position().y, 520, 0.5f);
  // With nothing under it the ball drops to the ground, where its centre rests at 110.
  EXPECT_LT(ball->position().y, 200);  // the first one lost its platform

  // A moving body carried by its node keeps going from where the node was put.
  auto flyer = PhysicsBody::circle(5);
  flyer->setGravityEnabled(false);
  Node* flying = add({100, 900}, flyer);
  flyer->setVelocity({60, 0});
  // This step moves the node to about x 101. Placing the node afterwards replaces that position
  // but keeps the velocity, so only the 60 steps that follow count towards the 360 expected below.
  run(1);
  flying->setPosition(300, 950);
  run(60);
  EXPECT_NEAR(flying->position().x, 300 + 60, 0.5f);
  EXPECT_NEAR(flying->position().y, 950, 0.01f);
}

TEST_F(Physics, AMovingLayerCarriesItsBodiesTogether) {
  auto layer = Node::create();
  scene->addChild(layer);
  add({500, kGroundTop - 50}, PhysicsBody::box({1000, 100}, {}, BodyType::Static), layer);
  Node* block = add({500, 300}, PhysicsBody::box({100, 100}), layer);
  run(120);
  ASSERT_NEAR(block->position().y, kGroundTop + 50, 0.5f);
  // Like a camera following the tower: the layer climbs step by step and the block stays on its ground.
  for (int i = 0; i < 60; ++i) {
    // The last pass has i = 59 and leaves the layer at -590. The block's own position stays near
    // 150 throughout, while its place in the scene ends near 150 - 590 = -440.
    layer->setPosition(0, -10.f * i);
    run(1);
  }
  run(60);
  EXPECT_NEAR(block->position().y, kGroundTop + 50, 0.5f);
  EXPECT_NEAR(PhysicsBody::of(block)->scenePosition().y, kGroundTop + 50 - 590, 0.5f);
}

TEST_F(Physics, CollisionMasksDecideWhoPushes) {
  struct Case {
    // With group 0 the masks decide, and both directions must agree: the ball's collision mask has
    // to share a bit with the ground's category and the ground's mask with the ball's. In
    // "matching bits" these are 0x2 with 0x2 and 0x1 with 0x1; changing either mask to 0x4 lets
    // the ball through. An equal group other than 0 overrules the masks: negative never collides,
    // positive does even with masks of 0.
    const char* name;
    uint32_t ballCategory, ballCollision, groundCategory, groundCollision;
    int ballGroup, groundGroup;
    bool lands;
  } cases[] = {
      {"all bits", PhysicsShape::kAllBits, PhysicsShape::kAllBits, PhysicsShape::kAllBits, PhysicsShape::kAllBits, 0, 0,
       true},
      {"matching bits", 0x1, 0x2, 0x2, 0x1, 0, 0, true},
      {"ball ignores the ground", 0x1, 0x4, 0x2, 0x1, 0, 0, false},
      {"ground ignores the ball", 0x1, 0x2, 0x2, 0x4, 0, 0, false},
      {"high bit", 0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u, 0, 0, true},
      {"same negative group", 0x1, 0x1, 0x1, 0x1, -3, -3, false},
      {"same positive group beats masks", 0x1, 0x0, 0x1, 0x0, 2, 2, true},
  };
  float x = 50;
  std::vector<std::pair<Node*, bool>> balls;
  for (auto& c : cases) {
    // Slabs 100 wide at a spacing of 120 leave gaps, and each ball falls over the middle of its
    // own slab, so neighbouring cases do not touch.
    x += 120;
    auto slab = PhysicsShape::box({100, 100});
    slab.categoryBitmask = c.groundCategory;
    slab.collisionBitmask = c.groundCollision;
    slab.group = c.groundGroup;
    auto groundBody = PhysicsBody::create(BodyType::Static);
    groundBody->addShape(slab);
    add({x, kGroundTop - 50}, groundBody);
    auto round = PhysicsShape::circle(10);
    round.categoryBitmask = c.ballCategory;
    round.collisionBitmask = c.ballCollision;
    round.group = c.ballGroup;
    auto ball = PhysicsBody::create();
    ball->addShape(round);
    balls.push_back({add({x, 300}, ball), c.lands});
  }
  run(120);
  for (size_t i = 0; i < balls.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // A ball that lands rests at 110. One that is let through passes the slab, whose underside is
    // at 0, and is well below it after two seconds.
    if (balls[i].second)
      EXPECT_NEAR(balls[i].first->position().y, kGroundTop + 10, 0.5f);
    else
      EXPECT_LT(balls[i].first->position().y, 0);
  }
  // Masks changed on a resting body take effect at the next step.
  PhysicsBody::of(balls[0].first)->setCollisionBitmask(0);
  run(60);
  EXPECT_LT(balls[0].first->position().y, 0);
}

TEST_F(Physics, ContactBeginsOncePerTouchingPairWhenTheTestMasksAllow) {
  struct Case {
    const char* name;
    // One side asking is enough: the contact is heard when either test mask shares a bit with the
    // other body's category. The ground's category is 0x2, so the ball's 0x2 matches it, and the
    // ground's 0x1 matches the ball's category. The value 0x4 matches neither.
    uint32_t ballTest, groundTest, ballCategory;
    bool heard;
  } cases[] = {
      {"no test bits", 0, 0, 0x1, false},
      {"the ball tests the ground", 0x2, 0, 0x1, true},
      {"the ground tests the ball", 0, 0x1, 0x1, true},
      {"test bits miss the category", 0x4, 0x4, 0x1, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a scene of its own, so bodies, listeners and counts from the case before
    // cannot mix in.
    auto s = PhysicsScene::create();
    s->world().setAutoStep(false);
    s->onEnter();
    auto groundNode = Node::create();
    groundNode->setPosition(500, kGroundTop - 50);
    auto slab = PhysicsBody::box({1000, 100}, {}, BodyType::Static);
    slab->setCategoryBitmask(0x2);
    slab->setContactTestBitmask(c.groundTest);
    PhysicsBody::attach(groundNode, slab);
    s->addChild(groundNode);
    auto ballNode = Node::create();
    ballNode->setPosition(500, 200);
    auto ball = PhysicsBody::circle(10, {1, 0.5f, 0.5f});  // bounces a few times before it rests
    ball->setCategoryBitmask(c.ballCategory);
    ball->setContactTestBitmask(c.ballTest);
    PhysicsBody::attach(ballNode, ball);
    s->addChild(ballNode);

    int begins = 0, separations = 0;
    Node *first = nullptr, *second = nullptr;
    s->world().addContactListener({[&](PhysicsContact& contact) {
                                     ++begins;
                                     first = contact.nodeA;
                                     second = contact.nodeB;
                                     return true;
                                   },
                                   [&](PhysicsContact&) { ++separations; }});
    for (int i = 0; i < 300; ++i) s->world().step(kStep);
    // After five simulated seconds the ball has settled. The number of bounces depends on the
    // solver, so it is taken as measured and only its relation to the other counts is checked.
    int bounces = begins;
    EXPECT_EQ(bounces > 0, c.heard);
    // With three landings, for example, two separations are due, because the third touch is still
    // going on.
    EXPECT_EQ(separations, c.heard ? bounces - 1 : 0);  // each bounce ends but the last
    if (c.heard) {
      EXPECT_EQ(first, groundNode.get());  // the older body comes first
      EXPECT_EQ(second, ballNode.get());
      // Resting on the ground is one touch, however many steps it lasts; lifting it ends the touch.
      for (int i = 0; i < 100; ++i) s->world().step(kStep);
      EXPECT_EQ(begins, bounces);
      // Moving the node lifts the ball clear of the slab, and one step is enough to report the end
      // of the last touch. Begins and separations are then equal.
      ballNode->setPosition(500, 400);
      s->world().step(kStep);
      EXPECT_EQ(separations, bounces);
    }
    s->onExit();
  }
}

TEST_F(Physics, MakingALowerBlockStaticAnnouncesNoNewLanding) {
  ground();
  auto lower = PhysicsBody::box({100, 100});
  lower->setContactTestBitmask(PhysicsShape::kAllBits);
  // The lower block starts exactly at its resting height, with its centre at 150. The upper one
  // starts at 300 and falls 50 points onto it, to 250.
  add({500, kGroundTop + 50}, lower);
  auto upper = PhysicsBody::box({100, 100});
  upper->setContactTestBitmask(PhysicsShape::kAllBits);
  Node* top = add({500, kGroundTop + 200}, upper);
  int begins = 0;
  // The comma counts the contact and then answers true, which lets the two bodies collide.
  // Handlers further down use the same form.
  world.addContactListener({[&](PhysicsContact&) { return ++begins, true; }, nullptr});
  run(120);
  ASSERT_EQ(begins, 2);  // lower on the ground, upper on lower
  // The type changes while both of its contacts are in place. The pairs must go on counting as
  // touching, otherwise begins would rise above 2.
  lower->setDynamic(false);
  run(60);
  EXPECT_EQ(begins, 2);
  EXPECT_NEAR(top->position().y, kGroundTop + 150, 0.5f);
}

TEST_F(Physics, ARefusedContactLetsThePairPassThrough) {
  ground();
  auto ball = PhysicsBody::circle(10);
  ball->setContactTestBitmask(PhysicsShape::kAllBits);
  Node* node = add({500, 300}, ball);
  // The answer given at the beginning of a touch has to hold until the bodies part. The slab is
  // 100 thick and the ball needs several steps to cross it, so a refusal that lasted one step
  // would leave it pushed out again.
  world.addContactListener({[](PhysicsContact&) { return false; }, nullptr});
  run(120);
  EXPECT_LT(node->position().y, 0);
}

TEST_F(Physics, ListenersWithAnOwnerHearOnlyWhileItIsOnStage) {
  ground();
  auto owner = Node::create();
  scene->addChild(owner);
  // Never added to the scene, so its listener must stay silent even though the world knows of it.
  auto offStage = Node::create();
  int heard = 0, notHeard = 0;
  world.addContactListener({[&](PhysicsContact&) { return ++heard, true; }, nullptr}, owner);
  world.addContactListener({[&](PhysicsContact&) { return ++notHeard, true; }, nullptr}, offStage);
  // This handler shares the counter of the off-stage one, so a single check covers both. It is
  // removed by the number that addContactListener returned.
  int removed = world.addContactListener({[&](PhysicsContact&) { return ++notHeard, true; }, nullptr});
  world.removeContactListener(removed);
  auto ball = PhysicsBody::circle(10);
  ball->setContactTestBitmask(PhysicsShape::kAllBits);
  add({500, 300}, ball);
  run(120);
  // The ball may bounce, so the exact count is left open.
  EXPECT_GT(heard, 0);
  EXPECT_EQ(notHeard, 0);
}

TEST_F(Physics, AHandlerMayRemoveNodesDuringTheContactCallback) {
  // Holding a Ptr keeps the ground node alive after the handler removes it, so its parent can
  // still be looked at in the end.
  Ptr<Node> floor = ground();
  std::vector<Node*> balls;
  for (int i = 0; i < 8; ++i) {
    auto ball = PhysicsBody::circle(10);
    ball->setContactTestBitmask(PhysicsShape::kAllBits);
    balls.push_back(add({100.f + 100 * i, 300}, ball));  // all land in the same step
  }
  int begins = 0, separations = 0;
  // This runs in the middle of a step, while seven more landings are due. Once the ground is gone
  // those must not be announced, which leaves one begin, and the pair that was announced still
  // gets its one separation.
  world.addContactListener({[&](PhysicsContact& c) {
                              ++begins;
                              // The first landing takes the ground and its ball away; the others lose their floor.
                              if (c.nodeA) c.nodeA->removeFromParent();
                              if (c.nodeB) c.nodeB->removeFromParent();
                              return true;
                            },
                            [&](PhysicsContact&) { ++separations; }});
  run(240);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(separations, 1);
  EXPECT_EQ(floor->parent(), nullptr);
  // Seven balls remain, as the ground and the first ball have left the world. The list serves only
  // for its size here, because one of its pointers belongs to the removed node.
  EXPECT_EQ(world.bodies().size(), balls.size() - 1);
  for (auto* body : world.bodies()) EXPECT_LT(body->scenePosition().y, 0);
}

TEST_F(Physics, ABodyOutlivesItsNodeAndItsWorld) {
  Ptr<PhysicsBody> kept = PhysicsBody::circle(10);
  {
    auto node = Node::create();
    PhysicsBody::attach(node, kept);
    scene->addChild(node);
    ASSERT_TRUE(kept->isInWorld());
    kept->setVelocity({30, 0});
    // Leaving the scene takes the body out of the world. The node itself goes when the block ends,
    // and by then the body must have let go of it.
    node->removeFromParent();
    EXPECT_FALSE(kept->isInWorld());
  }
  EXPECT_EQ(kept->node(), nullptr);
  // No step has run since the speed was set, so it must come back as it was, now without a world
  // to read it from.
  EXPECT_NEAR(kept->velocity().x, 30, 1e-4f);
  kept->setMass(2);

  // The world ending first leaves its bodies as settings, and their nodes as they are.
  auto other = PhysicsScene::create();
  other->onEnter();
  auto node = Node::create();
  auto body = PhysicsBody::attach(node, PhysicsBody::box({10, 10}));
  other->addChild(node);
  other->world().step(kStep);
  Ptr<PhysicsBody> held(body);
  // The test drops its reference without calling onExit first, so the world ends while the node
  // and the body are still held here. The calls that follow must work without it.
  other = nullptr;
  EXPECT_FALSE(held->isInWorld());
  EXPECT_EQ(held->world(), nullptr);
  held->setVelocity({1, 1});
  EXPECT_EQ(PhysicsBody::of(node), held.get());
}

TEST_F(Physics, ManualSteppingReplaysExactly) {
  auto build = [](PhysicsScene& s) {
    s.world().setAutoStep(false);
    s.onEnter();
    auto add = [&](Vec2 at, Ptr<PhysicsBody> body) {
      auto n = Node::create();
      n->setPosition(at);
      PhysicsBody::attach(n, body);
      s.addChild(n);
    };
    add({500, 50}, PhysicsBody::box({1000, 100}, {}, BodyType::Static));
    for (int i = 0; i < 24; ++i) {
      // Six columns only 17 apart hold boxes 30 wide, so falling bodies hit the edges of others
      // and tumble. Heights run from 200 to 1235, each body 45 above the one before.
      Vec2 at(300.f + 17 * (i % 6), 200.f + 45 * i);
      add(at, i % 2 ? PhysicsBody::circle(12, {1, 0.3f, 0.4f}) : PhysicsBody::box({30, 20}, {2, 0.1f, 0.6f}));
    }
  };
  auto one = PhysicsScene::create(), two = PhysicsScene::create();
  build(*one);
  build(*two);
  for (int i = 0; i < 400; ++i) {
    // Both worlds take the same step length in the same order, 400 steps or six seconds in all.
    one->world().step(0.015f);
    two->world().step(0.015f);
  }
  ASSERT_EQ(one->children().size(), two->children().size());
  bool moved = false;
  for (size_t i = 0; i < one->children().size(); ++i) {
    Node* a = one->children()[i];
    Node* b = two->children()[i];
    // Compared exactly, with no tolerance: two scenes built in the same order and stepped alike
    // must agree to the last bit.
    EXPECT_EQ(a->position(), b->position());
    EXPECT_EQ(a->rotation(), b->rotation());
    moved = moved || a->rotation() != 0;
  }
  EXPECT_TRUE(moved);  // the pile tumbled, so equality says something
  one->onExit();
  two->onExit();
}

TEST_F(Physics, AutomaticSteppingFollowsTheFramesUntilTurnedOff) {
  Director::instance().runWithScene(scene);
  world.setAutoStep(true);
  Node* ball = add({100, 500}, PhysicsBody::circle(5));
  for (int i = 0; i < 30; ++i) Director::instance().step(kStep);
  EXPECT_EQ(world.steps(), 30u);
  // A frame twice as long is made up with two steps of the usual length, so the count goes from 30
  // to 32.
  Director::instance().step(2 * kStep);
  EXPECT_EQ(world.steps(), 32u);
  world.setAutoStep(false);
  float y = ball->position().y;
  for (int i = 0; i < 30; ++i) Director::instance().step(kStep);
  EXPECT_EQ(world.steps(), 32u);
  // An exact comparison is right here, since without steps nothing may write to the node.
  EXPECT_EQ(ball->position().y, y);
  // The Director is one shared instance, so it is reset before another test uses it.
  Director::instance().reset();
}

TEST_F(Physics, ThirtyStackedBlocksStandAtTheirDrawnHeight) {
  world.setGravity({0, -4000});
  ground();
  constexpr float kBlock = 226;
  std::vector<Node*> blocks;
  for (int i = 0; i < 30; ++i) {
    // Each one is dropped a little above the one before and the one under it is frozen, as the game does.
    blocks.push_back(add({500, kGroundTop + kBlock * (i + 0.5f) + 40}, PhysicsBody::box({200, kBlock})));
    // From the fourth block on, the one just below the newest turns static. Blocks 2 to 28,
    // counted from 0, end up frozen, while the lowest two and the top one stay dynamic.
    if (blocks.size() >= 4) PhysicsBody::of(blocks[blocks.size() - 2])->setDynamic(false);
    for (int s = 0; s < 60; ++s) world.step(0.015f);
  }
  Node* top = blocks.back();
  for (int s = 0; s < 200; ++s) world.step(0.015f);
  // The centre of the thirtieth block is 29.5 blocks above the ground: 100 + 226 x 29.5 = 6767.
  // The 2 points allowed cover the whole stack, so even a tenth of a point lost at each block
  // would fail.
  float expected = kGroundTop + kBlock * 29.5f;
  EXPECT_NEAR(top->position().y, expected, 2.f);
  EXPECT_NEAR(top->position().x, 500, 1.f);
}

// The body file --------------------------------------------------------------------------------------------------

namespace {

// The tower has two polygons that share an edge, a 200 x 100 base and a triangle on top, 200 high
// in all. Its masks spell all 32 bits in two ways, 4294967295 and -1, and both must read the same.
// The last entry has no fixtures and must be left out while the others load.
const char* kBodies = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>metadata</key><dict><key>format</key><integer>1</integer></dict>
  <key>bodies</key>
  <dict>
    <key>tower</key>
    <dict>
      <key>anchorpoint</key><string>{ 0.5, 0.25 }</string>
      <key>is_dynamic</key><true/>
      <key>affected_by_gravity</key><true/>
      <key>allows_rotation</key><false/>
      <key>linear_damping</key><real>0</real>
      <key>angular_damping</key><real>0.1</real>
      <key>velocity_limit</key><real>0</real>
      <key>angular_velocity_limit</key><real>0</real>
      <key>fixtures</key>
      <array>
        <dict>
          <key>density</key><real>2</real>
          <key>restitution</key><real>0</real>
          <key>friction</key><real>0.6</real>
          <key>tag</key><integer>7</integer>
          <key>group</key><integer>0</integer>
          <key>category_mask</key><integer>4294967295</integer>
          <key>collision_mask</key><integer>-1</integer>
          <key>contact_test_mask</key><integer>3</integer>
          <key>fixture_type</key><string>POLYGON</string>
          <key>polygons</key>
          <array>
            <array><string>{0,0}</string><string>{200,0}</string><string>{200,100}</string><string>{0,100}</string></array>
            <array><string>{0,100}</string><string>{200,100}</string><string>{100,200}</string></array>
          </array>
        </dict>
      </array>
    </dict>
    <key>ball</key>
    <dict>
      <key>anchorpoint</key><string>{0,0}</string>
      <key>is_dynamic</key><false/>
      <key>affected_by_gravity</key><false/>
      <key>allows_rotation</key><true/>
      <key>linear_damping</key><real>0</real>
      <key>angular_damping</key><real>0</real>
      <key>velocity_limit</key><real>50</real>
      <key>angular_velocity_limit</key><real>0</real>
      <key>fixtures</key>
      <array>
        <dict>
          <key>density</key><real>1</real>
          <key>restitution</key><real>0.5</real>
          <key>friction</key><real>0</real>
          <key>tag</key><integer>100</integer>
          <key>group</key><integer>-1</integer>
          <key>category_mask</key><integer>2</integer>
          <key>collision_mask</key><integer>1</integer>
          <key>contact_test_mask</key><integer>0</integer>
          <key>fixture_type</key><string>CIRCLE</string>
          <key>circle</key><dict><key>radius</key><real>20</real><key>position</key><string>{30,40}</string></dict>
        </dict>
      </array>
    </dict>
    <key>broken</key>
    <dict>
      <key>anchorpoint</key><string>{0.5,0.5}</string>
      <key>is_dynamic</key><true/>
      <key>fixtures</key><array/>
    </dict>
  </dict>
</dict>
</plist>
)";

struct BodyFile : Physics {
  // The process id in the name keeps test runs that go on at the same time apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bodies-" + std::to_string(::getpid()));
  std::vector<std::string> missing;

  void SetUp() override {
    Physics::SetUp();
    std::filesystem::create_directories(dir / "images");
    Files::instance().setSearchPaths({dir.string()});
    // The observer captures this fixture, so TearDown has to take it off before the fixture goes
    // away.
    log::setMissingObserver([this](const std::string& what) { missing.push_back(what); });
  }
  void TearDown() override {
    log::setMissingObserver(nullptr);
    // The content scale belongs to the shared Director and would otherwise carry over into later
    // tests.
    Director::instance().setContentScale(1);
    std::filesystem::remove_all(dir);
    Physics::TearDown();
  }
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before a test loads it. Only the folder itself and images exist to write into.
  void put(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
};

}  // namespace

TEST_F(BodyFile, BuildsNamedBodiesOverTheirNodes) {
  put("images/Tower.plist", kBodies);
  PhysicsBodyFile file;
  ASSERT_TRUE(file.load("images/Tower.plist"));
  // The names come back sorted: the file lists the tower first.
  EXPECT_EQ(file.names(), (std::vector<std::string>{"ball", "tower"}));
  ASSERT_EQ(missing.size(), 1u);  // the broken body, by name
  EXPECT_NE(missing[0].find("broken"), std::string::npos);
  EXPECT_NE(missing[0].find("images/Tower.plist"), std::string::npos);

  auto ball = Node::create();
  ball->setContentSize({100, 100});
  PhysicsBody* still = file.attach(ball, "ball");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->type(), BodyType::Static);
  EXPECT_FALSE(still->isGravityEnabled());
  EXPECT_EQ(still->velocityLimit(), 50);
  ASSERT_EQ(still->shapeCount(), 1u);
  const PhysicsShape& round = still->shape(0);
  EXPECT_EQ(round.kind, PhysicsShape::Kind::Circle);
  EXPECT_EQ(round.radius, 20);
  EXPECT_EQ(round.offset, Vec2(30, 40));
  EXPECT_EQ(round.tag, 100);
  EXPECT_EQ(round.group, -1);
  EXPECT_EQ(round.categoryBitmask, 2u);
  EXPECT_EQ(round.material.restitution, 0.5f);

  // Dropped on the ground at two content scales and node scales, the tower body lands with its picture's bottom
  // edge on the ground (the anchor sits a quarter of the way up the picture).
  struct Case {
    float contentScale, nodeScale;
    Size picture;
  } cases[] = {{1, 1, {200, 200}}, {1, 0.5f, {200, 200}}, {2, 1, {100, 100}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.contentScale * 10 + c.nodeScale);
    // Set before the file is loaded and the body attached. At scale 2 the 200 wide shape has to
    // fit a picture 100 points wide.
    Director::instance().setContentScale(c.contentScale);
    PhysicsBodyFile scaled;
    ASSERT_TRUE(scaled.load("images/Tower.plist"));
    Node* floor = ground();
    auto block = Node::create();
    block->setContentSize(c.picture);
    block->setScale(c.nodeScale);
    block->setPosition(500, 400);
    PhysicsBody* body = scaled.attach(block, "tower");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(block->anchor(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(body->shapeCount(), 2u);
    EXPECT_FALSE(body->isRotationEnabled());
    EXPECT_EQ(body->categoryBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(body->collisionBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(body->contactTestBitmask(), 3u);
    EXPECT_EQ(body->shape(0).tag, 7);
    scene->addChild(block);
    run(180);
    // The anchor's height over the picture's bottom edge is added to the ground: 200 x 1 x 0.25 =
    // 50 gives 150, and the other two cases give 25 and so 125.
    EXPECT_NEAR(block->position().y, kGroundTop + c.picture.height * c.nodeScale * 0.25f, 0.5f);
    // Block and floor both go, so the next case starts without a second slab.
    block->removeFromParent();
    floor->removeFromParent();
  }
}

TEST_F(BodyFile, AnUnreadableFileOrUnknownBodyIsOneLogLineAndNothingMade) {
  put("images/garbage.plist", "this is no property list <dict>");
  // The first "<integer>1</integer>" in the text is the format number, and the replaced piece is
  // 20 characters long. Everything else stays valid, so the format alone causes the refusal.
  put("images/format2.plist",
      std::string(kBodies).replace(std::string(kBodies).find("<integer>1</integer>"), 20, "<integer>2</integer>"));
  put("images/array.plist", "<plist><array/></plist>");
  // The last of these was never written, which covers a file that does not exist.
  for (const char* name : {"images/garbage.plist", "images/format2.plist", "images/array.plist", "images/none.plist"}) {
    SCOPED_TRACE(name);
    missing.clear();
    PhysicsBodyFile file;
    EXPECT_FALSE(file.load(name));
    EXPECT_TRUE(file.names().empty());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find(name), std::string::npos);
    auto node = Node::create();
    // A file object whose load failed can still be asked for a body; it answers null and leaves
    // the node without one.
    EXPECT_EQ(file.attach(node, "tower"), nullptr);
    EXPECT_EQ(PhysicsBody::of(node), nullptr);
  }

  put("images/Tower.plist", kBodies);
  PhysicsBodyFile file;
  ASSERT_TRUE(file.load("images/Tower.plist"));
  // Loading has just logged the broken body, so the list is emptied to count the next line alone.
  missing.clear();
  auto node = Node::create();
  // Names must match as a whole: "tower" exists, but being the beginning of the asked name is not
  // enough.
  EXPECT_EQ(file.attach(node, "tower_first"), nullptr);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_NE(missing[0].find("tower_first"), std::string::npos);
  EXPECT_TRUE(node->children().empty());
}
