#pragma once

#include <functional>
#include <string>

#include "scene/Events.h"
#include "scene/Node.h"

namespace engine {

// Where a widget's picture comes from: an image file, or a frame of a loaded atlas.
enum class TextureResType { Local, Plist };

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

// Placement of a child inside a linear layout. In a vertical list Left, Right and CenterHorizontal choose the
// column (Top, Bottom and CenterVertical leave the child at the left); in a horizontal row Top, Bottom and
// CenterVertical choose the line (the others leave it at the top).
enum class LinearGravity {
  None = 0,
  Left = 1,
  Top = 2,
  Right = 3,
  Bottom = 4,
  CenterVertical = 5,
  CenterHorizontal = 6
};

struct Margin {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Margin&) const = default;
};

struct LinearLayoutParameter {
  LinearGravity gravity = LinearGravity::None;
  Margin margin;
};

// A node that takes touches the way a phone's controls do: it claims a touch that begins inside it (in world space,
// perspective included) while it is enabled, touch enabled and shown (itself and every ancestor) and not clipped
// away by a clipping layout; it shows itself highlighted while the finger stays on it and clicks when the finger
// is lifted on it. A scroll or page view above it may take the touch over once the finger has travelled: the
// widget then hears Canceled and does not click.
class Widget : public Node {
 public:
  using ClickCallback = std::function<void(Widget*)>;
  using TouchCallback = std::function<void(Widget*, TouchEventType)>;

  static Ptr<Widget> create();
  Widget();
  ~Widget() override;

  // Registers (or drops) the widget's own touch listener, bound to the widget with scene-graph priority.
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return listener_ != nullptr; }
  // A disabled widget ignores touches and shows its disabled look.
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  void setHighlighted(bool on);
  bool isHighlighted() const { return highlighted_; }
  // On by default: a claimed touch does not reach the listeners under the widget.
  void setSwallowTouches(bool on);

  // The finger lifted on the widget after a touch that began on it.
  void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }
  // Every phase: Began when claimed, Moved, then Ended (lifted on the widget) or Canceled (lifted elsewhere,
  // taken over by a scroll view, or cancelled by the system).
  void addTouchEventListener(TouchCallback callback) { touch_ = std::move(callback); }

  // Whether a touch at this world point would be claimed now.
  bool canClaim(Vec2 world) const;
  // Whether a clipping ancestor hides this world point.
  bool isClippedOut(Vec2 world) const;
  // Ends the touch in progress without a click: the widget hears Canceled, later phases of that touch are ignored.
  void cancelTouch();

  // With the content adapting (the default for pictures) the size follows the picture and setContentSize is
  // ignored; otherwise the picture is stretched to the content size.
  void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  void setContentSize(Size s) override;

  void setLayoutParameter(const LinearLayoutParameter& p);
  const LinearLayoutParameter& layoutParameter() const { return layoutParameter_; }

  // A touch in progress when the widget leaves the stage is forgotten: its end will not come.
  void onExit() override;

  // A widget inside a scroll view is told the phases of touches on its children; the default passes them up.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch);

 protected:
  virtual bool onTouchBegan(Touch& touch);
  virtual void onTouchMoved(Touch& touch);
  virtual void onTouchEnded(Touch& touch);
  virtual void onTouchCancelled(Touch& touch);
  // The look follows enabled, bright and highlighted.
  virtual void onPressStateChanged() {}
  // The finger was lifted on the widget.
  virtual void onClick();
  // The size the picture would have on its own (used while the content adapts).
  virtual Size pictureSize() const { return contentSize(); }
  // The picture should now fill the content size.
  virtual void onSizeChanged() {}
  // Keeps the content size in step with the picture when it adapts.
  void adaptToPicture();
  void fire(TouchEventType type);
  void propagateToParent(TouchEventType type, Touch& touch);

 private:
  void installListener();

  Ptr<TouchListener> listener_;
  ClickCallback click_;
  TouchCallback touch_;
  LinearLayoutParameter layoutParameter_;
  int touchId_ = -1;
  bool cancelled_ = false;
  bool enabled_ = true, highlighted_ = false;
  bool swallow_ = true;
  bool ignoreSize_ = false;
};

}  // namespace engine
