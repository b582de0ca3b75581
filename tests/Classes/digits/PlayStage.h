/*
 * Builds a complete throwaway set of resources and global settings for each test, so that scenes
 * can be run without the real art. Setup runs from the base stage through settings and scene
 * factories to the art, and loads the one sprite-frame atlas last because it reads files just
 * written. The layouts, skeletons and atlases are generated from the constants and helpers here,
 * so a test can compute where a dot lies with the same function that placed it. Names tie the
 * generated files together: a skeleton, its atlas and the frame in it must agree.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "skeletonnode/SkeletonNode.h"
#include "support/SceneStage.h"
#include "support/TestFiles.h"

// The digit chooser and the three plays on a stage of their own, with small test art: every digit's layout has
// straight strokes going down, `kDots` dots 65 apart, stroke k at x = 100 + 150 (k - 1) in the layout's space;
// every skeleton has the same animations, the runs lasting `kRun` seconds; and a record of the scenes the
// switcher built.
struct PlayStage : SceneStage {
  using Json = nlohmann::json;
  // With `kGap`, this makes a stroke 3 x 65 = 195 long and gives it 5 x 4 = 20 frame nodes.
  static constexpr int kDots = 4;
  static constexpr float kGap = 65;
  static constexpr float kRun = 1.5f;
  static constexpr float kRest = 0.5f;
  static constexpr float kBack = 0.5f;

  // Scene types in the order their factories ran; a type built twice appears twice.
  std::vector<int> built;

  PlayStage() : SceneStage("plays") {}

  void SetUp() override {
    SceneStage::SetUp();
    GameManager::getInstance();
    // Both settings are written before each test so that none depends on what an earlier one
    // stored. "En" must match the folder `writeArt` puts the digit sounds in.
    engine::KeyValueStore::instance().setBool("GMSoundOn", true);
    engine::KeyValueStore::instance().setString("GMLanguage", "En");
    // These are statics that outlive a test, so each setup puts them back to known values.
    Lib::scale_of_sprite = 1;
    Lib::window_object = {750, 1334};
    Lib::margin_top = 0;
    Lib::enable_sound = true;
    for (int type : {SELECT_MODE_SCENE, MENU_CHOOSE_NUMBER_SCENE})
      SceneManager::getInstance()->setFactory(SceneType(type), [this, type] {
        // `type` is captured by value because the factory runs after the loop variable is gone.
        // `this` is captured too, so the factory must not run once this stage has been destroyed.
        built.push_back(type);
        // An empty scene is enough: the tests check through `built` that the switch happened.
        return engine::Scene::create();
      });
    // Must come before the sprite frames are added, since this writes the plist and picture they
    // are read from.
    writeArt();
    engine::SpriteFrameCache::instance().addSpriteFrames("plistFile/uigame.plist", "plistFile/uigame.png");
  }

  // Presses a stroke's start and drags along its dots up to dot `last`, without lifting; `dot(i)` is where dot i
  // of the stroke is.
  template <class Dot>
  void trace(Dot dot, int last) {
    // `dot` is called again right before each drag, so it may return a position that changes as
    // the scene runs. Visiting the dots one by one keeps the finger on the stroke; `last` = 0 only
    // presses.
    down(dot(0));
    frame();
    for (int i = 1; i <= last; ++i) dragTo(dot(i), 8);
  }

  // --- Running a scene ---

  static void choose(int digit, const std::string& first, const std::string& second) {
    // The choice is global and the setup above does not reset it, so a test that depends on it has
    // to make its own.
    Lib::index_number_spine = digit;
    Lib::effect_number_first = first;
    Lib::effect_number_second = second;
  }

  // A null node and a track with nothing on it both give "", so a test can compare names without
  // checking for null first.
  static std::string playing(engine::SkeletonNode* node, int track) {
    auto entry = node ? node->current(track) : nullptr;
    return entry ? entry->animationName() : "";
  }

  // --- The test art ---

  // The layout's root is 500 x 600; stroke k's dot i in the root's space.
  static engine::Vec2 dotInLayout(int stroke, int i) { return {100 + 150 * float(stroke), 500 - kGap * float(i)}; }

  // Paths must be relative to `res`: joining an absolute path with `/` drops the left side, and
  // the file would land outside the stage's folder.
  void writeText(const std::string& path, const std::string& text) { testfiles::writeText(res / path, text); }
  void writePicture(const std::string& path, int w, int h) { testfiles::writePicture(res / path, w, h); }
  void writeSound(const std::string& path) { testfiles::writeSound(res / path); }
  void writeAtlas(const std::string& path, const std::string& frame, const std::string& texture, int w, int h) {
    // The single frame starts at 0, 0 and covers the whole w x h texture.
    writeText(path,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>" +
                  frame +
                  "</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                  "<key>w</key><integer>" +
                  std::to_string(w) + "</integer><key>h</key><integer>" + std::to_string(h) +
                  "</integer></dict></dict><key>texture</key><string>" + texture + "</string></dict></plist>");
    // The plist names the texture without a folder, so the picture goes beside it:
    // "plistFile/uigame.plist" gives "plistFile/uigame.png". With no folder the slash is left out,
    // as "/" + texture would be an absolute path.
    auto folder = std::filesystem::path(path).parent_path().string();
    writePicture((folder.empty() ? "" : folder + "/") + texture, w, h);
  }

  static Json layoutJson(int strokes) {
    // The counts travel in tags: NUMBER holds the number of strokes and each STEP_ node its number
    // of dots. All nodes are direct children of the root, so every position is in the root's
    // space.
    Json children = Json::array({{{"type", "Node"}, {"name", "NUMBER"}, {"tag", strokes}}});
    for (int k = 0; k < strokes; ++k) {
      // Node names count strokes from 1, while `k` and `dotInLayout` count from 0: DOT_2_1 is
      // `dotInLayout(1, 1)`, at 250, 435.
      const std::string K = std::to_string(k + 1);
      children.push_back({{"type", "Node"}, {"name", "STEP_" + K}, {"tag", kDots}});
      for (int i = 0; i < kDots; ++i) {
        engine::Vec2 p = dotInLayout(k, i);
        children.push_back({{"type", "Sprite"},
                            {"name", "DOT_" + K + "_" + std::to_string(i)},
                            {"image", "images/dot_page.png"},
                            {"size", {40, 40}},
                            {"position", {p.x, p.y}}});
      }
      // Frame j at (j + 1) / (5 dots) of the stroke's length.
      const float length = kGap * float(kDots - 1);
      // Frames are 195 / 20 = 9.75 apart. In the first stroke frame 0 is at y = 490.25 and frame
      // 19 at 305, exactly on the last dot; the frames between need not fall on dots.
      for (int j = 0; j < 5 * kDots; ++j) {
        engine::Vec2 p = dotInLayout(k, 0) - engine::Vec2{0, length * float(j + 1) / float(5 * kDots)};
        children.push_back(
            {{"type", "Node"}, {"name", "frame_" + K + "_" + std::to_string(j)}, {"position", {p.x, p.y}}});
      }
    }
    return {{"type", "Node"}, {"size", {500, 600}}, {"children", children}};
  }

  // It has a length but no timelines, so it occupies a track for that time and moves nothing.
  static Json still(float seconds) { return {{"duration", seconds}}; }
  // Every animation any skeleton of the plays is asked for, on a 20 x 20 block, with the bones of the objects,
  // the flowers and the followers.
  static Json skeletonJson() {
    // The root goes first so that every bone's parent is listed before it.
    Json bones = Json::array({{{"name", "root"}}});
    for (const char* name : {"follow_bone", "smoke_bone", "monkey_bone"})
      bones.push_back({{"name", name}, {"parent", "root"}});
    // The spacing gives each bone a position of its own, so a test can tell which one an object
    // follows.
    for (int i = 0; i < 40; ++i)
      bones.push_back({{"name", "bone" + std::to_string(i)}, {"parent", "root"}, {"x", 40 * i}});
    for (int i = 1; i <= 27; ++i)
      bones.push_back({{"name", "Fl" + std::to_string(i)}, {"parent", "root"}, {"x", 10 * i}, {"y", 100}});
    Json animations = Json::object();
    for (int k = 0; k <= 5; ++k) animations["idle" + std::to_string(k)] = still(kRest);
    // Three is the most strokes `writeArt` gives a digit.
    for (int k = 1; k <= 3; ++k) {
      animations["run" + std::to_string(k)] = still(kRun);
      animations["back" + std::to_string(k)] = still(kBack);
      animations["guide_" + std::to_string(k)] = still(1);
    }
    for (int k = 1; k <= 5; ++k) animations["open_idle" + std::to_string(k)] = still(1);
    for (const char* name :
         {"finish", "finish1", "finish2", "done", "appear", "idle", "open", "flower1", "flower2", "bubble_finish"})
      animations[name] = still(1);
    // The egg skins are empty; by Spine's rule an attachment missing from the chosen skin is taken
    // from the default one, so the block still shows.
    Json skins = {{"default", {{"body", {{"block", {{"image", "block"}, {"width", 20}, {"height", 20}}}}}}}};
    for (int i = 1; i <= 8; ++i) skins["egg" + std::to_string(i)] = Json::object();
    // The slot and attachment names here must match those in the default skin, and the image name
    // must match the frame `writeSkeleton` puts in the atlas.
    return {{"bones", bones},
            {"slots", Json::array({{{"name", "body"}, {"bone", "root"}, {"attachment", "block"}}})},
            {"skins", skins},
            {"animations", animations}};
  }

  void writeSkeleton(const std::string& json, const std::string& atlas) {
    // Built once and shared by all stages, since it depends on no state and is written dozens of
    // times per setup.
    static const std::string content = skeletonJson().dump();
    writeText(json, content);
    // Skeletons in one folder often share an atlas, which is then simply rewritten with the same
    // content.
    writeAtlas(atlas, "block", "block.png", 8, 8);
  }

  void writeArt() {
    const std::string spine = "images/spine/number_spine/";
    for (int n = 0; n <= 9; ++n) {
      // One stroke for 0, 6 and 8, three for 4 and 5, two for 1, 2, 3, 7 and 9. The third stroke
      // lies at x = 400, still inside the 500-wide root.
      const int strokes = n == 0 || n == 6 || n == 8 ? 1 : n == 4 || n == 5 ? 3 : 2;
      writeText("images/csb_number/" + std::to_string(n) + "_draw.csb", layoutJson(strokes).dump());
    }
    for (const auto& theme : themeNames) {
      for (int n = 0; n <= 9; ++n) {
        writeSkeleton(spine + theme + "/" + std::to_string(n) + ".json", spine + theme + "/" + theme + ".atlas");
        writeSkeleton(spine + theme + "/" + std::to_string(n) + "_finish.json", spine + theme + "/" + theme + ".atlas");
      }
      writeSkeleton(spine + theme + "/0_" + theme + ".json", spine + theme + "/" + theme + ".atlas");
      writeSound("sounds/number_spine/" + theme + "_move.mp3");
    }
    for (const char* folder : {"baseline", "draw", "guide"})
      for (int n = 0; n <= 9; ++n)
        writeSkeleton(spine + folder + "/" + std::to_string(n) + ".json", spine + folder + "/" + folder + ".atlas");
    for (const char* name : {"egg", "monkey", "princess", "firework", "bubble_finish", "flower_white", "flower_blue",
                             "flower_orange", "flower_purple", "flower_red"})
      writeSkeleton(spine + name + ".json", spine + name + ".atlas");

    for (const char* path : {"images/cham.png", "images/anchor.png", "images/guide.png", "images/board.png",
                             "images/bg_draw_number.jpg", "images/bg_choose_number.jpg"})
      writePicture(path, 20, 20);
    // The same 40 x 40 that `layoutJson` gives the dot sprites using this picture.
    writePicture("images/dot_page.png", 40, 40);
    writePicture("images/dot_w.png", 120, 120);
    for (int play = 1; play <= 3; ++play) {
      const std::string folder = "images/number_spine/button_" + std::to_string(play) + "/";
      for (const char* name : {"button_normal.png", "button_change.png"}) writePicture(folder + name, 90, 90);
      writePicture(folder + (play == 1 ? "circle.png" : play == 2 ? "triangle.png" : "square.png"), 40, 40);
      writePicture("images/number_spine/" + std::to_string(play) + "_small.png", 30, 30);
      writePicture("images/number_spine/" + std::to_string(play) + "_roman.png", 30, 30);
    }
    for (const char* path : {"images/number_spine/button_star/button_star.png",
                             "images/number_spine/button_disable.png", "images/number_spine/back_bt.png"})
      writePicture(path, 120, 120);
    writePicture("images/number_spine/button_star/star.png", 60, 60);
    for (int n = 0; n <= 9; ++n) {
      writePicture("images/number_spine/" + std::to_string(n) + ".png", 150, 150);
      writePicture("images/number_spine/original/" + std::to_string(n) + ".png", 300, 300);
      writePicture(spine + "grass/" + std::to_string(n) + ".png", 30, 30);
      writeSound("number/En/" + std::to_string(n) + ".mp3");
    }
    for (const auto& theme : themeNames) writePicture("images/number_spine/bg/" + theme + ".jpg", 40, 80);
    writePicture(spine + "banana/banana_full.png", 20, 20);
    writePicture(spine + "banana/banana_eat.png", 20, 20);
    writeAtlas("plistFile/uigame.plist", "home2.png", "uigame.png", 100, 100);
    // Emission stops after 0.5 seconds and a particle lives for 1, so an effect is over in about
    // 1.5 seconds.
    const std::string particle =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
        "<integer>10</integer><key>life</key><real>1</real><key>duration</key><real>0.5</real></dict></plist>";
    for (const char* name : {"particle_done_one", "particle_sparkle", "particle_end_hard", "rocket_smoke"}) {
      writeText(std::string("particles/") + name + ".plist", particle);
      writePicture(std::string("particles/") + name + ".png", 8, 8);
    }
    for (const char* s : {"button_sound", "click_dot", "done_step", "done_game", "start_game", "yeah", "draw_3",
                          "egg_open", "rainbow_action", "rainbow_done", "train_done", "grass_action", "light_action",
                          "light_done", "bubble_done", "flower_action", "rocket_done", "banana_eat", "firework_action"})
      writeSound(std::string("sounds/number_spine/") + s + ".mp3");
  }
};
