/*
 * Plays finger gestures against buttons, image views, check boxes and linear layouts, and checks
 * the clicks, touch phases, sizes and positions that come of them. The button tests build their
 * button with buttonAt, and those that count clicks then hand the result to record, whose
 * listeners write into the test's own Recorded while the Finger presses, moves and lifts.
 * Listeners go on before the first touch, and tables of cases share one button, so the counts have
 * to be cleared between rows.
 */
#include <gmock/gmock.h>

#include "engine/ui/UiTestSupport.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

using namespace engine;
using namespace uitest;
using ::testing::ElementsAre;

namespace {

// A 100 x 60 button centred at (200, 300), recording its clicks and touch phases.
struct Recorded {
  Ptr<Button> button;
  int clicks = 0;
  std::vector<TouchEventType> phases;
};

// The frame is added before the button is created, because the button looks its picture up by that
// name. Listeners are left to record: lambdas set here would hold the address of this local and
// could outlive it.
Recorded buttonAt(Node* parent, Vec2 at = {200, 300}) {
  Recorded r;
  addFrame("key.png", 100, 60);
  r.button = Button::create("key.png", "", "", TextureResType::Plist);
  r.button->setPosition(at);
  parent->addChild(r.button);
  return r;
}

// Both lambdas keep a reference to r, so it must be the caller's own variable and stay in place
// for as long as the button can be touched; a copy of it would not receive the counts.
void record(Recorded& r) {
  r.button->addClickEventListener([&r](Widget*) { ++r.clicks; });
  r.button->addTouchEventListener([&r](Widget*, TouchEventType t) { r.phases.push_back(t); });
}

using Phase = TouchEventType;

}  // namespace

TEST_F(UiTest, AButtonClicksOnceWhenTheFingerIsLiftedOnIt) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // down, moves..., up at the last point
    int clicks;
    std::vector<Phase> phases;
  };
  // The button covers x 150 to 250 and y 270 to 330. So (170, 290) and (230, 310) both lie on it,
  // while (400, 300) is 150 points past its right edge.
  const Case cases[] = {
      {"tap", {{200, 300}}, 1, {Phase::Began, Phase::Ended}},
      {"slide within", {{170, 290}, {230, 310}}, 1, {Phase::Began, Phase::Moved, Phase::Ended}},
      {"leave and lift outside", {{200, 300}, {400, 300}}, 0, {Phase::Began, Phase::Moved, Phase::Canceled}},
      {"leave and come back",
       {{200, 300}, {400, 300}, {210, 300}},
       1,
       {Phase::Began, Phase::Moved, Phase::Moved, Phase::Ended}},
      {"press outside, lift inside", {{400, 300}, {200, 300}}, 0, {}},
  };
  auto r = buttonAt(scene);
  record(r);
  for (const auto& c : cases) {
    // The one button serves all the rows, so what an earlier row recorded is cleared first.
    r.clicks = 0;
    r.phases.clear();
    Finger f;
    f.down(c.path[0].x, c.path[0].y);
    // Point 0 was the press, so the moves start at 1; a path of one point gives no Moved phase.
    for (size_t i = 1; i < c.path.size(); ++i) f.moveTo(c.path[i].x, c.path[i].y);
    f.up();
    EXPECT_EQ(r.clicks, c.clicks) << c.what;
    EXPECT_EQ(r.phases, c.phases) << c.what;
    // Every way of ending a touch must leave the button unhighlighted, also the press that never
    // began on it.
    EXPECT_FALSE(r.button->isHighlighted()) << c.what;
  }
}

TEST_F(UiTest, HiddenOrDisabledWidgetsLetTouchesPassWhileAHiddenNodesOwnListenerHearsThem) {
  // Under everything: a plain node listener on a hidden node.
  auto hidden = Node::create();
  hidden->setVisible(false);
  scene->addChild(hidden);
  int heardBelow = 0;
  auto plain = TouchListener::create();
  // The comma expression counts the touch and then returns true.
  plain->onBegan = [&](Touch&) { return ++heardBelow, true; };
  Director::instance().events().addListener(plain, hidden.get());

  // The button gets a parent of its own, so that an ancestor can be hidden while the button's own
  // flag stays visible.
  auto holder = Node::create();
  scene->addChild(holder);
  auto r = buttonAt(holder);
  record(r);

  struct Case {
    const char* what;
    bool enabled, visible, holderVisible;
    bool clicks;
  };
  const Case cases[] = {
      {"shown and enabled", true, true, true, true},
      {"disabled", false, true, true, false},
      {"hidden", true, false, true, false},
      {"hidden ancestor", true, true, false, false},
  };
  for (const auto& c : cases) {
    // Each row sets all three flags, so nothing carries over from the row before.
    r.button->setEnabled(c.enabled);
    r.button->setVisible(c.visible);
    holder->setVisible(c.holderVisible);
    r.clicks = heardBelow = 0;
    Finger().tap(200, 300);
    EXPECT_EQ(r.clicks, c.clicks ? 1 : 0) << c.what;
    // The button swallows what it claims; what it ignores reaches the hidden node's listener.
    EXPECT_EQ(heardBelow, c.clicks ? 0 : 1) << c.what;
  }
}

