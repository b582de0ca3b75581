#pragma once

#include <string>

#include "render/Label.h"
#include "ui/Widget.h"

namespace engine {

// A line (or lines) of text in a bitmap font as a widget. Its size is the text's; a font size scales the font
// from its own line height.
class Text : public Widget {
 public:
  static Ptr<Text> create();
  static Ptr<Text> create(const std::string& text, const std::string& fontFile = "", float fontSize = 0);
  Text();

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  // A font file as the render module reads them; a missing one is logged and shows no letters.
  void setFontName(const std::string& fontFile);
  // The line height in points; 0 keeps the font's own.
  void setFontSize(float size);
  float fontSize() const { return fontSize_; }
  void setTextColor(Color3B color);
  void setAlignment(Label::Align align);
  Label* renderer() const { return label_.get(); }

 protected:
  Size pictureSize() const override;
  void onSizeChanged() override;

 private:
  void rebuild();
  float labelScale() const;

  Ptr<Label> label_;
  std::string text_, fontFile_;
  float fontSize_ = 0;
  Color3B textColor_ = Color3B::white();
  Label::Align align_ = Label::Align::Left;
};

}  // namespace engine
