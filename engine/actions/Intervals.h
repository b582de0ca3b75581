#pragma once

#include <functional>

#include "actions/FiniteTimeAction.h"

namespace engine {

// Scale on both axes towards a fixed end.
class ScaleTo : public ActionInterval {
 public:
  ScaleTo(float duration, float scale) : ScaleTo(duration, scale, scale) {}
  ScaleTo(float duration, float scaleX, float scaleY);
  void start(Node* target) override;
  void update(float t) override;
  Ptr<Action> clone() const override;

 protected:
  Vec2 given_, from_{1}, to_{1};
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ScaleTo {
 public:
  ScaleBy(float duration, float factor) : ScaleBy(duration, factor, factor) {}
  ScaleBy(float duration, float factorX, float factorY) : ScaleTo(duration, factorX, factorY) {}
  void start(Node* target) override;
  Ptr<Action> clone() const override;
  // None when a factor is 0, since nothing undoes a scale to nothing.
  Ptr<FiniteTimeAction> reverse() const override;
};

// Turns (degrees, clockwise) the short way round to an angle: from 180 to 360 goes on clockwise, and so does the next
// turn from 360 to 180, which starts from 0.
class RotateTo : public ActionInterval {
 public:
  RotateTo(float duration, float degrees);
  void start(Node* target) override;
  void update(float t) override;
  Ptr<Action> clone() const override;

 private:
  float to_, from_ = 0, by_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  RotateBy(float duration, float degrees);
  void start(Node* target) override;
  void update(float t) override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  float by_, from_ = 0;
};

// Opacity (0..255) towards a fixed end, from what the node has when it starts.
class FadeTo : public ActionInterval {
 public:
  FadeTo(float duration, uint8_t opacity);
  void start(Node* target) override;
  void update(float t) override;
  Ptr<Action> clone() const override;

 protected:
  uint8_t to_, from_ = 255;
};

class FadeIn : public FadeTo {
 public:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
};

class FadeOut : public FadeTo {
 public:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
};

class TintTo : public ActionInterval {
 public:
  TintTo(float duration, Color3B color);
  void start(Node* target) override;
  void update(float t) override;
  Ptr<Action> clone() const override;

 private:
  Color3B to_, from_;
};

// Adds to each channel of the colour (the result kept within 0..255).
class TintBy : public ActionInterval {
 public:
  TintBy(float duration, int red, int green, int blue);
  void start(Node* target) override;
  void update(float t) override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  int by_[3];
  Color3B from_;
};

// Hides and shows the node `times` times; when it ends or is stopped the node's visibility is what it was.
class Blink : public ActionInterval {
 public:
  Blink(float duration, int times);
  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  int times_;
  bool wasVisible_ = true;
};

// Waits.
class DelayTime : public ActionInterval {
 public:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
  void update(float) override {}
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
};

// Hands a value going from `from` to `to` to a function on every step.
class Tween : public ActionInterval {
 public:
  Tween(float duration, float from, float to, std::function<void(float)> apply);
  void update(float t) override;
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;

 private:
  float from_, to_;
  std::function<void(float)> apply_;
};

}  // namespace engine
