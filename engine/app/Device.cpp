/*
 * Answers questions about the device, taking screen facts from the director, passing
 * keep-screen-on changes to a handler, and reducing locale names to language codes.
 */
#include "app/Device.h"

#include <cctype>
#include <cstdlib>

#include "scene/Director.h"

namespace engine {

Device& Device::instance() {
  static Device device;
  return device;
}

int Device::dpi() const { return int(Director::instance().dpi()); }

Rect Device::safeArea() const { return Director::instance().safeArea(); }

void Device::setKeepScreenOn(bool on) {
  keepScreenOn_ = on;
  // The flag is stored even with no handler; one that is set later is not told the present value.
  if (keepScreenOnHandler_) keepScreenOnHandler_(on);
}

std::string languageOfLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += char(std::tolower(static_cast<unsigned char>(c)));
  }
  // A name that starts with no letter, such as "_US", leaves the code empty and ends here too.
  if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
  return code;
}

std::string languageOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, but the first non-empty one decides, even if it only
    // yields "en".
    if (value && *value) return languageOfLocale(value);
  }
  return "en";
}

}  // namespace engine
