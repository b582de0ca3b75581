#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "scene/Director.h"

namespace engine {

namespace {

const std::string kTickKey = "ui.scroll";
// Speeds below this count as stopped (points per second).
constexpr float kRestSpeed = 10;
// Only the finger's last tenth of a second decides the speed of a flick.
constexpr double kSampleWindow = 0.1;
constexpr float kMaxSpeed = 8000;
// The edge spring, critically damped: back in about 0.4 s, without swinging past the edge.
constexpr float kSpringStiffness = 180;
const float kSpringDamping = 2 * std::sqrt(kSpringStiffness);
// A still-moving list caught by a finger stops there, and the touch scrolls rather than taps.
constexpr float kCatchSpeed = 50;

double now() { return Director::instance().elapsed(); }

}  // namespace

// A finger's screen point in the view's space, so that a scaled or turned view follows the finger.
Vec2 ScrollView::local(Vec2 world) const { return convertToNodeSpace(world); }

Ptr<ScrollView> ScrollView::create() { return make<ScrollView>(); }

ScrollView::ScrollView() : inner_(Layout::create()) {
  setClippingEnabled(true);
  setTouchEnabled(true);
  Node::addChild(inner_, 0);
}

void ScrollView::onEnter() {
  Layout::onEnter();
  if (!isScheduled(kTickKey)) schedule([this](float dt) { tick(dt); }, 0, kTickKey);
}

void ScrollView::onExit() {
  drag_ = Drag{};
  stopScroll();
  Layout::onExit();
}

// Geometry ---------------------------------------------------------------------------------------------------------

Vec2 ScrollView::minPosition() const {
  Size view = contentSize(), inner = inner_->contentSize();
  return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 p) const { return glm::clamp(p, minPosition(), maxPosition()); }

void ScrollView::setContentSize(Size s) {
  Layout::setContentSize(s);
  setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
  Size view = contentSize(), old = inner_->contentSize();
  size = {std::max(size.width, view.width), std::max(size.height, view.height)};
  Vec2 p = inner_->position();
  // Keep the content's top where it is shown: the container grows downwards.
  p.y -= size.height - old.height;
  inner_->setContentSize(size);
  inner_->setPosition(clampToBounds(p));
}

void ScrollView::setInnerContainerPosition(Vec2 p) { moveContainerTo(p); }

void ScrollView::moveContainerTo(Vec2 p) {
  Vec2 before = inner_->position();
  if (p == before) return;
  inner_->setPosition(p);
  notify(EventType::Scrolling);
  noticeEdges(before, p);
}

void ScrollView::noticeEdges(Vec2 before, Vec2 after) {
  Vec2 lo = minPosition(), hi = maxPosition();
  if (movesAlongY()) {
    if (before.y > lo.y && after.y <= lo.y) notify(EventType::ScrollToTop);
    if (before.y < hi.y && after.y >= hi.y) notify(EventType::ScrollToBottom);
  }
  if (movesAlongX()) {
    if (before.x < hi.x && after.x >= hi.x) notify(EventType::ScrollToLeft);
    if (before.x > lo.x && after.x <= lo.x) notify(EventType::ScrollToRight);
  }
}

void ScrollView::notify(EventType type) {
  if (callback_) {
    auto callback = callback_;
    callback(this, type);
  }
}

bool ScrollView::isScrolling() const { return isDragging() || auto_.active || moving_; }

// Touches ----------------------------------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch& touch) {
  if (!canClaim(touch.location)) return false;
  // A touch that began on a child has already been shown to the view through the child; another finger while one
  // drags is not the view's.
  bool sameTouch = drag_.sender && drag_.id == touch.id && drag_.start == touch.location;
  if (drag_.active && (sameTouch || drag_.id != touch.id)) return false;
  beginDrag(touch, nullptr);
  return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
  if (drag_.active && !drag_.sender && touch.id == drag_.id) moveDrag(touch);
}

void ScrollView::onTouchEnded(Touch& touch) {
  if (drag_.active && !drag_.sender && touch.id == drag_.id) endDrag(touch);
}

