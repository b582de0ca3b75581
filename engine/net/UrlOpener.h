#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens web and store links through a handler that the host sets; nothing else is opened.
class UrlOpener {
 public:
  using Handler = std::function<bool(const std::string& url)>;

  // http, https and market links go to the handler; anything else is refused with a log line.
  // Answers whether the handler took the link (false too when no handler is set).
  static bool openUrl(const std::string& url);
  static void setUrlHandler(Handler handler);
  static bool isAllowed(const std::string& url);

  // A handler for the desktop: starts xdg-open with the link as its one argument, through no shell.
  static bool openOnDesktop(const std::string& url);
};

}  // namespace engine
