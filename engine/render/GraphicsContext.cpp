#include "render/GraphicsContext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <vector>

#include "core/Log.h"
#include "render/GL.h"
#include "render/Label.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace engine {

namespace {

// Decoded pictures are buffers of megabytes that live for a moment, on their way to the graphics library. The C
// library would otherwise raise its threshold for mapping such blocks of their own after the first is freed, and
// keep the later ones in its heap, where freed they still count as resident: tens of megabytes more per screen.
void returnLargeBlocksWhenFreed() {
  constexpr int kLargeBlock = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

// Keeps the GL driver, and every other library loaded so far, to the end of the process. The driver holds blocks in
// its globals and would be unloaded with the window: a later window (the tests and the playtest open many) would load
// it anew, and the unloaded blocks would count as leaks that the leak checker cannot even name.
void keepLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::create(int width, int height, const std::string& title, bool hidden) {
  returnLargeBlocksWhenFreed();
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::info("no video: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);  // X11 refuses a context without the minor version
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    log::info("no window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    log::info("no OpenGL ES 3.0 context: {}", SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  keepLibrariesLoaded();
  std::unique_ptr<GraphicsContext> g(new GraphicsContext);
  g->window_ = window;
  g->context_ = context;
  gl::setHasContext(true);
  g->renderer_ = std::make_unique<Renderer>();
  return g;
}

namespace {

std::vector<std::function<void()>>& otherCaches() {
  static std::vector<std::function<void()>> clears;
  return clears;
}

}  // namespace

void GraphicsContext::clearWithContext(std::function<void()> clear) { otherCaches().push_back(std::move(clear)); }

GraphicsContext::~GraphicsContext() {
  for (const auto& clear : otherCaches()) clear();
  // Cached textures belong to this context: a later context must load its own, not draw with dead names.
  BitmapFont::clearCache();
  SpriteFrameCache::instance().removeAll();
  TextureCache::instance().removeAll();
  renderer_.reset();
  gl::setHasContext(false);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

int GraphicsContext::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return w;
}

int GraphicsContext::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return h;
}

void GraphicsContext::drawFrame(Color4F clear) {
  renderer_->beginFrame(pixelWidth(), pixelHeight(), clear);
  renderer_->setProjection(Director::instance().projection());
  Director::instance().draw(*renderer_);
  renderer_->endFrame();
}

void GraphicsContext::present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool GraphicsContext::saveScreenshot(const std::string& path) {
  auto image = readPixels();
  return image && image->savePng(path);
}

}  // namespace engine
