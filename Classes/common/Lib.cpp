/*
 * Defines the globals that scenes share and a set of small static helpers around the engine's
 * services. The globals live as long as the program, so a value set by one scene stays until
 * another overwrites it. Some helpers depend on them: the sound calls read enable_sound, and the
 * font choice reads string_language.
 */
#include "common/Lib.h"

#include <algorithm>
#include <cstdlib>

#include "audio/AudioPlayer.h"
#include "core/Files.h"
#include "render/TextureCache.h"
#include "scene/Node.h"
#include "skeletonnode/SkeletonNode.h"

float Lib::scale_of_sprite = 1.0f;
engine::Size Lib::window_object{0, 0};
float Lib::ads_height = 100.0f;
bool Lib::enable_sound = true;
bool Lib::enable_sound_bg = true;
float Lib::margin_top = 0.0f;
std::string Lib::string_language;
int Lib::index_number_spine = 0;
std::string Lib::effect_number_first;
std::string Lib::effect_number_second;
int Lib::index_item = 0;
int Lib::index_page_number_game = 0;
bool Lib::check_has_sticker = false;
int Lib::order_number_sticker = 0;
int Lib::number_of_sticker = 0;
int Lib::count_of_chicken = 2;
float Lib::scale_for_chicken = 1.0f;
int Lib::index_bg_tower = 1;

int Lib::randomValueBetween(int a, int b) {
  int span = b - a + 1;
  // An empty range (b < a) has no value to give; keep to its first end rather than divide by zero.
  if (span <= 0) return a;
  // The remainder runs from 0 to span - 1: for 1 and 6 the span is 6, the remainder 0 to 5 and the
  // result 1 to 6.
  return a + std::rand() % span;
}

bool Lib::existFileData(const std::string& path) { return engine::Files::instance().exists(path); }

void Lib::clearCacheFirst() {
  engine::TextureCache::instance().removeUnused();
  engine::SkeletonNode::releaseUnusedData();
}

bool Lib::checkInArray(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool Lib::checkStringInArray(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

void Lib::playSoundOne(const std::string& path) {
  // Only enable_sound counts here; clearing enable_sound_bg does not silence these effects.
  if (enable_sound) engine::AudioPlayer::instance().play(path, false, 1.0f);
}

void Lib::playSoundClick() { playSoundOne("sounds/click.mp3"); }

std::string Lib::setFontForLanguage(const std::string&) {
  // Languages with a font file of their own. The match is by exact case: "jp" gives
  // "fonts/font_jp.fnt", while "fr", "JP" or an empty language falls back to the "en" font.
  static const std::vector<std::string> own = {"cn", "jp", "kr", "rs", "th", "tr"};
  if (string_language.size() == 2 && checkStringInArray(own, string_language))
    return "fonts/font_" + string_language + ".fnt";
  return "fonts/font_en.fnt";
}

engine::Vec2 Lib::convertPositionForNode(engine::Node* node, engine::Vec2 point) {
  // The node is used unchecked, here and in the reverse conversion, so it must not be null.
  return node->convertToNodeSpace(point);
}

engine::Vec2 Lib::convertPositionToWorld(engine::Node* node, engine::Vec2 point) {
  return node->convertToWorldSpace(point);
}
