/*
 * Keeps three pictures in one box and shows one of them according to the enabled and highlighted
 * state. Loading or resizing fits all three, hidden ones included, so a state change only switches
 * visibility. A press also moves zoom_ towards its target in a scheduled step, and onSizeChanged
 * applies that zoom to pictures and caption without touching the content size.
 */
#include "ui/Button.h"

#include "ui/Text.h"

namespace engine {

namespace {
// A press grows the button over about three frames and a release shrinks it back as fast.
constexpr float kZoomTime = 0.05f;
// Names the zoom step, so that a press can tell whether one is already scheduled.
const std::string kZoomKey = "ui.button.zoom";
}  // namespace

Ptr<Button> Button::create() { return make<Button>(); }

Ptr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           TextureResType type) {
  auto b = create();
  b->loadTextures(normal, pressed, disabled, type);
  return b;
}

Button::Button() : normal_(this, kRendererZ), pressed_(this, kRendererZ), disabled_(this, kRendererZ) {
  ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  normal_.load(name, type);
  setSource(name);
  // Only the normal picture sets the button's size; the other two loaders just fit their picture
  // into the present box.
  adaptToPicture();
  showState();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  pressed_.load(name, type);
  onSizeChanged();
  showState();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  disabled_.load(name, type);
  onSizeChanged();
  showState();
}

void Button::setScale9Enabled(bool on) {
  for (auto* image : {&normal_, &pressed_, &disabled_}) image->setScale9Enabled(on);
  ignoreContentAdaptWithSize(!on);
  adaptToPicture();
}

void Button::setFlippedX(bool on) {
  flipX_ = on;
  // Both flags are passed because setFlipped takes the two axes together; this keeps the other
  // axis as it was.
  for (auto* image : {&normal_, &pressed_, &disabled_}) image->setFlipped(flipX_, flipY_);
}

void Button::setFlippedY(bool on) {
  flipY_ = on;
  for (auto* image : {&normal_, &pressed_, &disabled_}) image->setFlipped(flipX_, flipY_);
}

void Button::setCapInsets(Rect insets) {
  for (auto* image : {&normal_, &pressed_, &disabled_}) image->setCapInsets(insets);
}

void Button::onSizeChanged() {
  Size s = contentSize();
  for (auto* image : {&normal_, &pressed_, &disabled_}) image->fit(s, zoom_);
  if (title_) {
    title_->setPosition(s.width / 2, s.height / 2);
    title_->setScale(zoom_);
  }
}

Node* Button::shownRenderer() const {
  // Disabled wins over pressed, and a state without a picture of its own falls through to the
  // normal one.
  if (!isEnabled() && disabled_.hasPicture()) return disabled_.node();
  if (isHighlighted() && pressed_.hasPicture()) return pressed_.node();
  return normal_.node();
}

void Button::showState() {
  Node* shown = shownRenderer();
  normal_.setVisible(normal_.node() == shown);
  pressed_.setVisible(pressed_.node() == shown);
  disabled_.setVisible(disabled_.node() == shown);
}

void Button::onPressStateChanged() {
  showState();
  float target = isHighlighted() && zoomOnPress_ ? 1 + kZoomScale : 1;
  if (target == zoom_) return;
  // A button that is not running takes the final zoom at once instead of animating.
  if (!isRunning()) {
    zoom_ = target;
    onSizeChanged();
    return;
  }
  if (!isScheduled(kZoomKey)) schedule([this](float dt) { zoomStep(dt); }, 0, kZoomKey);
}

void Button::zoomStep(float dt) {
  // The target is worked out anew on each step, so a release halfway through the growth turns the
  // same scheduled step around.
  float target = isHighlighted() && zoomOnPress_ ? 1 + kZoomScale : 1;
  // With dt = 1/60 the step is 0.1 / 60 / 0.05, about 0.033, so 1 reaches 1.1 in about three
  // frames. The clamp below makes zoom_ land exactly on the target, which the equality test that
  // ends the schedule relies on.
  float step = kZoomScale * dt / kZoomTime;
  zoom_ = zoom_ < target ? std::min(target, zoom_ + step) : std::max(target, zoom_ - step);
  onSizeChanged();
  if (zoom_ == target) unschedule(kZoomKey);
}

Text& Button::title() {
  if (!title_) {
    title_ = Text::create();
    Node::addChild(title_, kRendererZ + 1);
    // A caption made during a press needs the present centre and zoom straight away.
    onSizeChanged();
  }
  return *title_;
}

void Button::setTitleText(const std::string& text) { title().setString(text); }

void Button::setTitleFontName(const std::string& fontFile) { title().setFontName(fontFile); }

void Button::setTitleFontSize(float size) { title().setFontSize(size); }

}  // namespace engine
