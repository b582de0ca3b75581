#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "farm/ChickenScene.h"
#include "farm/FarmStore.h"
#include "support/SceneStage.h"
#include "support/TestFiles.h"

// The farm on a stage of its own, with small files of known sizes under the names it asks for: one sprite sheet
// of every frame, plain pictures, skeletons with every skin and animation the farm names (blocks of known sizes),
// two bitmap fonts, particles and silent sounds; and the log. Every touch is followed by a frame. A restart ends
// the scene, lets time pass and builds the farm again from its files.
namespace farmstage {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testfiles::writePicture;
using testfiles::writeSound;
using testfiles::writeText;

constexpr float kChickenBlock = 200;  // a chicken is a 200 x 200 block standing on its origin
constexpr float kEggW = 100, kEggH = 120;
constexpr float kCoopBlock = 400;

inline Json block(float w, float h, float x, float y) {
  return {{"image", "block"}, {"width", w}, {"height", h}, {"x", x}, {"y", y}};
}

// A skeleton of one block with these skins (the first holds the block) and animations of one second.
inline Json skeletonJson(const std::vector<std::string>& skins, const std::vector<std::string>& animations, Json body) {
  Json skinMap = Json::object();
  for (const auto& skin : skins) skinMap[skin] = Json::object();
  skinMap["default"] = {{"body", {{"block", body}}}};
  Json animationMap = Json::object();
  for (const auto& name : animations) animationMap[name] = {{"duration", 1.0}};
  return {{"bones", Json::array({{{"name", "root"}}})},
          {"slots", Json::array({{{"name", "body"}, {"bone", "root"}, {"attachment", "block"}}})},
          {"skins", skinMap},
          {"animations", animationMap}};
}

inline std::string plistOfFrames(const std::map<std::string, std::pair<int, int>>& frames, const std::string& texture) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (const auto& [name, size] : frames)
    out += fmt::format(
        "<key>{}</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer><key>w</key>"
        "<integer>{}</integer><key>h</key><integer>{}</integer></dict>",
        name, size.first, size.second);
  return out + "</dict><key>texture</key><string>" + texture + "</string></dict></plist>";
}

inline void writeSkeleton(const fs::path& res, const std::string& name, const Json& json) {
  writeText(res / ("spine/" + name + ".json"), json.dump());
  writeText(res / ("spine/" + name + ".atlas"), plistOfFrames({{"block", {8, 8}}}, name + ".png"));
  writePicture(res / ("spine/" + name + ".png"), 8, 8);
}

inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> tables) {
  std::vector<std::string> out;
  for (const auto& table : tables) out.insert(out.end(), table.begin(), table.end());
  return out;
}

