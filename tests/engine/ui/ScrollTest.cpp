#include <gmock/gmock.h>

#include "engine/ui/UiTestSupport.h"
#include "ui/Button.h"
#include "ui/PageView.h"
#include "ui/ScrollView.h"

using namespace engine;
using namespace uitest;

namespace {

// A 300 x 400 vertical list at (100, 100) over content `height` tall, with a 100 x 60 button near the content's
// top, shown at (250, 400) on the screen.
struct List {
  Ptr<ScrollView> view;
  Ptr<Button> button;
  int clicks = 0;
  std::vector<TouchEventType> phases;
  float y() const { return view->innerContainerPosition().y; }
};

void makeList(List& l, Node* scene, float height, bool bounce) {
  l.view = ScrollView::create();
  l.view->setContentSize({300, 400});
  l.view->setInnerContainerSize({300, height});
  l.view->setPosition(100, 100);
  l.view->setBounceEnabled(bounce);
  scene->addChild(l.view);
  addFrame("item.png", 100, 60);
  l.button = Button::create("item.png", "", "", TextureResType::Plist);
  l.button->setPosition(150, height - 100);
  l.view->addChild(l.button);
  l.button->addClickEventListener([&l](Widget*) { ++l.clicks; });
  l.button->addTouchEventListener([&l](Widget*, TouchEventType t) { l.phases.push_back(t); });
}

class Lists : public UiTest {
 protected:
  List list;
};

}  // namespace

TEST_F(Lists, TheContentStartsAtItsTopAndChildrenGoIntoTheContainer) {
  makeList(list, scene, 1200, false);
  EXPECT_EQ(list.y(), 400 - 1200);
  EXPECT_EQ(list.button->parent(), list.view->innerContainer());
  EXPECT_EQ(list.view->children().size(), 1u);
  EXPECT_EQ(list.button->worldBoundingBox().origin, Vec2(200, 370));
}

TEST_F(Lists, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
  makeList(list, scene, 1200, false);
  Finger f;
  f.down(250, 400);
  f.moveTo(250, 405);  // within the threshold: still the button's
  EXPECT_TRUE(list.button->isHighlighted());
  EXPECT_EQ(list.y(), -800);
  f.moveTo(250, 415);  // past it: the list takes over
  EXPECT_FALSE(list.button->isHighlighted());
  f.slide(0, 80, 4);
  frames(20);  // the finger rests, so no glide
  f.up();
  frames(30);
  EXPECT_EQ(list.clicks, 0);
  EXPECT_EQ(list.phases,
            (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled}));
  EXPECT_FLOAT_EQ(list.y(), -720);

  // A tap with a little wobble still clicks, and does not move the list.
  f.down(250, 480);
  f.moveTo(254, 486);
  f.up();
  EXPECT_EQ(list.clicks, 1);
  EXPECT_FLOAT_EQ(list.y(), -720);
}

TEST_F(Lists, AFlickGlidesOnSlowsDownAndStops) {
  makeList(list, scene, 4000, false);
  Finger f;
  f.down(250, 200);  // on the list, not on the button
  f.slide(0, 150, 5);
  f.up();
  float released = list.y();
  EXPECT_GT(list.view->velocity().y, 1000);
  frames(10);
  float soon = list.y();
  EXPECT_GT(soon, released + 100);
  frames(10);
  EXPECT_LT(list.y() - soon, soon - released);  // slower in the second sixth of a second
  frames(400);
  float rest = list.y();
  frames(10);
  EXPECT_EQ(list.y(), rest);
  EXPECT_FALSE(list.view->isScrolling());
  EXPECT_GT(rest, released + 400);
}

TEST_F(Lists, CatchingAGlidingListStopsItWithoutClicking) {
  makeList(list, scene, 4000, false);
  list.button->setPosition(150, 3500);  // just under the view, glides into it
  Finger f;
  f.down(250, 200);
  f.slide(0, 150, 5);
  f.up();
  frames(3);
  // The button has glided to where the finger lands.
  Vec2 onButton = list.button->convertToWorldSpaceAR({0, 0});
  ASSERT_TRUE(list.button->canClaim(onButton));
  Finger g;
  g.down(onButton.x, onButton.y);
  float caught = list.y();
  frames(5);
  EXPECT_EQ(list.y(), caught);
  g.up();
  EXPECT_EQ(list.clicks, 0);
}

