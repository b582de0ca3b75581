#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "pictures/NumberTracing.h"
#include "pictures/PictureTable.h"
#include "render/Sprite.h"
#include "skeletonnode/SkeletonNode.h"
#include "support/SceneStage.h"
#include "support/TestFiles.h"

// The picture menu and the picture game's last phase on a stage of their own: plain pictures of known sizes
// under the names they ask for, a skeleton with every animation the pictures name (clicks of known lengths on a
// 200 x 200 block) and silent sounds; records of the interstitial event and of the scenes the switcher builds.
// Every touch is followed by a frame.
namespace picturestage {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testfiles::writePicture;
using testfiles::writeSound;
using testfiles::writeText;

// Lengths of the animations: "click1" (BEARCANDY's first click, APPLE's first step, BOAT's first click) is
// shorter than the other clicks, so that chained waits show which lengths they add.
constexpr float kClick = 1.0f, kFirstClick = 0.6f, kIdle = 2.0f;
constexpr float kBlock = 200;

// Builds one skeleton that suits every picture: a root bone, a slot and a block of kBlock by
// kBlock. The animations carry a duration and nothing else, so they move nothing and matter only
// by name and length.
inline Json skeletonJson() {
  Json animations = Json::object();
  auto add = [&](const std::string& name, float seconds) { animations[name] = {{"duration", seconds}}; };
  for (const char* idle : {"idle", "walk", "dancing", "smile", "yacht", "goblin", "touch"}) add(idle, kIdle);
  add("click", kClick);
  // Gives click0 to click6, with click1 alone at 0.6: a wait for click1 and then click2 lasts 1.6,
  // while two full clicks would last 2.
  for (int n = 0; n <= 6; ++n) add("click" + std::to_string(n), n == 1 ? kFirstClick : kClick);
  for (int n = 1; n <= 5; ++n) add("idle" + std::to_string(n), kIdle);
  // The codes of all the colour cycles in one list. Each gets all four names, so "b1" has
  // click1_b1 too, whether or not a picture asks for it.
  for (const char* c : {"c", "b", "g", "o", "p", "r", "v", "y", "d", "b1", "b2"}) {
    add(std::string("idle_") + c, kIdle);
    add(std::string("click_") + c, kClick);
    add(std::string("click1_") + c, kFirstClick);
    add(std::string("click2_") + c, kClick);
  }
  return {
      {"bones", Json::array({{{"name", "root"}}})},
      {"slots", Json::array({{{"name", "body"}, {"bone", "root"}, {"attachment", "block"}}})},
      {"skins", {{"default", {{"body", {{"block", {{"image", "block"}, {"width", kBlock}, {"height", kBlock}}}}}}}}},
      {"animations", animations}};
}

// Writes the three files of a skeleton. The atlas frame must be called "block", since that is the
// image the skin names. It is only 8 x 8, while the skeleton gives the block its full size.
inline void writeSkeleton(const fs::path& res, const std::string& name) {
  writeText(res / ("images/spine/" + name + ".json"), skeletonJson().dump());
  writeText(res / ("images/spine/" + name + ".atlas"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>block</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
            "<key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict></dict>"
            "<key>texture</key><string>" +
                name + ".png</string></dict></plist>");
  writePicture(res / ("images/spine/" + name + ".png"), 8, 8);
}

// A short burst of at most four particles that runs for half a second.
inline void writeParticle(const fs::path& res, const std::string& name) {
  writeText(res / ("particles/" + name + ".plist"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
            "<integer>4</integer><key>life</key><real>0.5</real><key>duration</key><real>0.5</real></dict></plist>");
  writePicture(res / ("particles/" + name + ".png"), 4, 4);
}

// Counts what leaves the picture game: built for the scenes made by the switcher and interstitials
// for the advert event. Both are plain counters, which a test with several cases has to clear
// itself.
struct PicturesStage : SceneStage {
  std::map<int, int> built;  // scene type -> how many times the switcher built it
  int interstitials = 0;
  static constexpr float kW = 750, kH = 1334;

  PicturesStage() : SceneStage("pictures-menu") { frameAfterTouch = true; }

  void SetUp() override {
    SceneStage::SetUp();
    writeArt();
    GameManager::getInstance()->setSoundOn(true);
    // The Lib values are shared by the whole process and tests change them, so each is set afresh
    // here.
    Lib::scale_of_sprite = 1;
    Lib::window_object = {kW, kH};
    Lib::enable_sound = true;
    Lib::check_has_sticker = false;
    Lib::index_item = 0;
    Lib::index_page_number_game = 0;
    // The lambda copies type, so every factory counts under its own scene type. The empty scene it
    // returns lets a switch finish without building the real menu or game.
    for (SceneType type : {SELECT_MODE_SCENE, MENU_NUMBER_GAME, NUMBER_TRACING})
      SceneManager::getInstance()->setFactory(type, [this, type] {
        ++built[type];
        return engine::Scene::create();
      });
    listenForInterstitials();
  }

  // A method of its own because nextCase has to register the listener again after it resets the
  // director.
  void listenForInterstitials() {
    engine::Director::instance().events().addCustomListener("admobInterstialEvent",
                                                            [this](engine::CustomEvent&) { ++interstitials; });
  }

  // A fresh director between the cases of a table.
  void nextCase() {
    engine::Director::instance().reset();
    listenForInterstitials();
    sounds.clear();
  }

  void writeArt() {
    const std::map<std::string, std::pair<int, int>> pictures{
        {"images/bg_menu_game.png", {100, 200}},
        {"images/item1_bg_menu.png", {100, 80}},
        {"images/item2_bg_menu.png", {100, 80}},
        {"images/item3_bg_menu.png", {100, 80}},
        {"images/item4_bg_menu.png", {100, 80}},
        {"images/home_bt.png", {80, 80}},
        {"images/prev_stage_number_bt.png", {60, 90}},
        {"images/next_stage_number_bt.png", {60, 90}},
        {"images/note_wood.png", {300, 200}},
        {"images/sticker_bg.png", {40, 40}},
        {"images/dot_page.png", {20, 20}},
        {"images/dot_page_active.png", {20, 20}},
        {"images/white_bg.png", {100, 200}},
        {"images/light_effect.png", {400, 400}},
        {"images/note_achivement.png", {612, 500}},
        {"images/note_achivement_normal.png", {612, 500}},
        {"images/menu_number_game_bt.png", {100, 100}},
        {"images/replay_bt.png", {100, 100}},
        {"images/next_stage_bt.png", {100, 100}},
        {"images/star1.png", {60, 60}},
        {"images/star2.png", {60, 60}},
        {"images/star3.png", {60, 60}},
        {"images/cham.png", {4, 4}},
        {"images/done_next_stage.png", {80, 60}},
    };
    for (const auto& [name, size] : pictures) writePicture(res / name, size.first, size.second);
    // Every name gets its line art and a skeleton, so startPicture can open any picture of the
    // table.
    for (const auto& item : itemNames) {
      writePicture(res / ("images/image_line/" + item + "_LINE.png"), 20, 20);
      writeSkeleton(res, item);
    }
    writeSkeleton(res, "guide_anim");
    for (int id = 1; id <= 159; ++id) {
      writePicture(res / ("images/sticker/big/" + std::to_string(id) + ".png"), 8, 8);
      writePicture(res / ("images/sticker/small/" + std::to_string(id) + ".png"), 4, 4);
    }
    std::vector<std::string> files{"click",        "sticker",       "gift",      "eat_apple",
                                   "done_apple",   "done_squirrel", "boat_down", "particle_congratulation",
                                   "wrong_connect"};
    // tapSound and periodicSound are whole paths and are written as they stand. Music is a bare
    // name, so it joins the list whose entries get the folder and the ending added below.
    for (const auto& row : pictureTable()) {
      for (const std::string& path : {row.tapSound, row.periodicSound})
        if (!path.empty()) writeSound(res / path);
      if (!row.music.empty()) files.push_back(row.music);
    }
    for (const auto& name : files) writeSound(res / ("sounds/" + name + ".mp3"));
    for (const char* name :
         {"particle_default",  "particle_done_one", "particle_congrat", "particle_flower", "particle_heartkiss",
          "particle_mushroom", "particle_snow",     "particle_star",    "particle_galaxy", "particle_butterfly_idle",
          "particle_chestnut", "particle_eatdone",  "particle_candy",   "particle_candy1", "particle_candy2",
          "particle_candy3",   "particle_goblin1",  "particle_goblin2", "particle_swan",   "particle_sunshine",
          "particle_smile"})
      writeParticle(res, name);
    for (int k = 0; k < 6; ++k) writePicture(res / ("particles/particle_galaxy" + std::to_string(k) + ".png"), 4, 4);
  }

  void forgetSounds() { sounds.clear(); }

  // A picture game in its last phase, built without its first two phases: the white background, the hidden guide
  // skeleton, and the picture's skeleton at the centre, then the picture's set-up.
  engine::Ptr<NumberTracing> startPicture(const std::string& name) {
    // The name must be in itemNames: for an unknown one the search returns the end, and the index
    // would be one past the last picture.
    Lib::index_item = int(std::find(itemNames.begin(), itemNames.end(), name) - itemNames.begin());
    auto scene = engine::Scene::create();
    auto game = engine::make<NumberTracing>();
    game->item = name;
    // Stands in for joining the dots and painting, so that the picture counts as being in its last
    // phase.
    game->dashDone = game->paintDone = true;
    game->whiteBackground = engine::Sprite::create("images/white_bg.png");
    // The white picture is 100 x 200, so these factors, 7.5 and 6.67, stretch it over the whole
    // 750 x 1334 stage.
    game->whiteBackground->setScale(kW / 100, kH / 200);
    game->whiteBackground->setPosition(kW / 2, kH / 2);
    game->addChild(game->whiteBackground.get(), NumberTracing::kBackgroundZ);
    game->guideSkeleton = engine::SkeletonNode::create("images/spine/guide_anim.json", "images/spine/guide_anim.atlas");
    game->guideSkeleton->setVisible(false);
    game->guideSkeleton->setPosition(kW / 2, kH / 2);
    game->addChild(game->guideSkeleton.get(), NumberTracing::kGuideZ);
    game->itemSkeleton =
        engine::SkeletonNode::create("images/spine/" + name + ".json", "images/spine/" + name + ".atlas");
    game->itemSkeleton->setPosition(kW / 2, kH / 2);
    game->addChild(game->itemSkeleton.get(), NumberTracing::kPictureZ);
    scene->addChild(game.get());
    engine::Director::instance().runWithScene(scene);
    game->scheduleUpdate();
    frame();
    // Runs once the skeletons are in place and the scene is running, as it sets up the picture's
    // tap rule. For the YACHT this call already ends the stage.
    game->touchForItemAction();
    frame();
    return game;
  }

  // The animation playing now on the picture's track 0.
  static std::string playing(NumberTracing& game) {
    // Gives an empty string when nothing plays on the track, so a test can compare names without a
    // null check.
    auto entry = game.itemSkeleton->current(0);
    return entry ? entry->animationName() : "";
  }
};

}  // namespace picturestage
