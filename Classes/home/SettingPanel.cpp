/*
 * Builds the language list and applies a choice as soon as a flag is tapped. initWithColor stacks
 * the flag buttons in a scroll view, finds the saved language, highlights its flag and scrolls
 * towards it when it lies far down. A tap goes through the flag's handler to chooseFlag, which
 * saves the code and then has resetLanguage move the highlight and replace the title picture. The
 * flag table, the buttons and the handlers share one order, and that position is the only link
 * between them.
 */
#include "home/SettingPanel.h"

#include <fmt/core.h>

#include <iterator>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "common/GameConstants.h"
#include "scene/Director.h"
#include "ui/WidgetImage.h"

using namespace engine;

namespace {

// Used both for the layout margins and for the running offset, which must agree for the stored
// flag positions to be right.
constexpr float kFlagGap = 20;
constexpr Vec2 kMarkOffset{-23, -14};
// Widgets draw their own picture at kRendererZ, so the highlight goes below that to stay behind the flag.
constexpr int kBehindFlag = kRendererZ - 1;

}  // namespace

// The on...Handle methods carry fixed positions in this list, so a flag added in the middle shifts
// the handlers and numbers after it.
const std::vector<SettingPanel::Flag>& SettingPanel::flags() {
  static const std::vector<Flag> list{{"en2.png", LANGUAGE_EN}, {"fr2.png", LANGUAGE_FR}, {"de2.png", LANGUAGE_DE},
                                      {"it2.png", LANGUAGE_IT}, {"br2.png", LANGUAGE_PT}, {"es2.png", LANGUAGE_ES},
                                      {"nl2.png", LANGUAGE_NL}, {"ru2.png", LANGUAGE_RU}, {"tr2.png", LANGUAGE_TR},
                                      {"jp2.png", LANGUAGE_JP}, {"kr2.png", LANGUAGE_KR}, {"cn2.png", LANGUAGE_CN},
                                      {"vn2.png", LANGUAGE_VN}, {"id2.png", LANGUAGE_ID}, {"th2.png", LANGUAGE_TH}};
  return list;
}

Ptr<SettingPanel> SettingPanel::create(Color4B colour, float width, float height) {
  auto panel = make<SettingPanel>();
  return panel->initWithColor(colour, width, height) ? panel : nullptr;
}

bool SettingPanel::initWithColor(Color4B colour, float width, float height) {
  const Size bs = setUpPanel(colour, width, height);
  titleY = int(bs.height) - 80;
  showTitle();

  selectedMark = ImageView::create("choose_flat_bg.png", TextureResType::Plist);
  selectedMark->setAnchor({0, 0});
  selectedMark->setPosition(kMarkOffset);

  scrollView = ScrollView::create();
  scrollView->setLayoutType(LayoutType::Vertical);
  scrollView->setDirection(ScrollView::Direction::Vertical);
  scrollView->setBounceEnabled(true);
  scrollView->setTouchEnabled(true);
  addChild(scrollView, 0);
  const LinearLayoutParameter parameter{LinearGravity::CenterVertical, {kFlagGap, kFlagGap, 0, 0}};

  float offset = 0;
  for (const auto& row : flags()) {
    auto button = Button::create(row.image, "", "", TextureResType::Plist);
    button->setLayoutParameter(parameter);
    // The tag is the flag's distance from the top of the list: with flags 100 high the tags are 0,
    // 120, 240 and so on. The scroll step below relies on it.
    button->setTag(int(offset));
    scrollView->addChild(button);
    flagButtons.push_back(button);
    offset += button->contentSize().height + kFlagGap;
  }
  const float T = offset + 10;

  const float mw = selectedMark->contentSize().width;
  const int bh = int(bs.height);
  scrollView->setScale(1);
  scrollView->setAnchor({0, 1});
  // A list too tall for the panel is cut to a window that scrolls. With bh 1000 and fifteen flags
  // 100 high, T is 1810, above 900, so the window is 640 high.
  scrollView->setContentSize({mw, T > float(bh - 100) ? float(bh - 360) : T});
  scrollView->setPosition((float(bgWidth) - mw) / 2, float(titleY - 100));
  // The inner area keeps the full height T, so the flags outside the window can be scrolled to.
  scrollView->setInnerContainerSize({mw, T});
  scrollView->requestDoLayout();
  scrollView->jumpToTop();
  scrollView->setInertiaScrollEnabled(true);

  // The first flag stands in when the saved language matches none, so markCurrentFlag always has a
  // button to work on.
  currentFlag = flagButtons.front().get();
  const std::string language = gameManager->getLanguage();
  for (size_t i = 0; i < flags().size(); ++i)
    if (language == flags()[i].code) currentFlag = flagButtons[i].get();
  markCurrentFlag();
  // Scrolls only if the flag starts beyond 40% of the panel height. With bh 1000 and tags 120
  // apart, the flag at 360 stays put and the one at 480 scrolls to (48000 + 10000) / 1810, about
  // 32 percent.
  if (float(bh) * 0.4f < float(currentFlag->tag()))
    scrollView->scrollToPercentVertical((float(currentFlag->tag()) * 100 + 10000) / T, 2, true);

  addListeners();

  addCloseButton(float(bgWidth / 2), 110);
  return true;
}