TEST_F(Lists, APullPastTheEdgeGivesWayAndSpringsBackOnlyWithBounce) {
  for (bool bounce : {true, false}) {
    List l;
    makeList(l, scene, 1200, bounce);
    Finger f;
    f.down(250, 300);
    f.slide(0, -220, 11);  // pulls the top of the content down
    float pulled = l.y() - (-800);
    if (bounce) {
      EXPECT_LT(pulled, -20);
      EXPECT_GT(pulled, -105);  // far less than the finger's 210 after the threshold
    } else {
      EXPECT_EQ(pulled, 0);
    }
    frames(10);
    f.up();
    frames(60);
    EXPECT_EQ(l.y(), -800) << bounce;
    EXPECT_FALSE(l.view->isScrolling());
    l.view->removeFromParent();
  }
}

TEST_F(Lists, AFlickIntoTheEdgeOvershootsAndSettlesOnIt) {
  makeList(list, scene, 1200, true);
  Finger f;
  f.down(250, 200);
  f.slide(0, 300, 5);
  f.up();
  float furthest = list.y();
  for (int i = 0; i < 120; ++i) {
    frames(1);
    furthest = std::max(furthest, list.y());
  }
  EXPECT_GT(furthest, 0);  // past the bottom edge of the content
  EXPECT_EQ(list.y(), 0);
}

TEST_F(Lists, ChildrenScrolledOutOfTheViewTakeNoTouches) {
  makeList(list, scene, 1200, false);
  list.view->jumpToPercentVertical(50);  // the button is now above the view
  EXPECT_EQ(list.y(), -400);
  Vec2 at = list.button->convertToWorldSpaceAR({0, 0});
  EXPECT_GT(at.y, 500);
  Finger().tap(at.x, at.y);
  EXPECT_EQ(list.clicks, 0);
}

TEST_F(Lists, ScrollingByProgramTakesItsTimeAndReportsTheEnd) {
  makeList(list, scene, 1200, false);
  std::vector<ScrollView::EventType> events;
  list.view->addEventListener([&](ScrollView*, ScrollView::EventType e) {
    if (e != ScrollView::EventType::Scrolling) events.push_back(e);
  });
  list.view->scrollToPercentVertical(250, 1, true);  // held at the bottom
  frames(30);
  EXPECT_GT(list.y(), -800);
  EXPECT_LT(list.y(), 0);
  frames(31);
  EXPECT_EQ(list.y(), 0);
  EXPECT_THAT(events, ::testing::Contains(ScrollView::EventType::ScrollToBottom));
  EXPECT_THAT(events, ::testing::Contains(ScrollView::EventType::AutoscrollEnded));
  list.view->jumpToTop();
  EXPECT_EQ(list.y(), -800);
}

// Pages -------------------------------------------------------------------------------------------------------------

namespace {

struct Pages {
  Ptr<PageView> view;
  int turns = 0;
  float x() const { return view->innerContainerPosition().x; }
};

void makePages(Pages& p, Node* scene, int count) {
  p.view = PageView::create();
  p.view->setContentSize({300, 400});
  scene->addChild(p.view);
  for (int i = 0; i < count; ++i) {
    auto page = Layout::create();
    page->setContentSize({300, 400});
    p.view->addPage(page);
  }
  p.view->addEventListener([&p](PageView*, PageView::EventType) { ++p.turns; });
}

class PageViews : public UiTest {
 protected:
  Pages pages;
};

}  // namespace

TEST_F(PageViews, PagesStandSideBySideAndTheFirstIsShown) {
  Pages empty;
  makePages(empty, scene, 0);
  EXPECT_EQ(empty.view->currentPageIndex(), -1);
  makePages(pages, scene, 3);
  EXPECT_EQ(pages.view->currentPageIndex(), 0);
  EXPECT_EQ(pages.view->page(2)->position(), Vec2(600, 0));
  EXPECT_EQ(pages.view->innerContainerSize(), (Size{900, 400}));
}