void ScrollView::onTouchCancelled(Touch& touch) { onTouchEnded(touch); }

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
  if (!isTouchEnabled() || !isEnabled() || direction_ == Direction::None) return;
  if (type == TouchEventType::Began) {
    // The same finger beginning again means the end of its last touch never came (its widget left the stage).
    if (!drag_.active || drag_.id == touch.id) beginDrag(touch, sender);
    return;
  }
  if (!drag_.active || drag_.sender.get() != sender || touch.id != drag_.id) return;
  if (type == TouchEventType::Moved)
    moveDrag(touch);
  else
    endDrag(touch);
}

void ScrollView::beginDrag(Touch& touch, Widget* sender) {
  bool wasMoving = glm::length(velocity_) > kCatchSpeed || auto_.active;
  drag_ = Drag{};
  drag_.active = true;
  drag_.id = touch.id;
  drag_.sender = sender;
  drag_.start = touch.location;
  drag_.last = local(touch.location);
  auto_.active = false;
  velocity_ = {0, 0};
  if (wasMoving) {
    drag_.taken = true;
    if (sender) sender->cancelTouch();
    drag_.samples.emplace_back(now(), drag_.last);
  }
}

void ScrollView::moveDrag(Touch& touch) {
  // The threshold is the finger's travel on the screen; the content moves by it in the view's own space.
  Vec2 finger = local(touch.location);
  if (!drag_.taken) {
    Vec2 travel = touch.location - drag_.start;
    float along = direction_ == Direction::Vertical     ? std::abs(travel.y)
                  : direction_ == Direction::Horizontal ? std::abs(travel.x)
                                                        : glm::length(travel);
    if (along <= kDragThreshold) return;
    // From here on the finger scrolls: the child under it lets go without a click.
    drag_.taken = true;
    drag_.last = finger;
    drag_.samples.emplace_back(now(), finger);
    notify(EventType::ScrollingBegan);
    if (drag_.sender) drag_.sender->cancelTouch();
    return;
  }
  Vec2 delta = finger - drag_.last;
  drag_.last = finger;
  drag_.samples.emplace_back(now(), finger);
  while (drag_.samples.size() > 2 && drag_.samples.front().first < now() - kSampleWindow) drag_.samples.pop_front();
  if (!movesAlongX()) delta.x = 0;
  if (!movesAlongY()) delta.y = 0;

  Vec2 p = inner_->position(), lo = minPosition(), hi = maxPosition();
  Size view = contentSize();
  for (int axis = 0; axis < 2; ++axis) {
    float& x = p[axis];
    float d = delta[axis];
    if (!bounce_) {
      x = std::clamp(x + d, lo[axis], hi[axis]);
      continue;
    }
    // Past an edge the content follows the finger less and less, as if on a rubber band.
    float extent = std::max(1.f, axis == 0 ? view.width : view.height);
    auto stretch = [&](float over, float rest) { return rest * 0.5f * std::max(0.f, 1 - std::abs(over) / extent); };
    if (d < 0 && x + d < lo[axis]) {
      float free = std::max(0.f, x - lo[axis]);
      x -= free;
      d = stretch(x - lo[axis], d + free);
    } else if (d > 0 && x + d > hi[axis]) {
      float free = std::max(0.f, hi[axis] - x);
      x += free;
      d = stretch(x - hi[axis], d - free);
    }
    x += d;
  }
  moveContainerTo(p);
}

Vec2 ScrollView::releaseSpeed(Vec2 finger) const {
  double t = now();
  for (auto& [time, where] : drag_.samples) {
    if (time < t - kSampleWindow) continue;
    double span = std::max(t - time, double(Director::instance().frameInterval()));
    Vec2 v = (finger - where) / float(span);
    float speed = glm::length(v);
    return speed > kMaxSpeed ? v * (kMaxSpeed / speed) : v;
  }
  return {0, 0};  // the finger rested before it was lifted
}

void ScrollView::endDrag(Touch& touch) {
  bool taken = drag_.taken;
  Vec2 speed = taken ? releaseSpeed(local(touch.location)) : Vec2(0, 0);
  drag_ = Drag{};
  if (!taken) return;  // a tap: the child under the finger had it
  if (!movesAlongX()) speed.x = 0;
  if (!movesAlongY()) speed.y = 0;
  moving_ = true;
  onDragEnded(speed);
}

void ScrollView::onDragEnded(Vec2 speed) { velocity_ = inertia_ ? speed : Vec2(0, 0); }

// Motion -----------------------------------------------------------------------------------------------------------

