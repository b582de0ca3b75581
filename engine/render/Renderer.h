#pragma once

#include <cstdint>
#include <vector>

#include "core/Ref.h"
#include "render/Image.h"
#include "scene/Types.h"

namespace engine {

class Texture;

// Blend factors, with the values the graphics library uses for them.
namespace blend {
constexpr uint32_t Zero = 0, One = 1;
constexpr uint32_t SrcColor = 0x0300, OneMinusSrcColor = 0x0301, SrcAlpha = 0x0302, OneMinusSrcAlpha = 0x0303;
constexpr uint32_t DstAlpha = 0x0304, OneMinusDstAlpha = 0x0305, DstColor = 0x0306, OneMinusDstColor = 0x0307;
}  // namespace blend

// Textures and vertex colours hold premultiplied alpha, so the usual blend is (One, OneMinusSrcAlpha).
struct BlendFunc {
  uint32_t src = blend::One, dst = blend::OneMinusSrcAlpha;
  bool operator==(const BlendFunc&) const = default;
  static constexpr BlendFunc alphaPremultiplied() { return {blend::One, blend::OneMinusSrcAlpha}; }
  // For colours that are not premultiplied.
  static constexpr BlendFunc alphaNonPremultiplied() { return {blend::SrcAlpha, blend::OneMinusSrcAlpha}; }
  static constexpr BlendFunc additive() { return {blend::One, blend::One}; }
  // What is drawn replaces colour and alpha beneath it.
  static constexpr BlendFunc disabled() { return {blend::One, blend::Zero}; }
};

// One vertex in world space; the colour is premultiplied.
struct Vertex {
  Vec3 position;
  Color4B color;
  Vec2 uv;
};

// The premultiplied vertex colour of a node's displayed colour and opacity.
Color4B premultiplied(Color3B color, uint8_t opacity);
Color4B premultiplied(Color4F color);

// Draws textured, coloured triangles, merging consecutive draws that share a texture and a blend function into one
// draw call. Needs a current graphics context; at most one renderer exists at a time.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  // The renderer of the running graphics context, or nullptr (drawing from event handlers goes through it).
  static Renderer* current();

  // Binds the window, clears it and takes the director's camera.
  void beginFrame(int pixelWidth, int pixelHeight, Color4F clear = {0, 0, 0, 1});
  void endFrame() { flush(); }

  void setProjection(const Mat4& projection);
  const Mat4& projection() const { return projection_; }

  // Two triangles 0-1-2 and 2-1-3 (bottom-left, bottom-right, top-left, top-right). A null texture draws colour.
  void drawQuad(const Texture* texture, BlendFunc blend, const Vertex quad[4]);
  void drawTriangles(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                     const uint16_t* indices, size_t indexCount);
  // A rectangle of a node's space through its world transform; uv and corners in the order bottom-left,
  // bottom-right, top-left, top-right.
  void drawRect(const Mat4& world, const Texture* texture, BlendFunc blend, const Rect& local, const Vec2 uv[4],
                Color4B color);
  // Sends what is batched to the graphics library.
  void flush();

  // Clears the current target (its colour only).
  void clear(Color4F color);
  // Drawing into an offscreen frame buffer of w x h pixels; targets nest.
  void pushTarget(uint32_t framebuffer, int w, int h, const Mat4& projection);
  void popTarget();
  int targetWidth() const { return target_.w; }
  int targetHeight() const { return target_.h; }

  // Clipping to a rectangle in world points (intersected with the clip in force).
  void pushClipRect(const Rect& world);
  void popClipRect();
  // Stencil clipping: between beginStencil and endStencil, draws only mark the stencil (fragments with alpha above
  // the threshold); then draws are kept inside every stencil mark in force, until popStencil.
  void beginStencil(float alphaThreshold);
  void endStencil();
  void beginStencilRemoval();
  void popStencil();

  // Rows from the top, RGBA, of the current target.
  Ptr<Image> readPixels(int x, int y, int w, int h);
  Ptr<Image> readPixels() { return readPixels(0, 0, target_.w, target_.h); }

  unsigned drawCalls() const { return drawCalls_; }
  void resetDrawCalls() { drawCalls_ = 0; }

 private:
  struct Target {
    uint32_t framebuffer = 0;
    int w = 0, h = 0;
    Mat4 projection{1.f};
  };
  void use(const Texture* texture, BlendFunc blend, size_t vertexCount);
  void applyTarget();
  void applyScissor();
  void setAlphaThreshold(float t);

  uint32_t program_ = 0, vbo_ = 0, ibo_ = 0, vao_ = 0, white_ = 0;
  int projectionLoc_ = -1, samplerLoc_ = -1, thresholdLoc_ = -1;
  Mat4 projection_{1.f};
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  uint32_t batchTexture_ = 0;
  BlendFunc batchBlend_;
  unsigned drawCalls_ = 0;
  Target target_;
  std::vector<Target> targets_;
  std::vector<Rect> clips_;  // in pixels of the target
  int stencilDepth_ = 0;
};

}  // namespace engine
