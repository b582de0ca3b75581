#pragma once

#include <string>
#include <vector>

#include "home/HomePanel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

// The language chooser of the title screen: a scrolling list of fifteen flags with a highlight behind the
// current language. A flag saves its language at once.
class SettingPanel : public HomePanel {
 public:
  // One flag of the list, top to bottom: its picture and the language code it saves.
  struct Flag {
    const char* image;
    const char* code;
  };
  static const std::vector<Flag>& flags();

  static engine::Ptr<SettingPanel> create(engine::Color4B colour, float width, float height);

  bool initWithColor(engine::Color4B colour, float width, float height);
  void addListeners();
  void removeListeners();
  // Saves the language of the flag at this list position and moves the highlight to it.
  void chooseFlag(size_t position);
  void onUsHandle() { chooseFlag(0); }
  void onFrHandle() { chooseFlag(1); }
  void onDeHandle() { chooseFlag(2); }
  void onItHandle() { chooseFlag(3); }
  void onBrHandle() { chooseFlag(4); }
  void onEsHandle() { chooseFlag(5); }
  void onNlHandle() { chooseFlag(6); }
  void onRuHandle() { chooseFlag(7); }
  void onTrHandle() { chooseFlag(8); }
  void onJpHandle() { chooseFlag(9); }
  void onKrHandle() { chooseFlag(10); }
  void onCnHandle() { chooseFlag(11); }
  void onVnHandle() { chooseFlag(12); }
  void onIdHandle() { chooseFlag(13); }
  void onThHandle() { chooseFlag(14); }
  void resetLanguage();
  void moveSelectedImg();
  // The sound check box's event: its value turns the sound on (1) or off (0).
  void onSoundCheckboxHandle(engine::CustomEvent& event);

  engine::Button* flag(size_t position) const { return flagButtons[position].get(); }
  engine::Button* current() const { return currentFlag; }
  engine::ImageView* titleImage() const { return title.get(); }
  engine::ImageView* highlight() const { return selectedMark.get(); }
  engine::ScrollView* list() const { return scrollView.get(); }

 private:
  void showTitle();
  void markCurrentFlag();

  int titleY = 0;
  engine::Ptr<engine::ImageView> title;
  std::vector<engine::Ptr<engine::Button>> flagButtons;
  engine::Ptr<engine::ImageView> selectedMark;
  engine::Ptr<engine::ScrollView> scrollView;
  engine::Button* currentFlag = nullptr;
  engine::Ptr<engine::CustomListener> soundCheckboxListener;
};