void ScrollView::startAutoScroll(Vec2 target, float time, bool attenuated) {
  velocity_ = {0, 0};
  target = clampToBounds(target);
  if (time <= 0) {
    auto_.active = false;
    moveContainerTo(target);
    onAutoScrollEnded();
    return;
  }
  auto_ = AutoScroll{true, attenuated, inner_->position(), target, time, 0};
  moving_ = true;
}

void ScrollView::onAutoScrollEnded() { notify(EventType::AutoscrollEnded); }

void ScrollView::stopScroll() {
  auto_.active = false;
  velocity_ = {0, 0};
  moving_ = false;
}

void ScrollView::scrollToTop(float time, bool attenuated) {
  startAutoScroll({inner_->position().x, minPosition().y}, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
  startAutoScroll({inner_->position().x, maxPosition().y}, time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated) {
  startAutoScroll({maxPosition().x, inner_->position().y}, time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated) {
  startAutoScroll({minPosition().x, inner_->position().y}, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
  float f = std::clamp(percent, 0.f, 100.f) / 100;
  startAutoScroll({inner_->position().x, minPosition().y * (1 - f)}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
  float f = std::clamp(percent, 0.f, 100.f) / 100;
  startAutoScroll({minPosition().x * f, inner_->position().y}, time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated) {
  Vec2 f = glm::clamp(percent, Vec2(0), Vec2(100)) / 100.f;
  startAutoScroll({minPosition().x * f.x, minPosition().y * (1 - f.y)}, time, attenuated);
}

void ScrollView::tick(float dt) {
  if (drag_.active || dt <= 0) return;
  Ptr<ScrollView> keep(this);
  if (auto_.active) {
    auto_.elapsed += dt;
    float x = std::min(1.f, auto_.elapsed / auto_.time);
    float eased = auto_.attenuated ? 1 - std::pow(1 - x, 3.f) : x;
    moveContainerTo(auto_.from + (auto_.to - auto_.from) * eased);
    if (x >= 1) {
      auto_.active = false;
      onAutoScrollEnded();
    }
    if (auto_.active || velocity_ != Vec2(0, 0)) return;
  }
  bool was = moving_;
  moving_ = glide(dt);
  if (was && !moving_ && !auto_.active) notify(EventType::ScrollingEnded);
}

// One frame of gliding and springing back; false once everything rests.
bool ScrollView::glide(float dt) {
  Vec2 p = inner_->position(), lo = minPosition(), hi = maxPosition(), before = p;
  bool moving = false;
  int steps = std::max(1, int(std::ceil(dt * 120)));
  float h = dt / steps;
  for (int axis = 0; axis < 2; ++axis) {
    float& x = p[axis];
    float& v = velocity_[axis];
    float edge = std::clamp(x, lo[axis], hi[axis]);
    if (x != edge && !bounce_) {
      x = edge;
      v = 0;
    }
    if (x != edge) {
      bool wasOut = true;
      for (int i = 0; i < steps && wasOut; ++i) {
        float over = x - edge;
        v += (-kSpringStiffness * over - kSpringDamping * v) * h;
        x += v * h;
        // Back at the edge (or through it): the spring is done.
        if ((x - edge) * over <= 0 || (std::abs(x - edge) < 0.5f && std::abs(v) < kRestSpeed)) {
          x = edge;
          v = 0;
          wasOut = false;
        }
      }
      moving = moving || x != edge || v != 0;
      continue;
    }
    if (v == 0) continue;
    for (int i = 0; i < steps; ++i) {
      x += v * h;
      v *= std::exp(-kDeceleration * h);
    }
    if (!bounce_ && (x < lo[axis] || x > hi[axis])) {
      x = std::clamp(x, lo[axis], hi[axis]);
      v = 0;
    }
    if (std::abs(v) < kRestSpeed) v = 0;
    moving = true;
  }
  if (p != before) {
    for (int axis = 0; axis < 2; ++axis) {
      bool cameOut = before[axis] >= lo[axis] && before[axis] <= hi[axis] && (p[axis] < lo[axis] || p[axis] > hi[axis]);
      if (!cameOut) continue;
      if (axis == 1) notify(p.y < lo.y ? EventType::BounceTop : EventType::BounceBottom);
      if (axis == 0) notify(p.x > hi.x ? EventType::BounceLeft : EventType::BounceRight);
    }
    moveContainerTo(p);
  }
  return moving || velocity_ != Vec2(0, 0);
}

}  // namespace engine
