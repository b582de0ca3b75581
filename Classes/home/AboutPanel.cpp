/*
 * Lays out one pop-up page from the top down and links its parts to web pages, the store and
 * sharing. The base panel's set-up comes first, because it fills in the managers, bgWidth and the
 * button listener used by everything after it. addLabel and addShareButton then place the rows,
 * and the close button ends the build. Taps on values run through onTouchLabelBegan and
 * onTouchLabelEnded, while the share buttons take the base panel's button path and come back
 * through onButton.
 */
#include "home/AboutPanel.h"

#include "BuildSettings.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "core/Log.h"
#include "net/UrlOpener.h"
#include "scene/Director.h"
#include "services/LabelColors.h"
#include "storage/KeyValueStore.h"
#include "ui/ImageView.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/font_latin.fnt";

}  // namespace

Ptr<AboutPanel> AboutPanel::create(Color4B colour, float width, float height) {
  auto panel = make<AboutPanel>();
  return panel->initWithColor(colour, width, height) ? panel : nullptr;
}

bool AboutPanel::initWithColor(Color4B colour, float width, float height) {
  const Size bs = setUpPanel(colour, width, height);
  // A pattern only: addLabel clones it for each tappable label, so it must exist before the first
  // of those calls.
  labelListener = TouchListener::create();
  labelListener->setSwallowTouches(true);
  const int btnH = gameManager->getBtnHValue();
  const int cx = bgWidth / 2;
  // Rows are measured down from here. With a background 1200 high topY is 1080, the title sits at
  // 1120 and the last value at 260, above the close button at 80.
  topY = int(bs.height) - 120;
  const int w7 = int(bgWidth * 0.7), w9 = int(bgWidth * 0.9);
  const float linkX = 0.4f * float(bgWidth);

  auto title = ImageView::create("info_title.png", TextureResType::Plist);
  title->setScale(1);
  title->setPosition(float(cx), float(topY + 40));
  addChild(title, 0);

  const float x = float(cx);
  addLabel("Company", kHeadingColour, w7, x, float(topY - 100), false);
  labelCompany = addLabel(settings::kAboutCompany, kValueColour, w7, x, float(topY - 160), true);
  addLabel("Website", kHeadingColour, w7, x, float(topY - 260), false);
  labelWebsite = addLabel(settings::kAboutWebsite, kValueColour, w9, x, float(topY - 320), true);
  addLabel("Fanpage", kHeadingColour, w7, x, float(topY - 420), false);
  labelFanpage = addLabel(settings::kAboutFanpage, kValueColour, w9, x, float(topY - 480), true);
  addLabel("Install iPhone, iPad", kHeadingColour, w7, x, float(topY - 580), false);
  labelIos = addLabel(settings::kAboutIosLink, kValueColour, w9, linkX, float(topY - 660), true);
  btnShareIos = addShareButton(*labelIos);
  log::printf("Show android:%d", KeyValueStore::instance().getBool("GMIsValid") ? 1 : 0);
  addLabel("Install Android", kHeadingColour, w7, x, float(topY - 740), false);
  labelAndroid = addLabel(settings::kAboutAndroidLink, kValueColour, w9, linkX, float(topY - 820), true);
  btnShareAndroid = addShareButton(*labelAndroid);

  addCloseButton(float(cx), btnH);
  return true;
}

// Headings pass false for tappable and get no listener. The callbacks hold a bare pointer to the
// label, which allLabels keeps alive as long as the panel itself.
Ptr<Label> AboutPanel::addLabel(const std::string& text, Color3B colour, int maxWidth, float x, float y,
                                bool tappable) {
  auto label = Label::createWithBitmapFont(kFont, text, Label::Align::Center, float(maxWidth), {0, 0});
  label->setAnchor({0.5f, 0.5f});
  label->setPosition(x, y);
  LabelColors::setColor(label.get(), colour);
  addChild(label, 0);
  allLabels.push_back(label);
  if (tappable) {
    auto listener = labelListener->clone();
    Label* raw = label.get();
    listener->onBegan = [this, raw](Touch& t) { return onTouchLabelBegan(t, raw); };
    listener->onEnded = [this, raw](Touch& t) { onTouchLabelEnded(t, raw); };
    Director::instance().events().addListener(listener, raw);
  }
  return label;
}

// The link must already be placed, since its position and drawn width are read here. With bgWidth
// 1000 and text 300 wide, the left edge lands at 400 + 150 + 10 = 560.
Ptr<Sprite> AboutPanel::addShareButton(const Label& link) {
  const int btnH = gameManager->getBtnHValue();
  auto button = gameManager->createButton("bt_share.png", "", "", btnH, btnH, false);
  button->setAnchor({0, 0.5f});
  button->setScale(0.8f);
  // Just right of the link's drawn text: the label's own box is as wide as its longest allowed line.
  button->setPosition(0.4f * float(bgWidth) + link.textWidth() * 0.5f + 10, link.position().y);
  // A release ends in onButton, because this is not the close button.
  listenAsButton(button.get());
  addChild(button, 0);
  return button;
}

void AboutPanel::onButton(Node*) { gameManager->shareSocial(); }

bool AboutPanel::onTouchLabelBegan(Touch& touch, Node* label) {
  // Only the drawn text opens its page: the label's box reaches past the panel's edge.
  const Size box = label->contentSize();
  // The cast relies on addLabel attaching this handler to labels only.
  const float text = static_cast<Label*>(label)->textWidth();
  const Vec2 local = label->convertToNodeSpace(touch.location);
  // The text is centred in its box: a box 900 wide with 300 of text accepts x from 300 to 600.
  return Rect{{(box.width - text) / 2, 0}, {text, box.height}}.contains(local);
}

void AboutPanel::onTouchLabelEnded(Touch&, Node* label) {
  audioManager->playClickEffect();
  // Values are told apart by node, not by text; the company name leads to the web site too.
  if (label == labelCompany.get() || label == labelWebsite.get()) {
    UrlOpener::openUrl(settings::kAboutWebsiteUrl);
  } else if (label == labelFanpage.get()) {
    onFacebookHandle();
  } else if (label == labelAndroid.get()) {
    onAndroidHandle();
  }
}

void AboutPanel::onAndroidHandle() { gameManager->openAppOnStore(settings::kStoreIdAndroid, settings::kStoreIdIos); }

void AboutPanel::onFacebookHandle() { UrlOpener::openUrl(settings::kAboutFanpageUrl); }
