#include "pictures/OverwriteRenderTexture.h"

using engine::Ptr;

Ptr<OverwriteRenderTexture> OverwriteRenderTexture::createNew(int width, int height, PixelFormat) {
  auto texture = engine::make<OverwriteRenderTexture>();
  if (!texture->initWithSize(width, height)) return nullptr;
  return texture;
}

OverwriteRenderTexture::~OverwriteRenderTexture() { removeAllChildren(true); }

// The engine's pass already draws straight into the texture, on top of what it holds; nothing is queued for
// later, so two passes of one touch handler keep their order.
void OverwriteRenderTexture::begin() {
  engine::RenderTexture::begin();
  if (isDrawing()) ++passes;
}

void OverwriteRenderTexture::end() { engine::RenderTexture::end(); }
