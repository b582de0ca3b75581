#pragma once

#include "app/AdsScene.h"
#include "home/ParentGate.h"

// The title screen's base: it owns the parental gate (its opening, the dimmer under it and its two outcomes).
// A right answer runs the store action chosen in the more-games grid; closing the gate runs nothing.
class BaseScene : public AdsScene {
 public:
  static constexpr int kModalTag = 999;

  void initBaseScene();

  void onEnter() override;
  void onExit() override;
  // The title screen is never left through the interstitial road.
  void onAdmobInterstitialEvent(engine::CustomEvent&) override {}

  void showParentGate();
  void okHandle(engine::CustomEvent& event);
  void cancelHandle(engine::CustomEvent& event);
  void moreGameHandle(engine::CustomEvent& event);
  // A half-black sheet over everything added so far; at most one.
  void addModal();
  void removeModal();

  ParentGate* gate() const { return parentGate.get(); }

 private:
  // Closes the gate and its modal; answers whether a gate was up.
  bool closeGate();

  engine::Ptr<engine::CustomListener> okListener, cancelListener, moreGameListener;
  engine::Ptr<ParentGate> parentGate;
};
