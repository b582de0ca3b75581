/*
 * Drives the parental gate through custom events that are heard only between onEnter and onExit.
 * showParentGate silences the scene, lays the dimmer and lets the gate spring up. Both outcomes
 * pass through closeGate, which undoes those steps, and only okHandle goes on to run an action.
 * The dimmer is known by its tag alone, so a derived scene that calls addModal shares the same
 * single sheet.
 */
#include "home/BaseScene.h"

#include "actions/Actions.h"
#include "app/GameManager.h"
#include "core/Log.h"
#include "home/MoreGamePanel.h"
#include "render/DrawNode.h"
#include "scene/Director.h"

using namespace engine;

void BaseScene::initBaseScene() { initAdsScene(); }

void BaseScene::onEnter() {
  AdsScene::onEnter();
  auto& events = Director::instance().events();
  // The callbacks capture a bare this, so the subscriptions must end in onExit before the scene
  // can go away.
  okListener = events.addCustomListener(ParentGate::OK_TRIGGER, [this](CustomEvent& e) { okHandle(e); });
  cancelListener = events.addCustomListener(ParentGate::CANCEL_TRIGGER, [this](CustomEvent& e) { cancelHandle(e); });
  moreGameListener =
      events.addCustomListener(MoreGamePanel::MORE_GAME_TRIGGER, [this](CustomEvent& e) { moreGameHandle(e); });
}

void BaseScene::onExit() {
  AdsScene::onExit();
  auto& events = Director::instance().events();
  for (auto* listener : {&okListener, &cancelListener, &moreGameListener}) {
    if (*listener) events.removeListener(listener->get());
    *listener = nullptr;
  }
}

void BaseScene::moreGameHandle(CustomEvent&) { showParentGate(); }

void BaseScene::showParentGate() {
  log::printf("showParentGate");
  // A second request while a gate is up changes nothing, so the listeners are not paused twice.
  if (parentGate) return;
  // Nothing under the gate may react; the gate's own listeners come after this and stay live.
  Director::instance().events().pauseListenersFor(this, true);
  addModal();

  parentGate = ParentGate::create();
  // Without a gate no outcome event would come to undo the pause and the dimmer, so both are
  // undone here.
  if (!parentGate) {
    Director::instance().events().resumeListenersFor(this, true);
    removeModal();
    return;
  }
  const Size visible = Director::instance().visibleSize();
  parentGate->setAnchor({0.5f, 0.5f});
  parentGate->setPosition(visible.width / 2, visible.height / 2);
  const double width = parentGate->contentSize().width;
  // The gate fills 80% of the visible width, or more if the game's scale is larger. For a width of
  // 1000 and a gate of 500, k is 1.6; a game scale of 2 would raise it to 2. It starts at 0.3 of k
  // and grows.
  double k = width > 0 ? visible.width * 0.8 / width : 1.0;
  const double g = GameManager::getInstance()->getScaleValue();
  if (g >= k) k = g;
  parentGate->setScale(float(0.3 * k));
  addChild(parentGate, 0);
  parentGate->run(easeBackOut(scaleTo(0.5f, float(k))));
}

bool BaseScene::closeGate() {
  // Comes before the check, so the listeners wake even when no gate is up.
  Director::instance().events().resumeListenersFor(this, true);
  if (!parentGate) return false;
  if (childByTag(kModalTag)) {
    log::printf("remove modal");
    removeChildByTag(kModalTag, true);
  }
  // The gate is reporting from inside its own handler: it stays alive until that returns.
  Ptr<ParentGate> gate = std::move(parentGate);
  gate->removeFromParent(true);
  return true;
}

void BaseScene::okHandle(CustomEvent&) {
  // An OK event with no gate open runs no action, and an open gate is taken down before the action
  // starts.
  if (closeGate()) GameManager::getInstance()->runActionAfterParentGate();
}

void BaseScene::cancelHandle(CustomEvent&) { closeGate(); }

void BaseScene::addModal() {
  if (childByTag(kModalTag)) return;
  const Size visible = Director::instance().visibleSize();
  auto modal = DrawNode::create(2);
  modal->setTag(kModalTag);
  addChild(modal, 0);
  modal->drawSolidRect({0, 0}, {visible.width, visible.height}, Color4F(0, 0, 0, 0.5f));
}

void BaseScene::removeModal() {
  if (!childByTag(kModalTag)) return;
  log::printf("remove modal");
  removeChildByTag(kModalTag, true);
}
