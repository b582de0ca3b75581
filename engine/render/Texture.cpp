/*
 * Holds pixels in memory until a graphics context exists, then hands them to a texture object. New
 * textures upload at once when there is a context; otherwise the first glName or framebuffer call
 * made with one does it. Image colours are premultiplied before the upload. A target starts as
 * clear pixels and also gets a frame buffer, so that it can be drawn into and then used as a
 * picture.
 */
#include "render/Texture.h"

#include "render/GL.h"

namespace engine {

namespace {
bool contextCurrent = false;
// Counts width x height x 4 for each live texture, whether its pixels still wait in memory or are
// uploaded.
size_t pixelBytes = 0;
}  // namespace

bool gl::hasContext() { return contextCurrent; }
void gl::setHasContext(bool on) { contextCurrent = on; }

size_t Texture::bytesAlive() { return pixelBytes; }

Ptr<Texture> Texture::create(const Image& image) { return fromRgba(image.width(), image.height(), image.rgba()); }

Ptr<Texture> Texture::fromRgba(int width, int height, Bytes rgba) {
  // The size must match exactly: upload reads width x height x 4 bytes, and the destructor
  // subtracts that same amount from the count.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return nullptr;
  auto t = make<Texture>();
  t->width_ = width;
  t->height_ = height;
  t->pending_ = std::move(rgba);
  pixelBytes += t->pending_.size();
  premultiply(t->pending_);
  if (gl::hasContext()) t->upload();
  return t;
}

// Works in place, so a second pass over the same pixels would darken the translucent ones again.
void Texture::premultiply(Bytes& rgba) {
  // Most pixels of the art are opaque or clear, and their colour needs no arithmetic.
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) {
      // (v * a + 127) / 255 without the division: exact for every v and a of a byte.
      const unsigned t = rgba[i + c] * a + 128;
      // 200 at alpha 128 gives t = 25728, and (25728 + 100) >> 8 = 100, the rounded 100.4. Alpha 0
      // gives 0.
      rgba[i + c] = uint8_t((t + (t >> 8)) >> 8);
    }
  }
}

Ptr<Texture> Texture::createTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
  auto t = make<Texture>();
  t->width_ = width;
  t->height_ = height;
  t->target_ = true;
  t->pending_.assign(size_t(width) * height * 4, 0);
  pixelBytes += t->pending_.size();
  // On failure t is destroyed on return, and its destructor takes back the bytes just counted.
  if (gl::hasContext() && !t->makeFramebuffer()) return nullptr;
  return t;
}

uint32_t Texture::framebuffer() {
  if (target_ && !framebuffer_ && gl::hasContext()) makeFramebuffer();
  return framebuffer_;
}

bool Texture::makeFramebuffer() {
  // Uploads the texture if that has not happened yet, since the attachment needs its storage.
  GLuint texture = glName();
  GLint previous = 0;
  // The frame buffer in force is remembered and bound again below, so creating a target does not
  // redirect drawing already under way.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glGenRenderbuffers(1, &depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
  }
  return complete;
}

Texture::~Texture() {
  pixelBytes -= size_t(width_) * size_t(height_) * 4;
  if (!gl::hasContext()) return;  // the context took its objects with it
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  if (name_) glDeleteTextures(1, &name_);
}

uint32_t Texture::glName() const {
  if (!name_ && gl::hasContext()) upload();
  return name_;
}

void Texture::upload() const {
  glGenTextures(1, &name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pending_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The swap releases the memory, so the pixels are gone from here on and upload can serve a
  // texture only once.
  Bytes().swap(pending_);
}

}  // namespace engine
