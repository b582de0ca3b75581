#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/Sprite.h"

namespace engine {

// A bitmap font: glyph rectangles in one atlas picture. The font file is JSON:
//   {"texture": "font.png",                  the picture, relative to the font file's folder
//    "lineHeight": 48, "base": 38,           in pixels
//    "glyphs": {"65": {"x": 0, "y": 0, "w": 30, "h": 40, "xoffset": 1, "yoffset": 6, "advance": 32}, ...},
//    "kerning": {"65 86": -3, ...}}          optional: extra advance between two code points
// Glyph keys are code points in decimal; x, y are from the picture's top-left corner; xoffset and yoffset place the
// glyph from the pen position and the line's top (y down); advance moves the pen.
class BitmapFont : public Ref {
 public:
  struct Glyph {
    Rect rect;
    Vec2 offset;
    float advance = 0;
  };
  // Loaded once per file; nullptr and one missing line when the file, its JSON or its picture is unusable.
  static Ptr<BitmapFont> load(const std::string& file);
  static void clearCache();

  const Glyph* glyph(char32_t c) const;
  float kerning(char32_t a, char32_t b) const;
  float lineHeight() const { return lineHeight_; }
  Texture* texture() const { return texture_.get(); }

 private:
  Ptr<Texture> texture_;
  std::map<char32_t, Glyph> glyphs_;
  std::map<std::pair<char32_t, char32_t>, float> kerning_;
  float lineHeight_ = 0;
};

// Text in a bitmap font with a sprite per letter, reachable by index, so each letter can be scaled, faded or
// moved on its own. Index i is the i-th character of the text; spaces, line breaks and characters without a glyph
// have no sprite. Lines break at '\n' and, with a maximum line width, between words.
class Label : public Node {
 public:
  enum class Align { Left, Center, Right };
  static Ptr<Label> createWithBitmapFont(const std::string& fontFile, const std::string& text,
                                         Align align = Align::Left, float maxLineWidth = 0, Vec2 imageOffset = {0, 0});
  Label();

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  void setAlignment(Align a);
  Align alignment() const { return align_; }
  float maxLineWidth() const { return maxLineWidth_; }
  BitmapFont* font() const { return font_.get(); }

  // The letter sprite of character i, or nullptr.
  Sprite* letter(int index) const;
  // Characters of the text (the range of letter indices).
  int letterSlots() const { return int(letters_.size()); }
  int lineCount() const { return lines_; }
  // Width of the widest drawn line; with a maximum line width the content size is that maximum, not the text.
  float textWidth() const { return textWidth_; }

  std::string describe() const override;

 private:
  void layout();

  Ptr<BitmapFont> font_;
  std::string text_;
  Align align_ = Align::Left;
  float maxLineWidth_ = 0;
  float textWidth_ = 0;
  Vec2 imageOffset_{0, 0};
  std::vector<Ptr<Sprite>> letters_;
  int lines_ = 0;
};

}  // namespace engine
