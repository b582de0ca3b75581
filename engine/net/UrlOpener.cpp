/*
 * Checks a link's form and scheme, then passes it to the one handler shared by the whole process,
 * which a mutex guards. openUrl() returns false when the link is refused or no handler is set, and
 * otherwise returns the handler's answer. openOnDesktop() instead starts a separate program for
 * the link.
 */
#include "net/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "core/Log.h"

extern char** environ;

namespace engine {

namespace {

std::mutex& handlerMutex() {
  static std::mutex mutex;
  return mutex;
}

UrlOpener::Handler& handler() {
  static UrlOpener::Handler h;
  return h;
}

}  // namespace

bool UrlOpener::isAllowed(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  auto colon = url.find("://");
  if (colon == std::string::npos || url.size() == colon + 3) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return scheme == "http" || scheme == "https" || scheme == "market";
}

bool UrlOpener::openUrl(const std::string& url) {
  if (!isAllowed(url)) {
    log::info("url: refused to open \"{}\": only http, https and market links are opened", url);
    return false;
  }
  Handler h;
  {
    std::lock_guard lock(handlerMutex());
    // Copied so that it runs outside the lock; a handler that calls setUrlHandler() would
    // otherwise deadlock.
    h = handler();
  }
  if (!h) {
    log::info("url: nothing is set to open {}", url);
    return false;
  }
  return h(url);
}

void UrlOpener::setUrlHandler(Handler h) {
  std::lock_guard lock(handlerMutex());
  handler() = std::move(h);
}

bool UrlOpener::openOnDesktop(const std::string& url) {
  std::string program = "xdg-open";
  // The link is one argument and no shell is involved, so characters such as & arrive unchanged.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    log::info("url: cannot start xdg-open for {}", url);
    return false;
  }
  // Reaped aside, so the opener neither blocks the frame nor lingers as a zombie.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  // True means only that the program started, not that it opened the link.
  return true;
}

}  // namespace engine
