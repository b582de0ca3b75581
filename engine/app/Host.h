#pragma once

#include <string>

namespace engine {

// Calls from the game into the host around it: the share sheet, links and analytics. Nothing here blocks; a call
// with no host behind it does nothing.
class Host {
 public:
  static Host& instance();

  // What the host does with each kind of call (the shell logs or opens; the playtest driver records).
  struct Listener {
    virtual ~Listener() = default;
    virtual void share(const std::string& /*title*/, const std::string& /*text*/) {}
    virtual void screen(const std::string& /*screen*/, const std::string& /*screenClass*/) {}
    virtual void analytics(const std::string& /*name*/, const std::string& /*parameter*/,
                           const std::string& /*value*/) {}
  };
  void setListener(Listener* listener) { listener_ = listener; }

  // Shows the platform's share sheet.
  void share(const std::string& text, const std::string& title = "");
  // Opens a web or store link (through the url opener's handler).
  bool openUrl(const std::string& url);
  // A screen shown and an event logged, for the analytics service.
  void logScreen(const std::string& screen, const std::string& screenClass);
  void logEvent(const std::string& name, const std::string& parameter, const std::string& value);

 private:
  Host() = default;
  Listener* listener_ = nullptr;
};

}  // namespace engine
