/*
 * Keeps the pointer to the current application, passes background and foreground changes on to the
 * director and the audio player, and holds the surface attributes until they are handed to SDL.
 */
#include "app/Application.h"

#include <SDL.h>

#include "audio/AudioPlayer.h"
#include "scene/Director.h"

namespace engine {

namespace {
Application* current = nullptr;
// Built on first use, so it is ready even when called during another file's static initialisation.
GLContextAttrs& attrs() {
  static GLContextAttrs a;
  return a;
}
}  // namespace

Application::Application() { current = this; }

Application::~Application() {
  // When a newer application object has already taken over, destroying the older one must not
  // clear the newer one's pointer.
  if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

void Application::applicationDidEnterBackground() {
  Director::instance().stopAnimation();
  AudioPlayer::instance().pauseAll();
}

void Application::applicationWillEnterForeground() {
  Director::instance().startAnimation();
  AudioPlayer::instance().resumeAll();
}

void Application::setGLContextAttrs(const GLContextAttrs& a) { attrs() = a; }

GLContextAttrs Application::glContextAttrs() { return attrs(); }

void applyGLContextAttrs(const GLContextAttrs& a) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
}

}  // namespace engine
