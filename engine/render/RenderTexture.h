#pragma once

#include "render/Sprite.h"

namespace engine {

// A texture to draw nodes into, shown by a sprite centred on the node. A pass is begin(), any number of
// render(node) calls, end(); it is drawn at once, so passes may come from touch handlers as well as from the
// frame's own drawing, and each pass lands on top of what the texture holds. Sizes are in pixels (one a point).
// Without a graphics context the texture keeps its size and stays empty.
class RenderTexture : public Node {
 public:
  // nullptr when the size cannot be had.
  static Ptr<RenderTexture> create(int width, int height);
  RenderTexture();
  // For subclasses' own factories: false when the texture cannot be made.
  bool initWithSize(int width, int height);

  virtual void begin();
  virtual void end();
  // begin(), then clears to the colour.
  void beginWithClear(float r, float g, float b, float a);
  // Clears the texture (inside a pass or on its own).
  void clear(float r, float g, float b, float a);
  // Draws a node and its subtree into the texture during a pass; the node's own transform places it, in pixels
  // from the texture's bottom-left corner.
  void render(Node* node);
  bool isDrawing() const { return renderer_ != nullptr; }

  Sprite* sprite() const { return sprite_.get(); }
  Texture* texture() const { return texture_.get(); }
  // The texture's pixels, rows from the top; nullptr without a graphics context.
  Ptr<Image> newImage();

  void draw(Renderer& renderer, const Mat4& world) override;

 private:
  Ptr<Texture> texture_;
  Ptr<Sprite> sprite_;
  Renderer* renderer_ = nullptr;
};

}  // namespace engine
