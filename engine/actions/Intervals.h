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

// Waits.
class DelayTime : public ActionInterval {
 public:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
  void update(float) override {}
  Ptr<Action> clone() const override;
  Ptr<FiniteTimeAction> reverse() const override;
};

}  // namespace engine
