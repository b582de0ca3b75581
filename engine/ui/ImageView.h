#pragma once

#include <string>

#include "ui/Widget.h"
#include "ui/WidgetImage.h"

namespace engine {

// A picture as a widget: it takes the picture's size, or with nine-slice scaling any size it is given.
class ImageView : public Widget {
 public:
  static Ptr<ImageView> create();
  static Ptr<ImageView> create(const std::string& name, TextureResType type = TextureResType::Local);
  ImageView();

  void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
  const std::string& textureName() const { return image_.name(); }
  // Nine-slice scaling stops the size from following the picture; turning it off makes it follow again.
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return image_.isScale9Enabled(); }
  void setCapInsets(Rect insets) { image_.setCapInsets(insets); }
  void setFlippedX(bool on) { image_.setFlipped(flipX_ = on, flipY_); }
  void setFlippedY(bool on) { image_.setFlipped(flipX_, flipY_ = on); }
  Node* renderer() const { return image_.node(); }

 protected:
  Size pictureSize() const override { return image_.size(); }
  void onSizeChanged() override { image_.fit(contentSize()); }

 private:
  WidgetImage image_;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
