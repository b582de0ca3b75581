/*
 * Renders the game into an offscreen framebuffer of fixed size and then copies it, scaled, into
 * the window. Each frame needs begin(), the draws and finish() in that order, because begin()
 * pushes the render target that finish() pops. Both need a current GL context, as do the
 * constructor and the destructor.
 */
#include "ScreenBuffer.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "render/Renderer.h"

namespace platform {

ScreenBuffer::ScreenBuffer(int width, int height) : width_(width), height_(height) {
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  // The check reads the bound framebuffer, so it comes before the unbinding; callers learn of a
  // failure through isComplete().
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ScreenBuffer::~ScreenBuffer() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depthStencil_);
  glDeleteRenderbuffers(1, &color_);
}

void ScreenBuffer::begin(engine::Renderer& renderer, int windowWidth, int windowHeight,
                         const engine::Mat4& projection) {
  renderer.beginFrame(windowWidth, windowHeight, {0, 0, 0, 1});
  renderer.pushTarget(framebuffer_, width_, height_, projection);
  glClearColor(0, 0, 0, 1);
  // glClear obeys the stencil write mask, so a mask left narrowed by earlier drawing would leave
  // old stencil bits behind.
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void ScreenBuffer::finish(engine::Renderer& renderer, const engine::Rect& shown) {
  renderer.popTarget();
  renderer.flush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Each edge is rounded by itself: 10.4 to 99.6 fills pixels 10 to 100.
  auto x0 = GLint(std::lround(shown.minX())), y0 = GLint(std::lround(shown.minY()));
  auto x1 = GLint(std::lround(shown.maxX())), y1 = GLint(std::lround(shown.maxY()));
  // Linear filtering is allowed for colour only, and the window needs no depth or stencil.
  glBlitFramebuffer(0, 0, width_, height_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