void SettingPanel::addListeners() {
  // The handlers of the flags, in list order.
  using Handler = void (SettingPanel::*)();
  // Must follow the order of flags(), since the loop below pairs handler and button by position.
  static constexpr Handler handlers[] = {
      &SettingPanel::onUsHandle, &SettingPanel::onFrHandle, &SettingPanel::onDeHandle, &SettingPanel::onItHandle,
      &SettingPanel::onBrHandle, &SettingPanel::onEsHandle, &SettingPanel::onNlHandle, &SettingPanel::onRuHandle,
      &SettingPanel::onTrHandle, &SettingPanel::onJpHandle, &SettingPanel::onKrHandle, &SettingPanel::onCnHandle,
      &SettingPanel::onVnHandle, &SettingPanel::onIdHandle, &SettingPanel::onThHandle};
  for (size_t i = 0; i < flagButtons.size() && i < std::size(handlers); ++i)
    flagButtons[i]->addClickEventListener([this, handler = handlers[i]](Widget*) { (this->*handler)(); });
}

void SettingPanel::removeListeners() {
  if (soundCheckboxListener) Director::instance().events().removeListener(soundCheckboxListener.get());
  soundCheckboxListener = nullptr;
}

void SettingPanel::chooseFlag(size_t position) {
  // The language is saved first because showTitle, reached through resetLanguage, reads it back to
  // pick the picture. The position is not checked, so it must lie within the list.
  gameManager->setLanguage(flags()[position].code);
  currentFlag = flagButtons[position].get();
  resetLanguage();
}

void SettingPanel::showTitle() {
  title = ImageView::create(fmt::format("language{}.png", gameManager->getLanguage()), TextureResType::Plist);
  title->setScale(1);
  title->setPosition(float(bgWidth / 2), float(titleY));
  addChild(title, 0);
}

void SettingPanel::markCurrentFlag() {
  Ptr<ImageView> keep = selectedMark;
  // There is one highlight, so it has to leave the old flag before it joins the new one. As a
  // child of the flag button it scrolls along with it.
  selectedMark->removeFromParent(false);
  selectedMark->setPosition(kMarkOffset);
  currentFlag->addChild(selectedMark, kBehindFlag);
}

void SettingPanel::resetLanguage() {
  audioManager->playClickEffect();
  markCurrentFlag();
  // The title is a picture per language, so it is replaced, not changed. The old one must go
  // before showTitle overwrites the pointer, or both would be on the panel.
  title->removeFromParent(true);
  showTitle();
}

void SettingPanel::moveSelectedImg() { markCurrentFlag(); }

void SettingPanel::onSoundCheckboxHandle(CustomEvent& event) {
  // The value belongs to the sender and lives for the dispatch only.
  const int value = event.userData ? *static_cast<int*>(event.userData) : event.data.asInt();
  // Only 1 turns the sound on; any other value turns it off. The click is requested afterwards,
  // under the new setting.
  gameManager->setSoundOn(value == 1);
  audioManager->playClickEffect();
}
