/*
 * Shows text through a child label that is scaled to the chosen font size and centred. The setters
 * store their value as well as passing it to the label, because rebuild() throws the label away
 * and makes a new one from the stored fields. Changes that affect the measure end in
 * adaptToPicture(), which takes the size from pictureSize() and then calls onSizeChanged() to
 * scale and centre the label.
 */
#include "ui/Text.h"

#include "ui/WidgetImage.h"

namespace engine {

Ptr<Text> Text::create() { return make<Text>(); }

Ptr<Text> Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
  auto t = create();
  t->fontFile_ = fontFile;
  t->fontSize_ = fontSize;
  t->text_ = text;
  t->rebuild();
  return t;
}

Text::Text() {
  rebuild();
  ignoreContentAdaptWithSize(true);
}

void Text::rebuild() {
  if (label_) label_->removeFromParent();
  label_ = fontFile_.empty() ? make<Label>() : Label::createWithBitmapFont(fontFile_, text_, align_);
  label_->setString(text_);
  label_->setAlignment(align_);
  label_->setColor(textColor_);
  label_->setAnchor({0.5f, 0.5f});
  Node::addChild(label_, kRendererZ);
  adaptToPicture();
}

void Text::setString(const std::string& text) {
  text_ = text;
  label_->setString(text);
  adaptToPicture();
}

void Text::setFontName(const std::string& fontFile) {
  fontFile_ = fontFile;
  rebuild();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  adaptToPicture();
}

void Text::setTextColor(Color3B color) {
  textColor_ = color;
  label_->setColor(color);
}

void Text::setAlignment(Label::Align align) {
  align_ = align;
  label_->setAlignment(align);
  adaptToPicture();
}

// A font size of 30 on a line height of 40 gives 0.75, so a 200 by 40 label measures 150 by 30.
float Text::labelScale() const {
  BitmapFont* font = label_->font();
  if (fontSize_ <= 0 || !font || font->lineHeight() <= 0) return 1;
  return fontSize_ / font->lineHeight();
}

Size Text::pictureSize() const {
  Size s = label_->contentSize();
  float k = labelScale();
  return {s.width * k, s.height * k};
}

void Text::onSizeChanged() {
  Size s = contentSize();
  label_->setScale(labelScale());
  label_->setPosition(s.width / 2, s.height / 2);
}

}  // namespace engine
