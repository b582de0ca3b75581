/*
 * Forwards the game's calls to the listener when one is set, and sends links to UrlOpener, which
 * needs no listener.
 */
#include "app/Host.h"

#include "net/UrlOpener.h"

namespace engine {

Host& Host::instance() {
  static Host host;
  return host;
}

void Host::share(const std::string& text, const std::string& title) {
  // The listener takes the title first, the reverse of share() itself; both are strings, so a swap
  // would still compile.
  if (listener_) listener_->share(title, text);
}

bool Host::openUrl(const std::string& url) { return UrlOpener::openUrl(url); }

void Host::logScreen(const std::string& screen, const std::string& screenClass) {
  if (listener_) listener_->screen(screen, screenClass);
}

void Host::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (listener_) listener_->analytics(name, parameter, value);
}

}  // namespace engine
