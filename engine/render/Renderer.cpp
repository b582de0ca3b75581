/*
 * Collects triangles into one batch and sends them to OpenGL ES when the texture, the blending or
 * other state has to change. Draw calls end in drawTriangles(), which appends to the vertex and
 * index lists; flush() uploads and draws them. Methods that change the target, projection, clip or
 * stencil flush first, since queued triangles must be drawn under the state they were queued with.
 * Masks take a fixed order: beginStencil(), draw the mask, endStencil(), draw the content,
 * beginStencilRemoval(), draw the mask again, popStencil().
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "core/Log.h"
#include "render/GL.h"
#include "render/Texture.h"

namespace engine {

namespace {

Renderer* currentRenderer = nullptr;
// As many vertices as a 16-bit index can reach, 0 to 65535.
constexpr size_t kMaxVertices = 65536;

const char* kVertexShader = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uProjection * vec4(aPosition, 1.0);
})";

// Vertex colours arrive premultiplied, so a plain product with the texture is enough. A threshold
// of -1 discards nothing, as alpha is never below 0.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform float uAlphaThreshold;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a <= uAlphaThreshold) discard;
  fragColor = c;
})";

GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log::info("shader does not compile: {}", text);
  }
  return shader;
}

}  // namespace

Color4B premultiplied(Color3B c, uint8_t opacity) {
  // Adding 127 rounds to the nearest value: 200 at opacity 127 gives 25527 / 255 = 100, where
  // plain division would give 99.
  auto mul = [opacity](uint8_t v) { return uint8_t((unsigned(v) * opacity + 127) / 255); };
  return {mul(c.r), mul(c.g), mul(c.b), opacity};
}

Color4B premultiplied(Color4F c) {
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return premultiplied(Color3B{byte(c.r), byte(c.g), byte(c.b)}, byte(c.a));
}

Renderer* Renderer::current() { return currentRenderer; }

// Needs a current GL context, since it creates GL objects at once. The newest renderer becomes the
// one current() returns.
Renderer::Renderer() {
  currentRenderer = this;
  program_ = glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Once attached, the shaders live on with the program, so these names can go now.
  glDeleteShader(vs);
  glDeleteShader(fs);
  projectionLoc_ = glGetUniformLocation(program_, "uProjection");
  samplerLoc_ = glGetUniformLocation(program_, "uTexture");
  thresholdLoc_ = glGetUniformLocation(program_, "uAlphaThreshold");

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this index buffer, and the pointers below record the vertex buffer
  // bound at that moment, so both must be bound before them.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  // GL_TRUE maps the colour bytes 0 to 255 onto 0 to 1 for the shader.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));

  // Colour-only draws sample a white pixel, so they batch with each other like any texture.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glUseProgram(program_);
  glUniform1i(samplerLoc_, 0);
  glUniform1f(thresholdLoc_, -1.f);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  vertices_.reserve(kMaxVertices);
  // A quad takes 6 indices for 4 vertices, hence one and a half times as many.
  indices_.reserve(kMaxVertices * 3 / 2);
}

Renderer::~Renderer() {
  // A newer renderer may have taken over; its pointer must stay.
  if (currentRenderer == this) currentRenderer = nullptr;
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void Renderer::beginFrame(int pixelWidth, int pixelHeight, Color4F clear) {
  flush();
  targets_.clear();
  clips_.clear();
  stencilDepth_ = 0;
  target_ = {0, pixelWidth, pixelHeight, projection_};
  applyTarget();
  // glClear obeys the scissor and the stencil mask, so both are opened up before the clear or
  // parts of the last frame would remain.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::setProjection(const Mat4& projection) {
  flush();
  projection_ = projection;
  // Kept with the target too, so that popTarget() brings back this projection after a texture
  // pass.
  target_.projection = projection;
  glUseProgram(program_);
  glUniformMatrix4fv(projectionLoc_, 1, GL_FALSE, glm::value_ptr(projection_));
}

void Renderer::drawQuad(const Texture* texture, BlendFunc blend, const Vertex quad[4]) {
  // Corners come in rows, 0 1 below and 2 3 above for a rectangle, and the two triangles share the
  // edge from 1 to 2.
  static const uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(texture, blend, quad, 4, kQuad, 6);
}

void Renderer::drawRect(const Mat4& world, const Texture* texture, BlendFunc blend, const Rect& r, const Vec2 uv[4],
                        Color4B color) {
  const Vec2 corners[4] = {r.origin, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
  Vertex q[4];
  // Corners are transformed here and not in the shader, so nodes with different transforms can
  // share a batch.
  for (int i = 0; i < 4; ++i) q[i] = {Vec3(world * glm::vec4(corners[i], 0, 1)), color, uv[i]};
  drawQuad(texture, blend, q);
}

void Renderer::drawTriangles(const Texture* texture, BlendFunc blend, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
  if (vertexCount == 0 || indexCount == 0 || vertexCount > kMaxVertices) return;
  // Must come before base is read: it may flush, after which the new vertices start at 0. It also
  // makes room, so base plus any index fits in 16 bits.
  use(texture, blend, vertexCount);
  auto base = uint16_t(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (size_t i = 0; i < indexCount; ++i)
    if (indices[i] < vertexCount) indices_.push_back(uint16_t(base + indices[i]));
}

void Renderer::use(const Texture* texture, BlendFunc blend, size_t vertexCount) {
  uint32_t name = texture ? texture->glName() : white_;
  if (!name) name = white_;
  // Flushes before the new state is stored, because flush() draws with batchTexture_ and
  // batchBlend_ as they stand.
  if (name != batchTexture_ || !(blend == batchBlend_) || vertices_.size() + vertexCount > kMaxVertices) flush();
  batchTexture_ = name;
  batchBlend_ = blend;
}

void Renderer::flush() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBlendFunc(batchBlend_.src, batchBlend_.dst);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)), indices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

void Renderer::applyTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  glViewport(0, 0, target_.w, target_.h);
  projection_ = target_.projection;
  glUseProgram(program_);
  glUniformMatrix4fv(projectionLoc_, 1, GL_FALSE, glm::value_ptr(projection_));
}

void Renderer::clear(Color4F color) {
  // What is queued was drawn before the clear, so it has to reach the target first and be wiped
  // with the rest.
  flush();
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::pushTarget(uint32_t framebuffer, int w, int h, const Mat4& projection) {
  flush();
  targets_.push_back(target_);
  target_ = {framebuffer, w, h, projection};
  applyTarget();
  // Clips belong to the window; a texture is drawn whole.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
}

void Renderer::popTarget() {
  if (targets_.empty()) return;
  flush();
  target_ = targets_.back();
  // applyScissor() keeps clipping off while targets_ holds anything, so the entry is removed
  // before it is called.
  targets_.pop_back();
  applyTarget();
  applyScissor();
  if (stencilDepth_ > 0) glEnable(GL_STENCIL_TEST);
}

void Renderer::pushClipRect(const Rect& world) {
  flush();
  // The rectangle's corners through the camera, to pixels of the target.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 c : {world.origin, Vec2(world.maxX(), world.minY()), Vec2(world.minX(), world.maxY()),
                 Vec2(world.maxX(), world.maxY())}) {
    glm::vec4 p = projection_ * glm::vec4(c, 0, 1);
    // Projected coordinates run from -1 to 1: on a target 800 pixels wide, 0 becomes 400. Taking
    // the minimum and maximum gives an upright box even if the projection flips an axis.
    float px = (p.x / p.w * 0.5f + 0.5f) * target_.w, py = (p.y / p.w * 0.5f + 0.5f) * target_.h;
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  Rect r{{x0, y0}, {x1 - x0, y1 - y0}};
  // A nested clip can only shrink the one around it. If they don't overlap the size becomes 0,
  // never negative, and nothing inside is drawn.
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float ax = std::max(r.minX(), o.minX()), ay = std::max(r.minY(), o.minY());
    float bx = std::min(r.maxX(), o.maxX()), by = std::min(r.maxY(), o.maxY());
    r = {{ax, ay}, {std::max(bx - ax, 0.f), std::max(by - ay, 0.f)}};
  }
  clips_.push_back(r);
  applyScissor();
}

void Renderer::popClipRect() {
  if (clips_.empty()) return;
  flush();
  clips_.pop_back();
  applyScissor();
}

void Renderer::applyScissor() {
  if (clips_.empty() || !targets_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Rect& r = clips_.back();
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(r.minX() + 0.5f), GLint(r.minY() + 0.5f), GLsizei(r.size.width + 0.5f),
            GLsizei(r.size.height + 0.5f));
}

void Renderer::setAlphaThreshold(float t) {
  // Takes effect at once, for queued triangles as well, so the stencil methods flush before
  // calling it.
  glUseProgram(program_);
  glUniform1f(thresholdLoc_, t);
}

// Each stencil level adds one to the marked pixels; draws pass where the count equals the depth.
void Renderer::beginStencil(float alphaThreshold) {
  flush();
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Only pixels inside all outer masks hold the current depth, so a nested mask cannot mark beyond
  // them. Overlapping mask shapes count once: at depth 0 the first raises a pixel to 1, and the
  // second then fails the test.
  glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  setAlphaThreshold(alphaThreshold);
}

void Renderer::endStencil() {
  flush();
  // Raised only after the flush, as the mask had to be tested against the old depth. Content drawn
  // from here on appears where the mask left its mark.
  ++stencilDepth_;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  setAlphaThreshold(-1.f);
}

void Renderer::beginStencilRemoval() {
  flush();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF);
  // Only pixels at the current depth are lowered, so areas the mask's alpha cut left out stay as
  // they are, and the outer level's marks return.
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
}

void Renderer::popStencil() {
  flush();
  stencilDepth_ = std::max(stencilDepth_ - 1, 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  setAlphaThreshold(-1.f);
  // An outer mask may still be in force; the test then goes back to its depth.
  if (stencilDepth_ == 0)
    glDisable(GL_STENCIL_TEST);
  else
    glStencilFunc(GL_EQUAL, stencilDepth_, 0xFF);
}

Ptr<Image> Renderer::readPixels(int x, int y, int w, int h) {
  flush();
  if (w <= 0 || h <= 0) return nullptr;
  Bytes bottomUp(size_t(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  Bytes rows(bottomUp.size());
  // GL returns the bottom row first, so the rows are copied in reverse: with h = 3, row 0 lands in
  // row 2.
  for (int r = 0; r < h; ++r)
    std::copy_n(bottomUp.begin() + ptrdiff_t(r) * w * 4, w * 4, rows.begin() + ptrdiff_t(h - 1 - r) * w * 4);
  return Image::fromPixels(w, h, 4, std::move(rows));
}

}  // namespace engine
