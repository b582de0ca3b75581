/*
 * Keeps a row or column of pages in the scroll view's inner container and settles on one at a
 * time. Adding or removing a page adjusts current_ along with pages_, then layOutPages resizes the
 * container and places everything again. A release goes through onDragEnded to scrollToPage, whose
 * auto scroll ends in onAutoScrollEnded and the page callback.
 */
#include "ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ptr<PageView> PageView::create() { return make<PageView>(); }

PageView::PageView() {
  setDirection(Direction::Horizontal);
  setBounceEnabled(true);
  setInertiaScrollEnabled(false);
}

Node* PageView::page(int index) const {
  return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)].get() : nullptr;
}

void PageView::addPage(Node* page) { insertPage(page, int(pages_.size())); }

void PageView::insertPage(Node* page, int index) {
  // Refusing a page that has a parent also keeps one page from being listed twice.
  if (!page || page->parent()) return;
  index = std::clamp(index, 0, int(pages_.size()));
  pages_.insert(pages_.begin() + index, Ptr<Node>(page));
  innerContainer()->addChild(page);
  // With A and B and B shown, inserting at 1 moves B to 2, and current_ follows it.
  if (pages_.size() > 1 && index <= current_) ++current_;
  layOutPages();
}

void PageView::removePage(Node* page) {
  auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Ptr<Node>& p) { return p.get() == page; });
  if (it != pages_.end()) removePageAtIndex(int(it - pages_.begin()));
}

void PageView::removePageAtIndex(int index) {
  if (!page(index)) return;
  // Keeps the page alive past the erase, for removeFromParent.
  Ptr<Node> gone = pages_[size_t(index)];
  pages_.erase(pages_.begin() + index);
  gone->removeFromParent();
  // Removing the shown page brings up the next one, or the previous one if it was last.
  if (index < current_ || current_ >= int(pages_.size())) current_ = std::max(0, current_ - 1);
  layOutPages();
}

void PageView::removeAllPages() {
  for (auto& p : pages_) p->removeFromParent();
  pages_.clear();
  current_ = 0;
  layOutPages();
}

void PageView::setContentSize(Size s) {
  ScrollView::setContentSize(s);
  layOutPages();
}

// Y points up and the first page is on top: with three pages 200 high, page 0 needs y = -400 and
// page 2 needs 0.
Vec2 PageView::positionOf(int index) const {
  Size view = contentSize();
  return horizontal() ? Vec2(-index * view.width, 0) : Vec2(0, -(float(pages_.size()) - 1 - index) * view.height);
}

// Pages run left to right (or top to bottom), each a view's size apart; the shown page stays shown.
void PageView::layOutPages() {
  if (!innerContainer()) return;
  Size view = contentSize();
  size_t n = std::max<size_t>(1, pages_.size());
  Size inner = horizontal() ? Size{view.width * n, view.height} : Size{view.width, view.height * n};
  innerContainer()->setContentSize(inner);
  for (size_t i = 0; i < pages_.size(); ++i) {
    Node& p = *pages_[i];
    Vec2 origin = horizontal() ? Vec2(view.width * i, 0) : Vec2(0, view.height * (pages_.size() - 1 - i));
    // Adds the anchor's offset, so that the scaled page's lower left corner lands on its origin.
    p.setPosition(origin + Vec2(p.anchor().x * p.contentSize().width * p.scaleX(),
                                p.anchor().y * p.contentSize().height * p.scaleY()));
  }
  if (!isDragging() && !isAutoScrolling()) setInnerContainerPosition(positionOf(std::max(0, current_)));
}

int PageView::nearestPage() const {
  if (pages_.empty()) return 0;
  Size view = contentSize();
  Vec2 p = innerContainerPosition();
  // The inverse of positionOf, as a fraction: x = -450 in a view 300 wide gives 1.5, rounded to
  // page 2.
  float f =
      horizontal() ? -p.x / std::max(1.f, view.width) : float(pages_.size()) - 1 + p.y / std::max(1.f, view.height);
  return std::clamp(int(std::lround(f)), 0, int(pages_.size()) - 1);
}

void PageView::scrollToPage(int index, float time) {
  if (pages_.empty()) return;
  // Changes when the turn starts, not when it ends. With a time of 0 the event fires before this
  // returns.
  current_ = std::clamp(index, 0, int(pages_.size()) - 1);
  startAutoScroll(positionOf(current_), time, true);
}

void PageView::onDragEnded(Vec2 speed) {
  if (pages_.empty()) return;
  int target = nearestPage();
  // Moving the pages left (or up) brings the next page in.
  float along = horizontal() ? -speed.x : speed.y;
  if (std::abs(along) > kFlickSpeed) {
    // May point one past either end; scrollToPage clamps it.
    int flicked = current_ + (along > 0 ? 1 : -1);
    // A long drag past several pages keeps the farther page.
    target = along > 0 ? std::max(target, flicked) : std::min(target, flicked);
  }
  scrollToPage(target, kTurnTime);
}

void PageView::onAutoScrollEnded() {
  ScrollView::onAutoScrollEnded();
  if (pageCallback_) {
    // The copy lets a listener replace itself while it runs.
    auto callback = pageCallback_;
    callback(this, EventType::Turning);
  }
}

}  // namespace engine
