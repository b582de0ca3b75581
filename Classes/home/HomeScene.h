#pragma once

#include "home/BaseScene.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

class AudioManager;
class MoreGamePanel;

// The title screen: the play button to the activity menu, the grid of the maker's other games, and a settings
// button that drops down share, about, sound on/off and language.
class HomeScene : public BaseScene {
 public:
  static engine::Ptr<engine::Scene> createScene();

  HomeScene();
  ~HomeScene() override;
  bool init();

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  void addListener();
  void removeListener();
  void onPopupOkHandle(engine::CustomEvent& event);
  void moreGameEvent(engine::CustomEvent& event);
  void onResetLanguage(engine::CustomEvent& event);
  void createListener();
  virtual bool onTouchBtnBegan(engine::Touch& touch, engine::Node* button);
  virtual void onTouchBtnEnded(engine::Touch& touch, engine::Node* button);
  void showSetting();
  void hideSetting();

  bool isSettingShown() const { return isShowSetting; }
  engine::Sprite* settingButton() const { return btnSetting.get(); }
  engine::Sprite* entry(const char* name) const;
  engine::ImageView* settingStrip() const { return settingBg.get(); }
  engine::Button* playButton() const { return btnPlay.get(); }

 private:
  engine::Ptr<engine::Sprite> makeSettingButton(const std::string& frame, int size);
  void listenTo(engine::Node* button);
  // Slides a panel in from the left over the modal.
  void enterPanel(engine::Node* panel);
  void moveEntry(engine::Sprite* button, float y);
  void parkEntry(engine::Sprite* button);

  AudioManager* audioManager = nullptr;
  engine::Ptr<engine::Sprite> btnSetting;
  engine::Ptr<engine::ImageView> settingBg;
  engine::Ptr<engine::Sprite> btnShare, btnInfo, btnVolume, btnMute, btnLanguage;
  engine::Ptr<engine::CustomListener> popupOkListener;
  engine::Ptr<engine::TouchListener> touchListener;
  bool isShowSetting = false;
  engine::Ptr<engine::CustomListener> moreGameClickListener;
  engine::Ptr<engine::Button> btnPlay;
};
