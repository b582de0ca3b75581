#include "services/LabelColors.h"

#include <algorithm>

#include "core/Log.h"

namespace LabelColors {

namespace {

constexpr engine::Color3B kPalette[6] = {{129, 239, 75}, {251, 61, 126}, {255, 121, 193},
                                         {202, 72, 228}, {254, 194, 2},  {100, 236, 252}};

void paint(engine::Label* label, int index, engine::Color3B color) {
  if (auto* letter = label->letter(index)) letter->setColor(color);
}

}  // namespace

int letterCount(const engine::Label* label) {
  if (!label) return 0;
  int i = 0;
  while (label->letter(i) || label->letter(i + 1)) ++i;
  return i;
}

void setColor(engine::Label* label, engine::Color3B color) {
  int count = letterCount(label);
  for (int i = 0; i < count; ++i) paint(label, i, color);
}

void set2Color(engine::Label* label, engine::Color3B colorA, int count, engine::Color3B colorB, int start) {
  int letters = letterCount(label);
  for (int i = 0; i < letters && i < count; ++i) paint(label, i, colorA);
  for (int i = std::max(start, 0); i < letters; ++i) paint(label, i, colorB);
}

void animateColor(engine::Label* label) {
  int count = letterCount(label);
  if (count == 0) {
    engine::log::printf("WARNING: animateColor on a label without letters");
    return;
  }
  for (int i = 0; i < count; ++i) paint(label, i, kPalette[i % 6]);
}

}  // namespace LabelColors
