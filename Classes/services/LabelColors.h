#pragma once

#include "render/Label.h"

// Colours for the letter sprites of a bitmap-font label. The letters are counted from 0 up to the first index at
// which neither that letter nor the next has a sprite, so a single gap (a space) does not end the count.
namespace LabelColors {

// The number of letters so counted.
int letterCount(const engine::Label* label);
// Every letter the colour.
void setColor(engine::Label* label, engine::Color3B color);
// Letters 0 to count - 1 colour A, letters from `start` to the last colour B; those between keep theirs.
void set2Color(engine::Label* label, engine::Color3B colorA, int count, engine::Color3B colorB, int start);
// Letter j the colour j mod 6 of a fixed palette; a label without letters only logs a warning.
void animateColor(engine::Label* label);

}  // namespace LabelColors