TEST_F(UiTest, SwallowingDecidesWhetherTheTouchAlsoReachesNodesBelow) {
  auto below = Node::create();
  below->setContentSize({750, 1334});
  scene->addChild(below);
  int heard = 0;
  auto plain = TouchListener::create();
  plain->onBegan = [&](Touch&) { return ++heard, true; };
  Director::instance().events().addListener(plain, below.get());
  // The button joins the scene after the screen-sized node and so lies above it, which lets it
  // decide first whether the touch goes on.
  auto r = buttonAt(scene);
  record(r);

  Finger().tap(200, 300);
  EXPECT_EQ(heard, 0);
  r.button->setSwallowTouches(false);
  Finger().tap(200, 300);
  EXPECT_EQ(heard, 1);
  // Both taps click the button; only the second, with swallowing off, is also heard below.
  EXPECT_EQ(r.clicks, 2);
}

TEST_F(UiTest, AButtonHitTestFollowsItsScaleAndRotation) {
  auto r = buttonAt(scene);
  record(r);
  r.button->setScale(2);  // 200 x 120 around (200, 300)
  // At double size the button spans x 100 to 300 and y 240 to 360. At its own size it would end at
  // x 250 and y 330, so this tap tells the two apart.
  Finger().tap(290, 350);
  EXPECT_EQ(r.clicks, 1);
  r.button->setScale(1);
  r.button->setRotation(90);  // 60 x 100 standing up
  // Upright, the button spans x 170 to 230 and y 250 to 350. The first tap hits only because of
  // the rotation, and the second, at x 240, would hit only without it, so the count rises by one.
  Finger().tap(200, 345);
  Finger().tap(240, 300);
  EXPECT_EQ(r.clicks, 2);
}

TEST_F(UiTest, APressedButtonShowsItsPressedPictureAndGrowsUntilReleased) {
  addFrame("down.png", 100, 60);
  auto r = buttonAt(scene);
  r.button->loadTexturePressed("down.png", TextureResType::Plist);
  EXPECT_EQ(r.button->source(), "key.png");
  // Kept as a pointer, to see after the release that the very same renderer is shown again.
  Node* normal = r.button->shownRenderer();

  Finger f;
  f.down(200, 300);
  EXPECT_NE(r.button->shownRenderer(), normal);
  EXPECT_EQ(r.button->shownRenderer()->source(), "down.png");
  // The zoom takes time to arrive, so frames are run before its final value is compared.
  frames(10);
  EXPECT_FLOAT_EQ(r.button->currentZoom(), 1.1f);
  // The button's own box does not grow: only its pictures do.
  EXPECT_EQ(r.button->contentSize(), (Size{100, 60}));
  f.up();
  EXPECT_EQ(r.button->shownRenderer(), normal);
  frames(10);
  EXPECT_FLOAT_EQ(r.button->currentZoom(), 1.f);

  addFrame("off.png", 100, 60);
  r.button->loadTextureDisabled("off.png", TextureResType::Plist);
  r.button->setEnabled(false);
  EXPECT_EQ(r.button->shownRenderer()->source(), "off.png");
}

TEST_F(UiTest, NineSlicedPicturesTakeTheGivenSizeAndPlainOnesKeepTheirOwn) {
  addFrame("panel.png", 30, 30);
  auto plain = ImageView::create("panel.png", TextureResType::Plist);
  plain->setContentSize({200, 100});
  // Without nine-slicing the requested 200 x 100 is ignored and the frame's 30 x 30 stays.
  EXPECT_EQ(plain->contentSize(), (Size{30, 30}));
  auto sliced = ImageView::create("panel.png", TextureResType::Plist);
  sliced->setScale9Enabled(true);
  sliced->setContentSize({200, 100});
  EXPECT_EQ(sliced->contentSize(), (Size{200, 100}));
  EXPECT_EQ(sliced->renderer()->contentSize(), (Size{200, 100}));
  EXPECT_EQ(sliced->source(), "panel.png");

  // A picture that cannot be found still gives a view, of zero size, and its name is recorded
  // once.
  auto missingImage = ImageView::create("nothing.png");
  EXPECT_EQ(missingImage->contentSize(), (Size{0, 0}));
  EXPECT_THAT(missing, ElementsAre("nothing.png"));
}

