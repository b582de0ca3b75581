#pragma once

#include <string>

#include "render/Renderer.h"
#include "ui/Widget.h"
#include "ui/WidgetImage.h"

namespace engine {

// Absolute: children stay where they are put. Vertical: a column from the top, in the order the children were
// added; Horizontal: a row from the left. Each child's margins and gravity come from its layout parameter.
enum class LayoutType { Absolute, Vertical, Horizontal };

// A widget that holds others: it can lay them out in a line, show a background colour or picture under them and
// clip them to its rectangle. It takes no touches of its own unless touch enabled.
class Layout : public Widget {
 public:
  enum class BackGroundColorType { None, Solid };

  static Ptr<Layout> create();
  Layout();

  // Children added through the layout are placed by it (these hide the node's own, which place nothing).
  void addChild(Node* child) { addChild(child, child ? child->localZ() : 0); }
  void addChild(Node* child, int localZ) override { addLaidOutChild(child, localZ); }

  virtual void setLayoutType(LayoutType type);
  virtual LayoutType layoutType() const { return type_; }
  // Places the children again now (also done before every drawing).
  virtual void requestDoLayout() { doLayout(); }
  void doLayout();

  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }

  void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
  void setBackGroundColor(Color3B color) { color_ = color; }
  void setBackGroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }

  // A picture stretched (or nine-sliced) over the whole layout, under every child.
  void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Local);

  void visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible = true) override;
  void draw(Renderer& renderer, const Mat4& world) override;

 protected:
  virtual void addLaidOutChild(Node* child, int localZ);
  void onSizeChanged() override;
  void onEnter() override;

 private:
  void layOutVertically();
  void layOutHorizontally();

  LayoutType type_ = LayoutType::Absolute;
  bool clipping_ = false;
  BackGroundColorType colorType_ = BackGroundColorType::None;
  Color3B color_ = Color3B::white();
  uint8_t colorOpacity_ = 255;
  WidgetImage background_;
};

}  // namespace engine