TEST_F(PageViews, ASlowDragSettlesOnTheNearestPage) {
  struct Case {
    float drag;
    int page;
  };
  for (auto c : {Case{-100, 0}, Case{-200, 1}, Case{-350, 2}, Case{200, 1}, Case{-280, 2}, Case{-200, 2}}) {
    int before = pages.view ? pages.view->currentPageIndex() : 0;
    if (!pages.view) makePages(pages, scene, 3);
    Finger f;
    f.down(150, 200);
    f.slide(c.drag, 0, 10);
    frames(20);  // a rest before lifting: no flick
    f.up();
    frames(30);
    EXPECT_EQ(pages.view->currentPageIndex(), c.page) << "from " << before << " by " << c.drag;
    EXPECT_FLOAT_EQ(pages.x(), -300.f * c.page);
  }
}

TEST_F(PageViews, AFlickTurnsOnePageAndTheTurnIsReported) {
  makePages(pages, scene, 3);
  Finger f;
  f.down(200, 200);
  f.slide(-60, 0, 3);
  f.up();
  EXPECT_EQ(pages.turns, 0);
  frames(30);
  EXPECT_EQ(pages.view->currentPageIndex(), 1);
  EXPECT_FLOAT_EQ(pages.x(), -300);
  EXPECT_EQ(pages.turns, 1);

  // Back the other way; the first page holds at the edge.
  for (int i = 0; i < 2; ++i) {
    Finger g;
    g.down(100, 200);
    g.slide(60, 0, 3);
    g.up();
    frames(30);
  }
  EXPECT_EQ(pages.view->currentPageIndex(), 0);
  EXPECT_FLOAT_EQ(pages.x(), 0);
}

TEST_F(PageViews, ScrollToPageMovesInTheGivenTimeAndADragOnAButtonTurnsThePage) {
  makePages(pages, scene, 3);
  addFrame("note.png", 100, 100);
  auto button = Button::create("note.png", "", "", TextureResType::Plist);
  button->setPosition(150, 200);
  pages.view->page(1)->addChild(button);
  int clicks = 0;
  button->addClickEventListener([&](Widget*) { ++clicks; });

  pages.view->scrollToPage(1, 0.5f);
  EXPECT_EQ(pages.view->currentPageIndex(), 1);
  frames(15);
  EXPECT_LT(pages.x(), 0);
  EXPECT_GT(pages.x(), -300);
  frames(16);
  EXPECT_FLOAT_EQ(pages.x(), -300);
  EXPECT_EQ(pages.turns, 1);

  Finger().tap(150, 200);
  EXPECT_EQ(clicks, 1);
  Finger f;
  f.down(150, 200);
  f.slide(-200, 0, 10);
  f.up();
  frames(30);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pages.view->currentPageIndex(), 2);

  // No touches on the view while it is not touch enabled; its buttons still click.
  pages.view->setTouchEnabled(false);
  pages.view->setCurrentPageIndex(1);
  Finger h;
  h.down(150, 200);
  h.slide(-200, 0, 10);
  h.moveTo(150, 200);
  h.up();
  frames(30);
  EXPECT_EQ(pages.view->currentPageIndex(), 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Lists, AScaledListFollowsTheFingerOnTheScreen) {
  makeList(list, scene, 1200, false);
  list.view->setScale(2);  // 600 x 800 on the screen from (100, 100)
  Finger f;
  f.down(400, 300);
  f.slide(0, 120, 6);  // 100 points after the threshold, 50 of the view's own
  frames(20);
  f.up();
  frames(10);
  EXPECT_FLOAT_EQ(list.y(), -750);
}

TEST_F(Lists, OnlyTheScrollDirectionsMoveTheContent) {
  struct Case {
    ScrollView::Direction direction;
    Vec2 moved;
  };
  for (auto c : {Case{ScrollView::Direction::Vertical, {0, 60}}, Case{ScrollView::Direction::Horizontal, {-60, 0}},
                 Case{ScrollView::Direction::Both, {-70, 70}}}) {
    auto view = ScrollView::create();
    view->setContentSize({300, 400});
    view->setInnerContainerSize({900, 1200});
    view->setDirection(c.direction);
    scene->addChild(view);
    Vec2 start = view->innerContainerPosition();
    Finger f;
    f.down(200, 200);
    // The threshold is 10 points along the direction (the length of the move for both): one or two moves.
    f.slide(-80, 80, 8);
    frames(20);
    f.up();
    frames(5);
    EXPECT_EQ(view->innerContainerPosition() - start, c.moved) << int(c.direction);
    view->removeFromParent();
  }
}
