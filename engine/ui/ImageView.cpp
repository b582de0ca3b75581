/*
 * Wraps one picture as a widget, passing loading and nine-slice changes to it and then adapting
 * the widget's size.
 */
#include "ui/ImageView.h"

namespace engine {

Ptr<ImageView> ImageView::create() { return make<ImageView>(); }

Ptr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
  auto view = create();
  view->loadTexture(name, type);
  return view;
}

ImageView::ImageView() : image_(this, kRendererZ) { ignoreContentAdaptWithSize(true); }

void ImageView::loadTexture(const std::string& name, TextureResType type) {
  image_.load(name, type);
  setSource(name);
  adaptToPicture();
}

void ImageView::setScale9Enabled(bool on) {
  image_.setScale9Enabled(on);
  // Size following is the opposite of nine-slice scaling, so both switch together before the size
  // is adapted.
  ignoreContentAdaptWithSize(!on);
  adaptToPicture();
}

}  // namespace engine
