/*
 * Turns raw touches into presses, highlights and clicks, one touch at a time, and keeps a widget's
 * size in step with its picture. The listener's callbacks lead to the onTouch methods, which
 * follow the touch held in touchId_. Moves, lifts and cancellations go to the widgets above first,
 * so a scrolling ancestor can call cancelTouch() before this widget reacts.
 */
#include "ui/Widget.h"

#include "scene/Director.h"
#include "ui/Layout.h"

namespace engine {

namespace {
EventDispatcher& events() { return Director::instance().events(); }
}  // namespace

Ptr<Widget> Widget::create() { return make<Widget>(); }

Widget::Widget() { setAnchor({0.5f, 0.5f}); }

Widget::~Widget() {
  if (listener_) events().removeListener(listener_.get());
}

void Widget::setTouchEnabled(bool on) {
  if (on == isTouchEnabled()) return;
  if (!on) {
    // Dropping the listener also forgets the touch in progress, and no Canceled is fired for it.
    events().removeListener(listener_.get());
    listener_ = nullptr;
    touchId_ = -1;
    cancelled_ = false;
    return;
  }
  installListener();
}

void Widget::installListener() {
  listener_ = TouchListener::create();
  listener_->setSwallowTouches(swallow_);
  // The listener lives no longer than the widget (removed in the destructor), so `this` stays valid in it.
  listener_->onBegan = [this](Touch& t) {
    // A callback may release the last other reference to the widget, so this one holds it until
    // the handler returns.
    Ptr<Widget> keep(this);
    return onTouchBegan(t);
  };
  listener_->onMoved = [this](Touch& t) {
    Ptr<Widget> keep(this);
    onTouchMoved(t);
  };
  listener_->onEnded = [this](Touch& t) {
    Ptr<Widget> keep(this);
    onTouchEnded(t);
  };
  listener_->onCancelled = [this](Touch& t) {
    Ptr<Widget> keep(this);
    onTouchCancelled(t);
  };
  events().addListener(listener_, this);
}

void Widget::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Written directly rather than through setHighlighted(), so the look is refreshed once, below.
  if (!on) highlighted_ = false;
  onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  onPressStateChanged();
}

void Widget::setSwallowTouches(bool on) {
  swallow_ = on;
  if (listener_) listener_->setSwallowTouches(on);
}

// Tests the clipping layouts up to the root, so a child scrolled out of an outer view is hidden
// even if the inner view contains the point.
bool Widget::isClippedOut(Vec2 world) const {
  for (const Node* n = parent(); n; n = n->parent()) {
    auto* layout = dynamic_cast<const Layout*>(n);
    if (layout && layout->isClippingEnabled() && !layout->hitTest(world)) return true;
  }
  return false;
}

bool Widget::canClaim(Vec2 world) const {
  return enabled_ && isTouchEnabled() && isRunning() && isVisibleOnScreen() && hitTest(world) && !isClippedOut(world);
}

bool Widget::onTouchBegan(Touch& touch) {
  // A second finger is refused while touchId_ holds the first.
  if (touchId_ >= 0 || !canClaim(touch.location)) return false;
  touchId_ = touch.id;
  cancelled_ = false;
  setHighlighted(true);
  fire(TouchEventType::Began);
  // A scroll view that was still moving may take the touch at once; the widget keeps it to pass on its phases.
  if (touchId_ == touch.id) propagateToParent(TouchEventType::Began, touch);
  return true;
}

void Widget::onTouchMoved(Touch& touch) {
  if (touch.id != touchId_) return;
  propagateToParent(TouchEventType::Moved, touch);
  // The ancestor may just have taken the touch over, or its handler may have ended it by removing
  // the widget.
  if (cancelled_ || touchId_ < 0) return;
  setHighlighted(hitTest(touch.location) && !isClippedOut(touch.location));
  fire(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch& touch) {
  if (touch.id != touchId_) return;
  propagateToParent(TouchEventType::Ended, touch);
  // Read after the ancestors have heard the phase, since they may cancel, and before
  // setHighlighted(false) wipes out whether the finger was inside. The touch is cleared before the
  // callbacks run, so they find the widget free.
  bool wasCancelled = cancelled_, inside = highlighted_;
  touchId_ = -1;
  cancelled_ = false;
  if (wasCancelled) return;
  setHighlighted(false);
  if (inside) {
    fire(TouchEventType::Ended);
    onClick();
  } else {
    fire(TouchEventType::Canceled);
  }
}

void Widget::onTouchCancelled(Touch& touch) {
  if (touch.id != touchId_) return;
  propagateToParent(TouchEventType::Canceled, touch);
  bool wasCancelled = cancelled_;
  touchId_ = -1;
  cancelled_ = false;
  if (wasCancelled) return;
  setHighlighted(false);
  fire(TouchEventType::Canceled);
}

void Widget::onExit() {
  Node::onExit();
  touchId_ = -1;
  cancelled_ = false;
  highlighted_ = false;
  onPressStateChanged();
}

// touchId_ stays set, so later phases of this touch still reach the ancestor that took it over,
// while the widget's own callbacks stay silent. A second call does nothing.
void Widget::cancelTouch() {
  if (touchId_ < 0 || cancelled_) return;
  cancelled_ = true;
  setHighlighted(false);
  fire(TouchEventType::Canceled);
}

void Widget::onClick() {
  if (click_) {
    auto callback = click_;  // the callback may replace itself
    callback(this);
  }
}

void Widget::fire(TouchEventType type) {
  if (touch_) {
    auto callback = touch_;
    callback(this, type);
  }
}

// The nearest widget above `from` hears the phase of the sender's touch.
static void passUp(Node* from, TouchEventType type, Widget* sender, Touch& touch) {
  // Stops at the nearest widget, which decides itself whether the phase goes further up.
  for (Node* n = from->parent(); n; n = n->parent()) {
    if (auto* w = dynamic_cast<Widget*>(n)) {
      Ptr<Widget> keep(w);
      w->interceptTouchEvent(type, sender, touch);
      return;
    }
  }
}

void Widget::propagateToParent(TouchEventType type, Touch& touch) { passUp(this, type, this, touch); }

// Layouts and plain widgets between a child and its scroll view pass the phases on unchanged.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
  passUp(this, type, sender, touch);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  ignoreSize_ = ignore;
  if (ignore) adaptToPicture();
}

void Widget::adaptToPicture() {
  // Calls the Node version because the widget's own setContentSize() would measure the picture and
  // call onSizeChanged() a second time.
  if (ignoreSize_) Node::setContentSize(pictureSize());
  onSizeChanged();
}

void Widget::setContentSize(Size s) {
  // A plain widget's pictureSize() is its current size, so while adapting it keeps that size
  // whatever is asked for.
  if (ignoreSize_) s = pictureSize();
  Node::setContentSize(s);
  onSizeChanged();
}

void Widget::setLayoutParameter(const LinearLayoutParameter& p) {
  layoutParameter_ = p;
  if (auto* layout = dynamic_cast<Layout*>(parent())) layout->requestDoLayout();
}

}  // namespace engine
