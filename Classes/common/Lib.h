#pragma once

#include <string>
#include <vector>

#include "scene/Types.h"

namespace engine {
class Node;
}

// Shared helpers, and the globals through which scenes hand values to the next one (the chosen digit and
// themes, the current picture, the sticker just awarded, the sprite scale, ...).
class Lib {
 public:
  static float scale_of_sprite;
  static engine::Size window_object;
  static float ads_height;
  static bool enable_sound;
  static bool enable_sound_bg;
  static float margin_top;
  static std::string string_language;
  static int index_number_spine;
  static std::string effect_number_first;
  static std::string effect_number_second;
  static int index_item;
  static int index_page_number_game;
  static bool check_has_sticker;
  static int order_number_sticker;
  static int number_of_sticker;
  static int count_of_chicken;
  static float scale_for_chicken;
  static int index_bg_tower;

  // a + rand() mod (b - a + 1): both ends included for b >= a. Callers seed the generator themselves.
  static int randomValueBetween(int a, int b);
  static bool existFileData(const std::string& path);
  // Drops every texture and skeleton data no longer in use.
  static void clearCacheFirst();
  static bool checkInArray(const std::vector<int>& values, int value);
  static bool checkStringInArray(const std::vector<std::string>& values, const std::string& value);
  // Plays the file once when enable_sound is set; the sound setting is not consulted.
  static void playSoundOne(const std::string& path);
  static void playSoundClick();
  // The bitmap font for string_language (the argument is not used).
  static std::string setFontForLanguage(const std::string& unused);
  // The point from world space into the node's space, and from the node's space into world space.
  static engine::Vec2 convertPositionForNode(engine::Node* node, engine::Vec2 point);
  static engine::Vec2 convertPositionToWorld(engine::Node* node, engine::Vec2 point);
};
