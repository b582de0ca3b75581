/*
 * Keeps one sprite under the owner widget and remembers the settings applied to it. load()
 * replaces the sprite, and rebuild() gives the new one the stored flips, slicing, visibility and
 * last fit, so the setters may be called before a picture exists.
 */
#include "ui/WidgetImage.h"

#include "render/Scale9Sprite.h"

namespace engine {

void WidgetImage::load(const std::string& name, TextureResType type) {
  name_ = name;
  type_ = type;
  rebuild();
}

void WidgetImage::rebuild() {
  if (node_) {
    node_->removeFromParent();
    node_ = nullptr;
  }
  size_ = {};
  if (name_.empty()) return;
  Ptr<Scale9Sprite> sprite =
      type_ == TextureResType::Plist ? Scale9Sprite::createWithSpriteFrameName(name_) : Scale9Sprite::create(name_);
  sprite->setScale9Enabled(scale9_);
  sprite->setFlippedX(flipX_);
  sprite->setFlippedY(flipY_);
  if (insets_.size.width > 0 && insets_.size.height > 0) sprite->setCapInsets(insets_);
  // The picture's own size has to be read before fit() stretches the sprite.
  size_ = sprite->contentSize();
  node_ = sprite;
  node_->setAnchor({0.5f, 0.5f});
  node_->setVisible(visible_);
  owner_->Node::addChild(node_, z_);
  fit(fitted_, zoom_);
}

void WidgetImage::setScale9Enabled(bool on) {
  scale9_ = on;
  // The cast holds because rebuild() stores nothing but a Scale9Sprite in node_.
  if (node_) static_cast<Scale9Sprite&>(*node_).setScale9Enabled(on);
}

void WidgetImage::setCapInsets(Rect insets) {
  insets_ = insets;
  if (node_) static_cast<Scale9Sprite&>(*node_).setCapInsets(insets);
}

void WidgetImage::fit(Size size, float zoom) {
  fitted_ = size;
  zoom_ = zoom;
  if (!node_) return;
  // Falls back to the picture's own size only when both sides are empty: 0 by 0 does, 100 by 0 is
  // used as given.
  if (size.width <= 0 && size.height <= 0) size = size_;
  node_->setPosition(size.width / 2, size.height / 2);
  // A sprite stretches to its content size; a nine-slice one keeps its corners.
  if (size_.width > 0 && size_.height > 0) node_->setContentSize(size);
  node_->setScale(zoom);
}

void WidgetImage::setFlipped(bool x, bool y) {
  flipX_ = x;
  flipY_ = y;
  if (!node_) return;
  static_cast<Scale9Sprite&>(*node_).setFlippedX(x);
  static_cast<Scale9Sprite&>(*node_).setFlippedY(y);
}

void WidgetImage::setVisible(bool on) {
  visible_ = on;
  if (node_) node_->setVisible(on);
}

}  // namespace engine
