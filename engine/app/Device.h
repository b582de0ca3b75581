#pragma once

#include <functional>
#include <string>

#include "scene/Types.h"

namespace engine {

// What the game may ask of the device: its language, its screen, and to keep the screen on.
class Device {
 public:
  static Device& instance();

  // Two lower-case letters, such as "en" or "pt".
  const std::string& languageCode() const { return language_; }
  void setLanguageCode(const std::string& code) { language_ = code; }

  // Dots per inch of the screen, and the part of it that no notch or bar covers (both kept by the director).
  int dpi() const;
  Rect safeArea() const;

  // Keeps the display from dimming or locking while set. The host hears every change.
  void setKeepScreenOn(bool on);
  bool keepScreenOn() const { return keepScreenOn_; }
  void setKeepScreenOnHandler(std::function<void(bool)> handler) { keepScreenOnHandler_ = std::move(handler); }

 private:
  Device() = default;
  std::string language_ = "en";
  bool keepScreenOn_ = false;
  std::function<void(bool)> keepScreenOnHandler_;
};

// The language of a POSIX locale name ("pt_BR.UTF-8" gives "pt"); "en" for "C", "POSIX" and anything unreadable.
std::string languageOfLocale(const std::string& locale);
// The language of the user's locale settings (LC_ALL, then LC_MESSAGES, then LANG).
std::string languageOfEnvironment();

}  // namespace engine
