#pragma once

#include <string>
#include <vector>

#include "render/Label.h"
#include "render/LayerColor.h"
#include "render/Sprite.h"

class AudioManager;
class GameManager;

// Who made the game: the company, its web site and social page, and the app's two store links with a share
// button beside each. Tapping a value opens its page; the close button slides the panel out, removes it and
// sends OK_EVENT. While it is up it swallows every touch that reaches it.
class AboutPanel : public engine::LayerColor {
 public:
  static constexpr const char* OK_EVENT = "okSetting";
  static constexpr engine::Color3B kHeadingColour{31, 147, 225};
  static constexpr engine::Color3B kValueColour{246, 64, 128};

  static engine::Ptr<AboutPanel> create(engine::Color4B colour, float width, float height);

  bool initWithColor(engine::Color4B colour, float width, float height);
  void createListener();
  virtual bool onTouchBtnBegan(engine::Touch& touch, engine::Node* button);
  virtual void onTouchBtnEnded(engine::Touch& touch, engine::Node* button);
  virtual bool onTouchLabelBegan(engine::Touch& touch, engine::Node* label);
  virtual void onTouchLabelEnded(engine::Touch& touch, engine::Node* label);
  void onClose();
  void onAndroidHandle();
  bool isValid() { return true; }
  void onIosHandle() {}
  void onFacebookHandle();

  engine::Label* companyLabel() const { return labelCompany.get(); }
  engine::Label* websiteLabel() const { return labelWebsite.get(); }
  engine::Label* fanpageLabel() const { return labelFanpage.get(); }
  engine::Label* iosLabel() const { return labelIos.get(); }
  engine::Label* androidLabel() const { return labelAndroid.get(); }
  engine::Sprite* closeButton() const { return btnClose.get(); }
  engine::Sprite* shareIosButton() const { return btnShareIos.get(); }
  engine::Sprite* shareAndroidButton() const { return btnShareAndroid.get(); }
  // Every label in the order laid out: heading, value, heading, value, ...
  const std::vector<engine::Ptr<engine::Label>>& labels() const { return allLabels; }

 private:
  engine::Ptr<engine::Label> addLabel(const std::string& text, engine::Color3B colour, int maxWidth, float x, float y,
                                      bool tappable);
  engine::Ptr<engine::Sprite> addShareButton(const engine::Label& link);
  void listenAsButton(engine::Node* button);

  GameManager* gameManager = nullptr;
  AudioManager* audioManager = nullptr;
  int topY = 0;
  int bgWidth = 0;
  engine::Ptr<engine::Sprite> btnClose;
  engine::Ptr<engine::TouchListener> btnListener, labelListener, swallowListener;
  engine::Ptr<engine::Label> labelIos, labelAndroid, labelWebsite, labelFanpage, labelCompany;
  engine::Ptr<engine::Sprite> btnShareIos, btnShareAndroid;
  std::vector<engine::Ptr<engine::Label>> allLabels;
};
