/*
 * Puts a check box and a caption picture side by side in one layout and turns the box's own events
 * into a game-wide custom event. The box is made first, since addCaption measures it to place the
 * picture. setLabel goes through the same addCaption, so a replaced caption lands by the same
 * rule.
 */
#include "home/CheckBoxWithLabel.h"

#include "app/GameManager.h"
#include "scene/Director.h"

using namespace engine;

Ptr<CheckBoxWithLabel> CheckBoxWithLabel::create(const std::string& text1, const std::string& text2,
                                                 const std::string& caption, bool) {
  auto widget = make<CheckBoxWithLabel>();
  return widget->initWithOption(text1, text2, caption, true) ? widget : nullptr;
}

bool CheckBoxWithLabel::initWithOption(const std::string&, const std::string&, const std::string& caption,
                                       bool selected) {
  const float g = GameManager::getInstance()->getScaleValue();
  checkBox_ = CheckBox::create("checkbox0.png", "checkbox0.png", "checkbox1.png", "checkbox0.png", "checkbox1.png",
                               TextureResType::Plist);
  checkBox_->setAnchor({0, 0.5f});
  checkBox_->setPosition(0, 0);
  checkBox_->setScale(g);
  addChild(checkBox_);
  // Set before the handler is attached, so the starting state does not go out as a click.
  checkBox_->setSelected(selected);
  checkBox_->addEventListener([this](CheckBox* sender, CheckBox::EventType type) { onCheckBoxHandle(sender, type); });
  addCaption(caption);
  return true;
}

void CheckBoxWithLabel::addCaption(const std::string& caption) {
  auto* gm = GameManager::getInstance();
  const float g = gm->getScaleValue();
  label_ = ImageView::create(caption, TextureResType::Plist);
  label_->setScale(g);
  label_->setAnchor({0, 0.5f});
  // Both parts are anchored at their left middle on y = 0, which lines up their centres. A box 60
  // wide at scale 1.5 with a gap of 10 puts the caption at x = 100.
  label_->setPosition(g * checkBox_->contentSize().width + float(gm->getGapValue()), 0);
  addChild(label_);
}

void CheckBoxWithLabel::onCheckBoxHandle(CheckBox*, CheckBox::EventType type) {
  // The value lives for the dispatch only, so nothing is left to free when no one listens.
  int value;
  switch (type) {
    case CheckBox::EventType::Selected:
      value = 1;
      break;
    case CheckBox::EventType::Unselected:
      value = 0;
      break;
    // Any other event type leaves before value is read, as it has not been set.
    default:
      return;
  }
  Director::instance().events().dispatchCustom(CLICK_EVENT, Value(value), &value);
}

void CheckBoxWithLabel::setLabel(const std::string& caption) {
  // The old picture must go or both would be drawn. A pointer taken earlier from label() no longer
  // refers to the current caption.
  if (label_) label_->removeFromParent(true);
  addCaption(caption);
}

void CheckBoxWithLabel::setSelected(bool selected) { checkBox_->setSelected(selected); }
