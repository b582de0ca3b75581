/*
 * Generates a small resources folder for the home tests: plain pictures, a frame atlas with its
 * plist, a bitmap font and a particle file. The two tables map names to sizes, and write() turns
 * them into files; tests can afterwards replace single pictures through writePicture(). The sizes
 * matter, since expected positions in the tests are worked out from them. The tables also tell the
 * playthrough test which missing files count as faults on this art.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/Files.h"
#include "render/Image.h"
#include "support/TestFiles.h"

// Plain pictures of known sizes under the names the title screen, the menu and their panels ask for, so that
// tests can tap them and check where they land. One colour each; frames share one atlas, "plistFile/uigame.plist".
namespace testart {

// A size in pixels; an aggregate, so callers can write {100, 100} in its place.
struct Box {
  int w, h;
};

// Pictures that are files of their own. The map is built on the first call and shared by later
// ones, hence the const reference.
inline const std::map<std::string, Box>& files() {
  static const std::map<std::string, Box> list{
      {"background/backgroundHome.jpg", {100, 200}}, {"background/backgroudLevel.jpg", {100, 100}},
      {"background/popup_bg.png", {640, 1000}},      {"background/MG_frame1.png", {250, 111}},
      {"background/MG_frame2.png", {250, 111}},      {"play_button.png", {200, 200}},
      {"particles/particle_camera.png", {8, 8}},
  };
  return list;
}

// Pictures that live in the atlas. Unlike files(), this builds a new map on each call, so a caller
// that needs an iterator or reference for longer has to keep the map.
inline std::map<std::string, Box> frames() {
  std::map<std::string, Box> list{
      {"bt_setting.png", {100, 100}},
      {"setting_bg.png", {100, 400}},
      {"bt_share.png", {100, 100}},
      {"bt_info.png", {100, 100}},
      {"bt_volume.png", {100, 100}},
      {"bt_mute.png", {100, 100}},
      {"bt_language.png", {100, 100}},
      {"close_bt.png", {100, 100}},
      {"info_title.png", {300, 60}},
      {"choose_flat_bg.png", {246, 148}},
      {"home3.png", {100, 100}},
      {"doubleClick.png", {300, 100}},
      {"bang_chinh.png", {700, 700}},
      {"close_popup_moregame.png", {80, 80}},
      {"label_popup_morgame.png", {400, 60}},
      {"multiplicat.png", {40, 40}},
      {"equal.png", {40, 40}},
      {"button_selected_number.png", {120, 100}},
      {"checkbox0.png", {50, 50}},
      {"checkbox1.png", {50, 50}},
  };
  // The title pictures go by language code, while the flags below go by country: Portuguese is
  // "Pt" here and "br" there. A new language needs an entry in both loops.
  for (const char* code : {"En", "Cn", "Fr", "It", "De", "Es", "Nl", "Ru", "Kr", "Jp", "Pt", "Tr", "Th", "Id", "Vn"})
    list[std::string("language") + code + ".png"] = {300, 60};
  // The height of 120 enters the length of the language list, 15 x (120 + 20) + 10 = 2110, which a
  // panel test checks.
  for (const char* flag : {"en", "fr", "de", "it", "br", "es", "nl", "ru", "tr", "jp", "kr", "cn", "vn", "id", "th"})
    list[std::string(flag) + "2.png"] = {200, 120};
  for (int i = 0; i < 8; ++i) list["menuBg" + std::to_string(i) + ".png"] = {300, 300};
  // Two digits of width 40 fill 80 of the 120-point answer button; the centring test relies on
  // both numbers.
  for (int i = 0; i < 10; ++i) list["parentGate" + std::to_string(i) + ".png"] = {40, 60};
  return list;
}

using testfiles::writeSound;
using testfiles::writeText;

inline void writePicture(const std::filesystem::path& file, Box box) { testfiles::writePicture(file, box.w, box.h); }

// A bitmap font whose printable ASCII letters are 10 x 20 pixels and advance 10.
inline void writeFont(const std::filesystem::path& folder) {
  std::string glyphs;
  // Covers '!' (33) to '~' (126). All letters share the same rectangle of the texture, as only
  // their measures matter: "Company" advances 7 x 10 = 70.
  for (int c = 33; c < 127; ++c)
    glyphs +=
        (glyphs.empty() ? "" : ",") + ("\"" + std::to_string(c) + "\": {\"x\": 0, \"y\": 0, \"w\": 10, \"h\": 20, " +
                                       "\"xoffset\": 0, \"yoffset\": 0, \"advance\": 10}");
  // The space has no picture but still advances 10. It is appended after the loop and brings its
  // own comma, which is right because the list is no longer empty.
  glyphs += ", \"32\": {\"x\": 0, \"y\": 0, \"w\": 0, \"h\": 0, \"xoffset\": 0, \"yoffset\": 0, \"advance\": 10}";
  writeText(folder / "fonts/font_latin.fnt",
            "{\"texture\": \"font_latin.png\", \"lineHeight\": 20, \"base\": 16, \"glyphs\": {" + glyphs + "}}");
  writePicture(folder / "fonts/font_latin.png", {16, 32});
}

// Everything above into a resources folder.
inline void write(const std::filesystem::path& folder) {
  for (const auto& [name, box] : files()) writePicture(folder / name, box);
  std::string entries;
  // Every frame starts at (0, 0), so the frames overlap in the atlas. That is enough for tests
  // that look at names, sizes and positions.
  for (const auto& [name, box] : frames())
    entries += "<key>" + name + "</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>" +
               "<key>w</key><integer>" + std::to_string(box.w) + "</integer><key>h</key><integer>" +
               std::to_string(box.h) + "</integer></dict>";
  writeText(folder / "plistFile/uigame.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + entries +
                "</dict></dict></plist>");
  // The atlas is as large as the largest frame, 700 x 700; a bigger frame would reach beyond its
  // edge.
  writePicture(folder / "plistFile/uigame.png", {700, 700});
  // A minimal particle description: at most 10 particles with a life of 1.
  writeText(folder / "particles/particle_camera.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
            "<integer>10</integer><key>life</key><real>1</real></dict></plist>");
  writeFont(folder);
}

}  // namespace testart
