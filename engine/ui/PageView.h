#pragma once

#include <functional>
#include <vector>

#include "ui/ScrollView.h"

namespace engine {

// Pages side by side, one page of the view's size at a time. A drag moves them under the finger; on release the
// view settles on the nearest page, or on the next one in the flick's direction when the finger was flicked.
// The page-turning event comes when a page has been settled on, by a finger or by program.
class PageView : public ScrollView {
 public:
  enum class EventType { Turning = 0 };
  using Callback = std::function<void(PageView*, EventType)>;

  // A release faster than this (points per second) turns the page even after a short drag.
  static constexpr float kFlickSpeed = 300;
  // The time a page takes to settle after a release or a scroll to it without a time.
  static constexpr float kTurnTime = 0.3f;

  static Ptr<PageView> create();
  PageView();

  void addPage(Node* page);
  void insertPage(Node* page, int index);
  void removePage(Node* page);
  void removePageAtIndex(int index);
  void removeAllPages();
  size_t pageCount() const { return pages_.size(); }
  Node* page(int index) const;
  const std::vector<Ptr<Node>>& pages() const { return pages_; }

  // The page shown, or settled on after a turn in progress; -1 without pages.
  int currentPageIndex() const { return pages_.empty() ? -1 : current_; }
  // Shows the page at once.
  void setCurrentPageIndex(int index) { scrollToPage(index, 0); }
  void scrollToPage(int index) { scrollToPage(index, kTurnTime); }
  void scrollToPage(int index, float time);

  void addEventListener(Callback callback) { pageCallback_ = std::move(callback); }
  void setContentSize(Size s) override;

 protected:
  void addLaidOutChild(Node* child, int) override { addPage(child); }
  void onDragEnded(Vec2 speed) override;
  void onAutoScrollEnded() override;

 private:
  void layOutPages();
  Vec2 positionOf(int index) const;
  int nearestPage() const;
  bool horizontal() const { return direction() != Direction::Vertical; }

  std::vector<Ptr<Node>> pages_;
  int current_ = 0;
  Callback pageCallback_;
};

}  // namespace engine
