#pragma once

#include <string>
#include <vector>

#include "home/HomePanel.h"
#include "render/Label.h"

// Who made the game: the company, its web site and social page, and the app's two store links with a share
// button beside each. Tapping a value opens its page.
class AboutPanel : public HomePanel {
 public:
  static constexpr engine::Color3B kHeadingColour{31, 147, 225};
  static constexpr engine::Color3B kValueColour{246, 64, 128};

  static engine::Ptr<AboutPanel> create(engine::Color4B colour, float width, float height);

  bool initWithColor(engine::Color4B colour, float width, float height);
  virtual bool onTouchLabelBegan(engine::Touch& touch, engine::Node* label);
  virtual void onTouchLabelEnded(engine::Touch& touch, engine::Node* label);
  void onAndroidHandle();
  bool isValid() { return true; }
  void onIosHandle() {}
  void onFacebookHandle();

  engine::Label* companyLabel() const { return labelCompany.get(); }
  engine::Label* websiteLabel() const { return labelWebsite.get(); }
  engine::Label* fanpageLabel() const { return labelFanpage.get(); }
  engine::Label* iosLabel() const { return labelIos.get(); }
  engine::Label* androidLabel() const { return labelAndroid.get(); }
  engine::Sprite* shareIosButton() const { return btnShareIos.get(); }
  engine::Sprite* shareAndroidButton() const { return btnShareAndroid.get(); }
  // Every label in the order laid out: heading, value, heading, value, ...
  const std::vector<engine::Ptr<engine::Label>>& labels() const { return allLabels; }

 private:
  engine::Ptr<engine::Label> addLabel(const std::string& text, engine::Color3B colour, int maxWidth, float x, float y,
                                      bool tappable);
  engine::Ptr<engine::Sprite> addShareButton(const engine::Label& link);
  // The share buttons share the app.
  void onButton(engine::Node*) override;

  int topY = 0;
  engine::Ptr<engine::TouchListener> labelListener;
  engine::Ptr<engine::Label> labelIos, labelAndroid, labelWebsite, labelFanpage, labelCompany;
  engine::Ptr<engine::Sprite> btnShareIos, btnShareAndroid;
  std::vector<engine::Ptr<engine::Label>> allLabels;
};