// Every file the farm loads.
inline void writeArt(const fs::path& res) {
  std::map<std::string, std::pair<int, int>> frames{{"egg.png", {60, 80}},
                                                    {"machine.png", {380, 300}},
                                                    {"egg_shadow.png", {60, 40}},
                                                    {"bien.png", {120, 80}},
                                                    {"guide_for_cage_hen.png", {160, 90}},
                                                    {"guide_for_cage_rooster.png", {160, 90}},
                                                    {"loading_bg.png", {30, 160}},
                                                    {"loading-1.png", {34, 170}},
                                                    {"loading-2.png", {34, 170}},
                                                    {"time_bg.png", {200, 70}},
                                                    {"bottom.png", {750, 120}},
                                                    {"wooden.png", {150, 110}},
                                                    {"guide.png", {80, 100}},
                                                    {"cham.png", {4, 4}},
                                                    {"home.png", {90, 90}}};
  for (int d = 0; d <= 9; ++d) frames["c" + std::to_string(d) + ".png"] = {40, 50};
  writeText(res / "plistFile/farm.plist", plistOfFrames(frames, "farm.png"));
  writePicture(res / "plistFile/farm.png", 800, 400);
  writePicture(res / "background/BG.png", 75, 133);
  writePicture(res / "images/loading_bar.png", 160, 24);
  writePicture(res / "images/area_egg_machine.png", 300, 200);
  writePicture(res / "images/bug-tranparent.png", 100, 100);

  const Json chicken = block(kChickenBlock, kChickenBlock, 0, kChickenBlock / 2);
  writeSkeleton(res, "GaTrong",
                skeletonJson(roosterSkins,
                             joined({roosterIdleAnimations,
                                     roosterEatingAnimations,
                                     roosterRunAnimations,
                                     roosterHungryAnimations,
                                     roosterHappyAnimations,
                                     {"EGG", "GA GAY LV10"}}),
                             chicken));
  writeSkeleton(res, "GaMai",
                skeletonJson(henSkins,
                             joined({henIdleAnimations,
                                     henEatingAnimations,
                                     henRunAnimations,
                                     henHungryAnimations,
                                     henHappyAnimations,
                                     {"GA DE TRUNG LV10", "IDLE LV"}}),
                             chicken));
  writeSkeleton(res, "egg", skeletonJson({"egg"}, {"egg"}, block(kEggW, kEggH, 155, 50)));
  writeSkeleton(res, "hencoop",
                skeletonJson({"default"}, {"idle", "touch_chicken", "wait", "chicken_inside"},
                             block(kCoopBlock, kCoopBlock, 0, 0)));
  writeSkeleton(res, "egg_machine", skeletonJson({"default"}, {"animation"}, block(80, 100, 0, 0)));
  writeSkeleton(res, "Sau", skeletonJson({"SAU BO"}, {"RUN"}, block(60, 40, 0, 0)));

  Json glyphs = Json::object();
  for (char c : std::string("0123456789:"))
    glyphs[std::to_string(int(c))] = {{"x", 0},       {"y", 0},       {"w", 20},      {"h", 30},
                                      {"xoffset", 0}, {"yoffset", 0}, {"advance", 22}};
  for (const char* font : {"number_font", "font_number_cage_chicken"}) {
    writeText(
        res / (std::string("fonts/") + font + ".fnt"),
        Json{{"texture", std::string(font) + ".png"}, {"lineHeight", 32}, {"base", 28}, {"glyphs", glyphs}}.dump());
    writePicture(res / (std::string("fonts/") + font + ".png"), 32, 32);
  }
  for (const char* particle : {"particle_chicken_create", "particle_chicken_chosen", "particle_chicken_evolution"})
    writeText(res / (std::string("particles/") + particle + ".plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
              "<integer>4</integer><key>life</key><real>0.5</real><key>duration</key><real>0.5</real></dict></plist>");
  writePicture(res / "particles/particle_chicken_create.png", 4, 4);
  writePicture(res / "particles/feather.png", 4, 4);
  for (const char* sound : {"click", "break_egg", "chosen_chicken", "rooster_move", "hen_move", "chick_move",
                            "chick_level_up", "level_up_normal", "rooster_level_up", "hen_level_up", "rooster_sound",
                            "hen_sound", "hen_lay_egg", "egg_in_machine"})
    writeSound(res / (std::string("sounds/") + sound + ".mp3"));
  for (int n = 1; n <= 10; ++n) writeSound(res / fmt::format("number/En/{}.mp3", n));
}

struct Stage : SceneStage {
  std::ostringstream logged;
  engine::Size screen{750, 1334};
  ChickenScene* farm = nullptr;
  std::shared_ptr<spdlog::logger> previousLogger;

  Stage() : SceneStage("farm") { frameAfterTouch = true; }

  void SetUp() override {
    SceneStage::SetUp();
    writeArt(res);
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
    previousLogger = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("farm", sink));
    GameManager::getInstance()->setLanguage("En");
    GameManager::getInstance()->setSoundOn(true);
    engine::SpriteFrameCache::instance().addSpriteFrames("plistFile/farm.plist");
  }

  void TearDown() override {
    farm = nullptr;
    engine::Director::instance().reset();
    // The log sink writes into this fixture's stream, which dies with it.
    spdlog::set_default_logger(previousLogger);
    SceneStage::TearDown();
  }

  std::string dataFile() const { return (data / FarmStore::kFileName).string(); }

  // The farm scene as the switcher builds it, on stage.
  ChickenScene* open() {
    engine::Director::instance().reset();
    setScreen(screen);
    Lib::window_object = screen;
    show(ChickenScene::createScene());
    farm = layer<ChickenScene>();
    return farm;
  }

  // The app is closed, `away` seconds pass, and it opens on the farm again.
  ChickenScene* restart(double away) {
    farm = nullptr;
    engine::Director::instance().reset();
    engine::KeyValueStore::instance().close();
    engine::Clock::instance().advance(away);
    engine::KeyValueStore::instance().open(data.string());
    return open();
  }

  bool waitUntil(const std::function<bool()>& done, double timeout = 20) {
    for (long i = 0, n = std::lround(timeout * 60); i < n; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  // A finger put down at `from`, slid to `to` in ten moves, and lifted there.
  void drag(engine::Vec2 from, engine::Vec2 to) {
    down(from);
    for (int i = 1; i <= 10; ++i) moveTo(from + (to - from) * (float(i) / 10));
    up(to);
  }

  Chicken* chicken(int id) const {
    const int i = farm->getIndexOfChicken(id);
    return i < 0 ? nullptr : farm->chickens[size_t(i)].get();
  }
  engine::Vec2 middleOf(Chicken* c) const { return centre(c->box()); }
  void tapChicken(int id) { tap(middleOf(chicken(id))); }

  // Taps an egg open and waits for the chick to answer taps.
  void hatch(int id) {
    tapChicken(id);
    ASSERT_EQ(chicken(id)->level, 1);
    ASSERT_TRUE(
        waitUntil([&] { return farm->touchOnChicken && chicken(id)->skeleton->skin() == chicken(id)->skin(1); }));
  }

  // Waits for the meal's bugs and drags each onto the chosen chicken; the level after the meal.
  int feedMeal(int id) {
    Chicken* c = chicken(id);
    const int level = c->level;
    // A meal's bugs are all out and none is eaten yet (the last meal's stay until the change of look).
    auto ready = [&] {
      if (int(farm->bugTargets.size()) != level || !farm->bugTouchOn) return false;
      for (auto& target : farm->bugTargets)
        if (!target->isVisible()) return false;
      return true;
    };
    EXPECT_TRUE(waitUntil(ready)) << "the meal of chicken " << id << " at level " << level;
    for (int i = 0; i < level; ++i) {
      engine::Sprite* target = farm->bugTargets[size_t(i)].get();
      drag(centre(target->boundingBox()), middleOf(chicken(id)));
      wait(0.7);  // the other bugs spring home
    }
    return chicken(id)->level;
  }
  // Chooses a grown chicken and feeds it meals until it stands at `level`.
  void growTo(int id, int level) {
    tapChicken(id);
    ASSERT_EQ(farm->chosenId, id);
    while (chicken(id)->level < level) {
      const int before = chicken(id)->level;
      ASSERT_EQ(feedMeal(id), before + 1);
    }
    // The new look is on and the chicken answers taps again.
    ASSERT_TRUE(waitUntil([&] { return farm->touchOnChicken; }));
  }

  // A chicken of the farm file, read the way the farm reads it.
  std::string animationOf(Chicken* c) const {
    auto entry = c->skeleton->current(0);
    return entry ? entry->animationName() : "";
  }
  std::vector<std::string> voices() const {
    std::vector<std::string> out;
    for (const auto& sound : sounds)
      if (sound.rfind("number/", 0) == 0) out.push_back(sound);
    return out;
  }
};

}  // namespace farmstage
