#pragma once

#include <string>

#include "digits/DigitTheme.h"

namespace playtest {

// The longest a digit's finale can take, in seconds, with room to spare: the flowers open half a second apart, the
// eggs a quarter; every other theme is over within 8 s. A driver waits this long before it looks for the next play.
inline double finaleSeconds(int digit, const std::string& theme) {
  if (theme == "flower") return 0.5 * DigitTheme::flowerCountOf(digit) + 6;
  if (theme == "egg") {
    auto eggs = DigitTheme::eggCountsOf(digit);
    return 0.25 * (eggs[0] + eggs[1] + eggs[2]) + 6;
  }
  return 8;
}

}  // namespace playtest
