#pragma once

#include <functional>
#include <string>

#include "ui/Widget.h"
#include "ui/WidgetImage.h"

namespace engine {

// A box that a tap selects or unselects. It shows its background (the selected background while pressed) and,
// when selected, the cross over it; disabled, the disabled pictures where it has them.
class CheckBox : public Widget {
 public:
  enum class EventType { Selected = 0, Unselected = 1 };
  using Callback = std::function<void(CheckBox*, EventType)>;

  static Ptr<CheckBox> create();
  static Ptr<CheckBox> create(const std::string& background, const std::string& cross,
                              TextureResType type = TextureResType::Local);
  static Ptr<CheckBox> create(const std::string& background, const std::string& backgroundSelected,
                              const std::string& cross, const std::string& backgroundDisabled,
                              const std::string& crossDisabled, TextureResType type = TextureResType::Local);
  CheckBox();

  void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                    const std::string& backgroundDisabled, const std::string& crossDisabled,
                    TextureResType type = TextureResType::Local);

  bool isSelected() const { return selected_; }
  // Sets the state without an event.
  void setSelected(bool on);
  // Told after every change made by a tap.
  void addEventListener(Callback callback) { callback_ = std::move(callback); }

  // The pictures shown now.
  bool isCrossShown() const;
  Node* backgroundRenderer() const;

 protected:
  Size pictureSize() const override { return background_.size(); }
  void onSizeChanged() override;
  void onPressStateChanged() override { showState(); }
  void onClick() override;

 private:
  void showState();

  WidgetImage background_, backgroundSelected_, backgroundDisabled_, cross_, crossDisabled_;
  Callback callback_;
  bool selected_ = false;
};

}  // namespace engine
