/*
 * Loads bitmap fonts from JSON and lays text out as one sprite per visible character, cut from the
 * font's texture. BitmapFont::load() shares fonts by file name through a cache. A label decodes
 * its UTF-8 text to code points, and layout() places them in passes: pen positions and line
 * breaks, then the visible width of each line, then the sprites. Setting the text or the alignment
 * runs the whole layout again and replaces the sprites.
 */
#include "render/Label.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "render/TextureCache.h"

namespace engine {

namespace {

std::map<std::string, Ptr<BitmapFont>>& fonts() {
  static std::map<std::string, Ptr<BitmapFont>> cache;
  return cache;
}

// Code points of UTF-8 text; a broken sequence gives U+FFFD for its first byte.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto b = uint8_t(s[i]);
    // The top bits of the first byte tell how many bytes follow; -1 marks one that cannot start a
    // character. For C3 A9, extra is 1, c starts as 3 and becomes 3 * 64 + 0x29 = U+00E9.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1f : extra == 2 ? b & 0x0f : b & 0x07;
    bool ok = extra >= 0 && i + size_t(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto n = uint8_t(s[i + size_t(k)]);
      ok = (n >> 6) == 2;
      c = (c << 6) | (n & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      // Only one byte is skipped, so a valid character right after a broken start is still read:
      // C3 41 gives U+FFFD and then A.
      ++i;
      continue;
    }
    out.push_back(c);
    i += size_t(extra) + 1;
  }
  return out;
}

}  // namespace

Ptr<BitmapFont> BitmapFont::load(const std::string& file) {
  if (auto it = fonts().find(file); it != fonts().end()) return it->second;
  auto text = Files::instance().readText(file);
  if (!text) return nullptr;
  // Parsing without exceptions yields a discarded value for bad JSON, which is not an object and
  // so fails the check below, as does a missing key, which indexing creates as null.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json["glyphs"].is_object() || !json["texture"].is_string()) {
    log::missing(file, "not a readable font");
    return nullptr;
  }
  // The texture is named relative to the font file. With no slash, npos + 1 wraps to 0 and the
  // folder is empty.
  std::string folder = file.substr(0, file.find_last_of('/') + 1);
  auto font = make<BitmapFont>();
  font->texture_ = TextureCache::instance().add(folder + json["texture"].get<std::string>());
  if (!font->texture_) return nullptr;
  font->lineHeight_ = json.value("lineHeight", 0.f);
  auto number = [](const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : 0.f;
  };
  for (auto& [key, g] : json["glyphs"].items()) {
    // Glyph keys are decimal code points, "65" for A; kerning keys are two of them with a space
    // between.
    char32_t code = char32_t(std::strtoul(key.c_str(), nullptr, 10));
    if (!g.is_object()) continue;
    Glyph glyph{{{number(g, "x"), number(g, "y")}, {number(g, "w"), number(g, "h")}},
                {number(g, "xoffset"), number(g, "yoffset")},
                number(g, "advance")};
    font->glyphs_[code] = glyph;
  }
  if (json.contains("kerning") && json["kerning"].is_object())
    for (auto& [key, amount] : json["kerning"].items()) {
      unsigned long a = 0, b = 0;
      if (std::sscanf(key.c_str(), "%lu %lu", &a, &b) == 2 && amount.is_number())
        font->kerning_[{char32_t(a), char32_t(b)}] = amount.get<float>();
    }
  // Stored only once complete, so a font that failed to load is tried again at the next call.
  fonts()[file] = font;
  return font;
}

void BitmapFont::clearCache() { fonts().clear(); }

const BitmapFont::Glyph* BitmapFont::glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t a, char32_t b) const {
  auto it = kerning_.find({a, b});
  return it == kerning_.end() ? 0.f : it->second;
}

Ptr<Label> Label::createWithBitmapFont(const std::string& fontFile, const std::string& text, Align align,
                                       float maxLineWidth, Vec2 imageOffset) {
  auto label = make<Label>();
  label->font_ = BitmapFont::load(fontFile);
  label->align_ = align;
  label->maxLineWidth_ = maxLineWidth;
  label->imageOffset_ = imageOffset;
  label->setSource(fontFile);
  // Comes last because it runs layout(), which reads the font, alignment, width and offset set
  // above.
  label->setString(text);
  return label;
}

Label::Label() { setAnchor({0.5f, 0.5f}); }

void Label::setString(const std::string& text) {
  text_ = text;
  layout();
}

void Label::setAlignment(Align a) {
  align_ = a;
  layout();
}

// The index counts code points, not bytes. Spaces, line breaks and characters without a drawable
// glyph keep their place but give nullptr.
Sprite* Label::letter(int index) const {
  return index >= 0 && index < int(letters_.size()) ? letters_[size_t(index)].get() : nullptr;
}

