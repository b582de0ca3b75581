/*
 * Draws a box from five pictures: three backgrounds, of which one is chosen, and two crosses one
 * layer above them. The selected flag and the widget's enabled and highlighted states are the only
 * inputs, and showState turns them into visibility flags. A tap flips the flag through
 * setSelected, which raises no event itself, and then tells the listeners.
 */
#include "ui/CheckBox.h"

namespace engine {

Ptr<CheckBox> CheckBox::create() { return make<CheckBox>(); }

Ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
  return create(background, "", cross, "", "", type);
}

Ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                               const std::string& cross, const std::string& backgroundDisabled,
                               const std::string& crossDisabled, TextureResType type) {
  auto box = create();
  box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
  return box;
}

CheckBox::CheckBox()
    : background_(this, kRendererZ),
      backgroundSelected_(this, kRendererZ),
      backgroundDisabled_(this, kRendererZ),
      cross_(this, kRendererZ + 1),
      crossDisabled_(this, kRendererZ + 1) {
  ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
  background_.load(background, type);
  backgroundSelected_.load(backgroundSelected, type);
  cross_.load(cross, type);
  backgroundDisabled_.load(backgroundDisabled, type);
  crossDisabled_.load(crossDisabled, type);
  // The plain background gives the box its size, so adapting waits until the pictures are loaded.
  setSource(background);
  adaptToPicture();
  showState();
}

void CheckBox::setSelected(bool on) {
  selected_ = on;
  showState();
}

void CheckBox::onClick() {
  // Holds a reference until the end of the call, since a listener may release the box and the
  // members are still used after Widget::onClick.
  Ptr<CheckBox> keep(this);
  setSelected(!selected_);
  // Runs after the flip, so click handlers already see the new state. If one calls setSelected,
  // the event below reports the state it left.
  Widget::onClick();
  if (callback_) {
    // The copy stays alive even when the listener replaces callback_ through addEventListener
    // while it runs.
    auto callback = callback_;
    callback(this, selected_ ? EventType::Selected : EventType::Unselected);
  }
}

void CheckBox::onSizeChanged() {
  Size s = contentSize();
  for (auto* image : {&background_, &backgroundSelected_, &backgroundDisabled_, &cross_, &crossDisabled_})
    image->fit(s);
}

bool CheckBox::isCrossShown() const {
  // Reads back the visibility that showState set instead of repeating its choice.
  return selected_ && ((cross_.node() && cross_.node()->isVisible()) ||
                       (crossDisabled_.node() && crossDisabled_.node()->isVisible()));
}

Node* CheckBox::backgroundRenderer() const {
  bool disabled = !isEnabled();
  if (disabled && backgroundDisabled_.hasPicture()) return backgroundDisabled_.node();
  if (isHighlighted() && backgroundSelected_.hasPicture()) return backgroundSelected_.node();
  return background_.node();
}

void CheckBox::showState() {
  Node* back = backgroundRenderer();
  for (auto* image : {&background_, &backgroundSelected_, &backgroundDisabled_})
    image->setVisible(image->node() == back);
  bool disabled = !isEnabled();
  // A disabled box without a disabled cross keeps the ordinary one, so its selection still shows.
  // At most one cross is visible at a time.
  bool useDisabledCross = disabled && crossDisabled_.hasPicture();
  cross_.setVisible(selected_ && !useDisabledCross);
  crossDisabled_.setVisible(selected_ && useDisabledCross);
}

}  // namespace engine