TEST_F(UiTest, ACheckBoxTogglesOnATapAndReportsEachChange) {
  addFrame("box.png", 40, 40);
  addFrame("cross.png", 40, 40);
  auto box = CheckBox::create("box.png", "box.png", "cross.png", "box.png", "cross.png", TextureResType::Plist);
  box->setPosition(100, 100);
  scene->addChild(box);
  std::vector<CheckBox::EventType> events;
  box->addEventListener([&](CheckBox*, CheckBox::EventType e) { events.push_back(e); });

  // Set from code, the selection changes without an event, which is why the list checked at the
  // end starts with Unselected.
  box->setSelected(true);
  EXPECT_TRUE(box->isCrossShown());
  Finger().tap(100, 100);
  EXPECT_FALSE(box->isSelected());
  EXPECT_FALSE(box->isCrossShown());
  Finger().tap(110, 90);
  EXPECT_TRUE(box->isSelected());
  box->setSelected(false);  // no event
  Finger().tap(300, 300);   // elsewhere
  box->setEnabled(false);
  Finger().tap(100, 100);
  EXPECT_FALSE(box->isSelected());
  // The box changed state four times but only the two taps that hit it while enabled are reported.
  EXPECT_THAT(events, ElementsAre(CheckBox::EventType::Unselected, CheckBox::EventType::Selected));
}

TEST_F(UiTest, ALinearLayoutStacksChildrenWithTheirMarginsAndGravity) {
  auto sized = [](Size s, LinearGravity g, Margin m) {
    auto w = Widget::create();  // anchored at its centre
    w->setContentSize(s);
    // The margins read left, top, right, bottom, as the positions expected below show.
    w->setLayoutParameter({g, m});
    return w;
  };
  auto column = Layout::create();
  column->setContentSize({200, 300});
  column->setLayoutType(LayoutType::Vertical);
  auto a = sized({50, 20}, LinearGravity::None, {5, 10, 0, 3});
  auto b = sized({50, 20}, LinearGravity::Right, {0, 6, 4, 0});
  auto c = sized({40, 10}, LinearGravity::CenterHorizontal, {});
  auto d = Node::create();  // no parameter: at the left, under the others
  d->setContentSize({10, 10});
  for (Node* n : std::initializer_list<Node*>{a, b, c, d}) column->addChild(n);
  // Positions are centres, with y measured from the bottom. For a: x = 5 + 25 and y = 300 - 10 -
  // 10 = 280. Its lower edge is 270, so b is at 270 - 3 - 6 - 10 = 251, and at x = 200 - 4 - 25 =
  // 171.
  EXPECT_EQ(a->position(), Vec2(30, 280));
  EXPECT_EQ(b->position(), Vec2(171, 251));
  EXPECT_EQ(c->position(), Vec2(100, 236));
  // c ends at 231, and the plain node is placed by its lower left corner: 231 - 10 = 221.
  EXPECT_EQ(d->position(), Vec2(0, 221));

  // Taller: everything moves with the top.
  column->setContentSize({200, 400});
  EXPECT_EQ(a->position(), Vec2(30, 380));

  auto row = Layout::create();
  row->setContentSize({300, 100});
  row->setLayoutType(LayoutType::Horizontal);
  auto e = sized({50, 20}, LinearGravity::None, {10, 5, 2, 0});
  auto f = sized({50, 20}, LinearGravity::CenterVertical, {});
  auto g = sized({50, 20}, LinearGravity::Bottom, {0, 0, 0, 7});
  for (Node* n : std::initializer_list<Node*>{e, f, g}) row->addChild(n);
  // Here x adds up: e is at 10 + 25 = 35 and ends at 60, its right margin of 2 puts f at 62 + 25 =
  // 87, and g follows at 112 + 25 = 137.
  EXPECT_EQ(e->position(), Vec2(35, 85));
  EXPECT_EQ(f->position(), Vec2(87, 50));
  EXPECT_EQ(g->position(), Vec2(137, 17));
  // A parameter set afterwards places the child again.
  e->setLayoutParameter({LinearGravity::None, {0, 0, 0, 0}});
  EXPECT_EQ(e->position(), Vec2(25, 90));
  // f moves too, as e now ends at 50 with no margin after it: 50 + 25 = 75.
  EXPECT_EQ(f->position(), Vec2(75, 50));
}

TEST_F(UiTest, AWidgetTakenOffStageMidTouchTakesTouchesAgainWhenBack) {
  auto r = buttonAt(scene);
  record(r);
  Finger f;
  f.down(200, 300);
  // The Ptr in r keeps the button alive while it has no parent.
  r.button->removeFromParent(false);
  f.up();  // its end never reaches the button
  scene->addChild(r.button);
  EXPECT_FALSE(r.button->isHighlighted());
  Finger().tap(200, 300);
  // Only the second, complete tap counts; the interrupted press must neither click nor block it.
  EXPECT_EQ(r.clicks, 1);
}
