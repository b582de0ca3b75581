#include "app/Host.h"

#include "core/Log.h"
#include "net/UrlOpener.h"

namespace engine {

Host& Host::instance() {
  static Host host;
  return host;
}

void Host::share(const std::string& text, const std::string& title) {
  if (listener_) listener_->share(title, text);
}

bool Host::openUrl(const std::string& url) { return UrlOpener::openUrl(url); }

void Host::logScreen(const std::string& screen, const std::string& screenClass) {
  if (listener_) listener_->screen(screen, screenClass);
}

void Host::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (listener_) listener_->analytics(name, parameter, value);
}

void Host::registerMethod(const std::string& name, Method method) {
  if (method)
    methods_[name] = std::move(method);
  else
    methods_.erase(name);
}

bool Host::call(const std::string& name, const std::vector<std::string>& arguments) {
  auto found = methods_.find(name);
  if (found == methods_.end()) {
    log::info("host: no method \"{}\"", name);
    return false;
  }
  // A copy, so that a method may replace itself.
  Method method = found->second;
  method(arguments);
  return true;
}

}  // namespace engine
