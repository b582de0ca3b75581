#pragma once

#include <deque>
#include <functional>

#include "ui/Layout.h"

namespace engine {

// A window onto an inner container larger than itself. A finger drags the container (children included: a drag
// that starts on a button takes the touch from the button once it has travelled a little); released, the
// container glides on and slows down; dragged past an edge it gives way elastically and springs back. Children
// are clipped to the view. Children added to the view go into the inner container.
class ScrollView : public Layout {
 public:
  enum class Direction { None, Vertical, Horizontal, Both };
  enum class EventType {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    BounceTop,
    BounceBottom,
    BounceLeft,
    BounceRight,
    ScrollingBegan,
    ScrollingEnded,
    AutoscrollEnded
  };
  using Callback = std::function<void(ScrollView*, EventType)>;

  // How far a finger must travel along the scroll direction before a drag starts, in points.
  static constexpr float kDragThreshold = 10;
  // Inertia: the speed falls by this factor each second (about what a phone's lists do).
  static constexpr float kDeceleration = 2.f;

  static Ptr<ScrollView> create();
  ScrollView();

  void setDirection(Direction d) { direction_ = d; }
  Direction direction() const { return direction_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool on) { inertia_ = on; }
  bool isInertiaScrollEnabled() const { return inertia_; }

  Layout* innerContainer() const { return inner_.get(); }
  // At least the view's size. The content's top stays where it is shown.
  void setInnerContainerSize(Size size);
  Size innerContainerSize() const { return inner_->contentSize(); }
  void setInnerContainerPosition(Vec2 p);
  Vec2 innerContainerPosition() const { return inner_->position(); }
  void setContentSize(Size s) override;
  void setLayoutType(LayoutType type) override { inner_->setLayoutType(type); }
  LayoutType layoutType() const override { return inner_->layoutType(); }
  void requestDoLayout() override { inner_->requestDoLayout(); }

  // The inner container's children (these hide the node's own).
  const std::vector<Ptr<Node>>& children() const { return inner_->children(); }
  Node* childByTag(int tag) const { return inner_->childByTag(tag); }
  Node* childByName(const std::string& name) const { return inner_->childByName(name); }
  void removeChild(Node* child, bool cleanup = true) override { inner_->removeChild(child, cleanup); }
  void removeAllChildren(bool cleanup = true) { inner_->removeAllChildren(cleanup); }

  // Scrolling by program; time 0 jumps. Attenuated: slowing down towards the end.
  void scrollToTop(float time, bool attenuated);
  void scrollToBottom(float time, bool attenuated);
  void scrollToLeft(float time, bool attenuated);
  void scrollToRight(float time, bool attenuated);
  // 0 shows the top (or the left), 100 the bottom (or the right); values beyond are held at the ends.
  void scrollToPercentVertical(float percent, float time, bool attenuated);
  void scrollToPercentHorizontal(float percent, float time, bool attenuated);
  void scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated);
  void jumpToTop() { scrollToTop(0, false); }
  void jumpToBottom() { scrollToBottom(0, false); }
  void jumpToLeft() { scrollToLeft(0, false); }
  void jumpToRight() { scrollToRight(0, false); }
  void jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
  void jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
  // Stops gliding, springing back and scrolling by program where the container is.
  void stopScroll();
  bool isAutoScrolling() const { return auto_.active; }
  bool isDragging() const { return drag_.active && drag_.taken; }
  // Dragged, gliding, springing back or scrolling by program.
  bool isScrolling() const;
  Vec2 velocity() const { return velocity_; }

  void addEventListener(Callback callback) { callback_ = std::move(callback); }

  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;
  void onEnter() override;
  void onExit() override;

 protected:
  bool onTouchBegan(Touch& touch) override;
  void onTouchMoved(Touch& touch) override;
  void onTouchEnded(Touch& touch) override;
  void onTouchCancelled(Touch& touch) override;
  void addLaidOutChild(Node* child, int localZ) override { inner_->addChild(child, localZ); }

  // The finger was lifted after a drag, at this speed (points per second). By default the container glides.
  virtual void onDragEnded(Vec2 speed);
  virtual void onAutoScrollEnded();
  void startAutoScroll(Vec2 target, float time, bool attenuated);
  // Container positions that show the content edge to edge: min is the bottom-left-most, max is (0, 0).
  Vec2 minPosition() const;
  Vec2 maxPosition() const { return {0, 0}; }
  Vec2 clampToBounds(Vec2 p) const;
  bool movesAlongX() const { return direction_ == Direction::Horizontal || direction_ == Direction::Both; }
  bool movesAlongY() const { return direction_ == Direction::Vertical || direction_ == Direction::Both; }
  void notify(EventType type);

 private:
  struct Drag {
    bool active = false, taken = false;
    int id = -1;
    Ptr<Widget> sender;  // the child whose touch this is, or nullptr for a touch on the view itself
    Vec2 start{0, 0};    // on the screen
    Vec2 last{0, 0};     // in the view's space, as are the samples
    std::deque<std::pair<double, Vec2>> samples;  // (time, finger) of the latest moves
  };
  struct AutoScroll {
    bool active = false, attenuated = false;
    Vec2 from{0, 0}, to{0, 0};
    float time = 0, elapsed = 0;
  };

  void beginDrag(Touch& touch, Widget* sender);
  void moveDrag(Touch& touch);
  void endDrag(Touch& touch);
  Vec2 releaseSpeed(Vec2 finger) const;
  Vec2 local(Vec2 world) const;
  void tick(float dt);
  bool glide(float dt);
  void moveContainerTo(Vec2 p);
  void noticeEdges(Vec2 before, Vec2 after);

  Ptr<Layout> inner_;
  Direction direction_ = Direction::Vertical;
  bool bounce_ = false, inertia_ = true;
  Drag drag_;
  AutoScroll auto_;
  Vec2 velocity_{0, 0};
  bool moving_ = false;
  Callback callback_;
};

}  // namespace engine