void Label::layout() {
  for (auto& l : letters_)
    if (l) removeChild(l);
  letters_.clear();
  std::u32string chars = decode(text_);
  letters_.resize(chars.size());
  if (!font_) {
    setContentSize({});
    lines_ = 0;
    textWidth_ = 0;
    return;
  }
  // The step from character i to the next, kerning included. A character the font lacks adds no
  // advance of its own.
  auto advance = [&](size_t i) {
    const BitmapFont::Glyph* g = font_->glyph(chars[i]);
    float a = g ? g->advance : 0;
    if (i + 1 < chars.size()) a += font_->kerning(chars[i], chars[i + 1]);
    return a;
  };
  // Pen positions per character and the line each falls on.
  std::vector<float> penX(chars.size(), 0);
  std::vector<int> lineOf(chars.size(), 0);
  // There is at least one line, so empty text with a font is still one line high and the maximum
  // below has an element to find.
  std::vector<float> lineWidth{0};
  size_t i = 0;
  while (i < chars.size()) {
    if (chars[i] == U'\n') {
      lineOf[i] = int(lineWidth.size()) - 1;
      lineWidth.push_back(0);
      ++i;
      continue;
    }
    // One word and the spaces after it.
    size_t end = i;
    float width = 0;
    while (end < chars.size() && chars[end] != U' ' && chars[end] != U'\n') width += advance(end++);
    float& line = lineWidth.back();
    // With a limit of 100, a word of 50 after 60 of text moves to a new line. The line > 0 test
    // keeps a first word from leaving an empty line above it.
    if (maxLineWidth_ > 0 && line > 0 && line + width > maxLineWidth_) lineWidth.push_back(0);
    for (; i < end; ++i) {
      // At a limit of 100, ten letters of 30 break as 3, 3, 3 and 1. Requiring something on the
      // line first puts at least one letter on each, however narrow the limit.
      if (maxLineWidth_ > 0 && lineWidth.back() > 0 && lineWidth.back() + advance(i) > maxLineWidth_ &&
          width > maxLineWidth_)
        lineWidth.push_back(0);  // a word longer than a line breaks where it must
      lineOf[i] = int(lineWidth.size()) - 1;
      penX[i] = lineWidth.back();
      lineWidth.back() += advance(i);
    }
    // Spaces stay on the line of the word before them, even past the limit, so a wrapped line does
    // not begin with them.
    while (i < chars.size() && chars[i] == U' ') {
      lineOf[i] = int(lineWidth.size()) - 1;
      penX[i] = lineWidth.back();
      lineWidth.back() += advance(i++);
    }
  }
  // Trailing spaces do not count for alignment.
  std::vector<float> shown(lineWidth.size(), 0);
  for (size_t k = 0; k < chars.size(); ++k)
    if (chars[k] != U' ' && chars[k] != U'\n' && font_->glyph(chars[k]))
      shown[size_t(lineOf[k])] = std::max(shown[size_t(lineOf[k])], penX[k] + advance(k));
  lines_ = int(lineWidth.size());
  textWidth_ = *std::max_element(shown.begin(), shown.end());
  // With a limit set, lines align within that full width even when all are shorter; otherwise the
  // widest line sets the width.
  float width = maxLineWidth_ > 0 ? maxLineWidth_ : textWidth_;
  float height = float(lines_) * font_->lineHeight();
  setContentSize({width, height});
  for (size_t k = 0; k < chars.size(); ++k) {
    const BitmapFont::Glyph* g = font_->glyph(chars[k]);
    if (!g || chars[k] == U' ' || chars[k] == U'\n' || g->rect.size.width <= 0 || g->rect.size.height <= 0) continue;
    float slack = width - shown[size_t(lineOf[k])];
    // In a width of 100, a line showing 70 starts at 15 when centred and at 30 when aligned right.
    float x0 = align_ == Align::Center ? slack / 2 : align_ == Align::Right ? slack : 0;
    auto sprite = Sprite::createWithTexture(font_->texture(), g->rect);
    sprite->setAnchor({0.5f, 0.5f});
    // y grows upwards while lines and glyph offsets run down. With two lines of 20, the second has
    // its top at 20; a glyph 10 high with offset 3 is centred at 12.
    float top = height - float(lineOf[k]) * font_->lineHeight();
    sprite->setPosition(x0 + penX[k] + g->offset.x + g->rect.size.width / 2 + imageOffset_.x,
                        top - g->offset.y - g->rect.size.height / 2 + imageOffset_.y);
    addChild(sprite);
    letters_[k] = sprite;
  }
}

std::string Label::describe() const {
  // Gives a key and value without braces. The replace handler matters because text_ may hold
  // broken UTF-8, on which dump() would otherwise throw.
  return "\"text\": " + nlohmann::json(text_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
