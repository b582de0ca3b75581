#pragma once

#include <string>

#include "scene/Node.h"
#include "ui/Widget.h"

namespace engine {

// Widgets draw their own pictures below any child the game adds, even one at a negative z.
constexpr int kRendererZ = -10000;

// One picture shown by a widget: a child sprite centred on the widget, stretched or nine-sliced to its size.
class WidgetImage {
 public:
  WidgetImage(Node* owner, int z) : owner_(owner), z_(z) {}
  WidgetImage(const WidgetImage&) = delete;
  WidgetImage& operator=(const WidgetImage&) = delete;

  // An empty name removes the picture. A missing picture is logged by the loader and shows nothing.
  void load(const std::string& name, TextureResType type);
  bool hasPicture() const { return node_ != nullptr; }
  const std::string& name() const { return name_; }
  // The picture's own size (zero when there is none).
  Size size() const { return size_; }

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  // The stretchable middle, in the picture's points from its bottom-left corner; empty: cut in thirds.
  void setCapInsets(Rect insets);
  Rect capInsets() const { return insets_; }

  // Lays the picture over a widget of this size, times an extra zoom (a button's press).
  void fit(Size size, float zoom = 1);
  void setVisible(bool on);
  // Mirrors the picture left to right or top to bottom.
  void setFlipped(bool x, bool y);
  Node* node() const { return node_.get(); }

 private:
  void rebuild();

  Node* owner_;
  int z_;
  Ptr<Node> node_;
  std::string name_;
  TextureResType type_ = TextureResType::Local;
  Size size_;
  Size fitted_;
  float zoom_ = 1;
  bool scale9_ = false, visible_ = true, flipX_ = false, flipY_ = false;
  Rect insets_;
};

}  // namespace engine
