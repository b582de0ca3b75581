#pragma once

#include <string>

#include "ui/Widget.h"
#include "ui/WidgetImage.h"

namespace engine {

class Text;

// A push button: a normal picture, and optionally a pressed and a disabled one. While pressed it shows the pressed
// picture if it has one and grows a little, the way a phone's buttons answer a finger. Its size is the normal
// picture's, or with nine-slice scaling whatever it is given.
class Button : public Widget {
 public:
  static Ptr<Button> create();
  static Ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                            const std::string& disabled = "", TextureResType type = TextureResType::Local);
  Button();

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    TextureResType type = TextureResType::Local);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
  const std::string& normalName() const { return normal_.name(); }

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return normal_.isScale9Enabled(); }
  // Mirrors the pictures (not the title); the button's box stays where it is.
  void setFlippedX(bool on);
  void setFlippedY(bool on);
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setCapInsets(Rect insets);

  // The growth while pressed, as a fraction of the size (0.1 by default); off: no growth.
  void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
  // The pictures' present zoom (1 at rest).
  float currentZoom() const { return zoom_; }

  // A caption centred on the button, in a bitmap font file.
  void setTitleText(const std::string& text);
  void setTitleFontName(const std::string& fontFile);
  void setTitleFontSize(float size);

  // The picture shown now: the normal, pressed or disabled one.
  Node* shownRenderer() const;

 protected:
  Size pictureSize() const override { return normal_.size(); }
  void onSizeChanged() override;
  void onPressStateChanged() override;

 private:
  void showState();
  void zoomStep(float dt);
  Text& title();

  WidgetImage normal_, pressed_, disabled_;
  Ptr<Text> title_;
  bool zoomOnPress_ = true, flipX_ = false, flipY_ = false;
  static constexpr float kZoomScale = 0.1f;
  float zoom_ = 1;
};

}  // namespace engine
