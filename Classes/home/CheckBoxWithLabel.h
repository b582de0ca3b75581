#pragma once

#include <string>

#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

// A check box followed by a picture of its caption. Every change made by a tap goes out as CLICK_EVENT, whose
// value (and the int that userData points to, valid during the dispatch) is 1 when selected and 0 when not.
class CheckBoxWithLabel : public engine::Layout {
 public:
  static constexpr const char* CLICK_EVENT = "checkbox_click";

  // Only the caption is used, as a sprite-frame name; the box always starts selected.
  static engine::Ptr<CheckBoxWithLabel> create(const std::string& text1, const std::string& text2,
                                               const std::string& caption, bool selected);

  bool initWithOption(const std::string& text1, const std::string& text2, const std::string& caption, bool selected);
  void onCheckBoxHandle(engine::CheckBox* sender, engine::CheckBox::EventType type);
  void setLabel(const std::string& caption);
  void setSelected(bool selected);

  engine::CheckBox* checkBox() const { return checkBox_.get(); }
  engine::ImageView* label() const { return label_.get(); }

 private:
  void addCaption(const std::string& caption);

  engine::Ptr<engine::ImageView> label_;
  engine::Ptr<engine::CheckBox> checkBox_;
};
