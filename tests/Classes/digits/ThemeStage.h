#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/Lib.h"
#include "digits/DigitTheme.h"
#include "skeletonnode/SkeletonNode.h"
#include "support/SceneStage.h"
#include "support/TestFiles.h"

// The theme objects on a stage of their own: a layer standing for a play, the theme's skeletons made from small
// test skeletons, and a record of every sound started with its time.
//
// The test skeletons put object i of a digit on the bone "bone<i>" at (40 i, 0); the run of a stroke carries
// "follow_bone" in one second from the first to the last object of the stroke, so a run shown at progress p has
// the pen on the object first + p (count - 1). Objects and the pen are 20 x 20, so the pen meets an object only
// within 20 px of it.
struct ThemeStage : SceneStage {
  using Json = nlohmann::json;
  static constexpr float kSpacing = 40;

  struct Heard {
    std::string path;
    bool loop;
    double at;
  };

  std::vector<Heard> heard;
  engine::Ptr<engine::Scene> scene;
  engine::Ptr<engine::Node> layer, layoutNode;
  engine::Ptr<engine::SkeletonNode> main, extra, baseline;

  ThemeStage() : SceneStage("themes") {}

  void SetUp() override {
    SceneStage::SetUp();
    engine::AudioPlayer::instance().setPlayObserver([this](const std::string& path, bool loop) {
      heard.push_back({path, loop, seconds});
    });
    Lib::scale_of_sprite = 1;
    Lib::enable_sound = true;
    std::srand(7);
    writeArt();
  }

  using SceneStage::wait;
  // Runs frames for that long; `step` is called after each one (the play's per-frame step).
  template <class Step>
  void wait(double s, Step step) {
    for (long i = 0, n = std::max(1L, std::lround(s * 60)); i < n; ++i) {
      frame();
      step();
    }
  }

  // --- The play ---

  // The layer and the skeletons of a play of this theme and digit, on stage; the theme attached and set up.
  void stage(DigitTheme& theme) {
    const std::string spine = "images/spine/number_spine/";
    const std::string& name = theme.themeName();
    int n = theme.digit();
    engine::Director::instance().reset();
    extra = nullptr;
    scene = engine::Scene::create();
    layer = engine::Node::create();
    layoutNode = engine::Node::create();
    layoutNode->setPosition(375, 800);
    layoutNode->setVisible(false);
    layer->addChild(layoutNode.get());
    std::string atlas = spine + name + "/" + name + ".atlas";
    main = engine::SkeletonNode::create(spine + name + "/" + std::to_string(n) + ".json", atlas);
    if (n == 0 && (name == "light" || name == "bubble" || name == "rocket"))
      extra = engine::SkeletonNode::create(spine + name + "/0_" + name + ".json", atlas);
    baseline = engine::SkeletonNode::create(spine + "baseline/" + std::to_string(n) + ".json",
                                            spine + "baseline/baseline.atlas");
    for (auto* s : {main.get(), extra.get(), baseline.get()}) {
      if (!s) continue;
      s->setPosition(layoutNode->position());
      s->setAnimation(0, "idle0", true);
      layer->addChild(s, 100);
    }
    scene->addChild(layer.get());
    engine::Director::instance().runWithScene(scene);
    frame();
    theme.attach({layer.get(), main.get(), extra.get(), baseline.get(), layoutNode.get()});
    theme.createSmoke();
    theme.createObjects();
  }

  // Shows the run of a stroke at a progress from 0 to 1 and lets the drawing play's step see it.
  engine::Ptr<engine::TrackEntry> run(DigitTheme& theme, int stroke, float progress, int track = 0) {
    auto entry = main->setAnimation(track, "run" + std::to_string(stroke), false);
    entry->setEndTime(progress * entry->duration());
    wait(1.2, [&] { theme.update(); });
    return entry;
  }

  // --- Looking ---

  std::vector<int> shown(const DigitTheme::Objects& list) const {
    std::vector<int> out;
    for (int i = 0; i < int(list.items.size()); ++i)
      if (list.items[i] && list.items[i]->isVisible()) out.push_back(i);
    return out;
  }
  static std::vector<int> span(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
  std::vector<double> timesOf(const std::string& path) const {
    std::vector<double> out;
    for (const auto& h : heard)
      if (h.path == path) out.push_back(h.at);
    return out;
  }
  static std::string current(engine::SkeletonNode* node, int track) {
    auto entry = node ? node->current(track) : nullptr;
    return entry ? entry->animationName() : "";
  }

  // --- The art ---

  void writeText(const std::string& path, const std::string& text) { testfiles::writeText(res / path, text); }
  void writePicture(const std::string& path, int w, int h) { testfiles::writePicture(res / path, w, h); }
  void writeSound(const std::string& path) { testfiles::writeSound(res / path); }
  void writeAtlas(const std::string& path) {
    writeText(path,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>block</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
              "<key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict></dict>"
              "<key>texture</key><string>block.png</string></dict></plist>");
    auto folder = std::filesystem::path(path).parent_path().string();
    writePicture((folder.empty() ? "" : folder + "/") + "block.png", 8, 8);
  }

  // A skeleton with a 20 x 20 block on its root, these bones and these animations (name -> seconds, with an
  // optional timeline of its own).
  static Json skeletonJson(const Json& bones, const Json& animations) {
    Json all = Json::array({{{"name", "root"}}});
    for (const auto& b : bones) all.push_back(b);
    return {{"bones", all},
            {"slots", Json::array({{{"name", "body"}, {"bone", "root"}, {"attachment", "block"}}})},
            {"skins", {{"default", {{"body", {{"block", {{"image", "block"}, {"width", 20}, {"height", 20}}}}}}}}},
            {"animations", animations}};
  }
  static Json moving(const std::string& bone, float seconds, float fromX, float toX) {
    return {{"duration", seconds},
            {"bones",
             {{bone,
               {{"translate",
                 Json::array({{{"time", 0}, {"x", fromX}, {"y", 0}}, {{"time", seconds}, {"x", toX}, {"y", 0}}})}}}}}};
  }
  static Json still(float seconds) { return {{"duration", seconds}}; }

  // The drawing of a digit in a theme: objects along a line, the pen moving along each stroke in one second,
  // and the finale's animations (finish 2 s, during which the monkey walks along every object).
  static Json digitSkeleton(std::array<int, 3> counts) {
    int total = counts[0] + counts[1] + counts[2];
    Json bones = Json::array();
    for (const char* name : {"follow_bone", "smoke_bone", "monkey_bone"})
      bones.push_back({{"name", name}, {"parent", "root"}});
    for (int i = 0; i < std::max(total, 1); ++i)
      bones.push_back({{"name", "bone" + std::to_string(i)}, {"parent", "root"}, {"x", kSpacing * float(i)}});
    for (int i = 1; i <= 27; ++i)
      bones.push_back({{"name", "Fl" + std::to_string(i)}, {"parent", "root"}, {"x", 10 * i}, {"y", 100}});
    Json animations = {{"idle0", still(1)},   {"idle1", still(0.5)},   {"idle2", still(0.5)}, {"idle3", still(0.5)},
                       {"finish1", still(1)}, {"finish2", still(1.5)}, {"done", still(1)},    {"back1", still(0.5)}};
    int first = 0;
    for (int k = 0; k < 3; ++k) {
      int last = first + std::max(counts[k], 1) - 1;
      animations["run" + std::to_string(k + 1)] =
          moving("follow_bone", 1, kSpacing * float(first), kSpacing * float(last));
      first += counts[k];
    }
    animations["finish"] = moving("monkey_bone", 2, 0, kSpacing * float(std::max(total - 1, 0)));
    animations["finish"]["bones"]["follow_bone"] = moving("follow_bone", 2, 0, 200)["bones"]["follow_bone"];
    return skeletonJson(bones, animations);
  }

  void writeSkeleton(const std::string& json, const Json& content, const std::string& atlas) {
    writeText(json, content.dump());
    writeAtlas(atlas);
  }

  void writeArt() {
    const std::string spine = "images/spine/number_spine/";
    for (const char* theme :
         {"banana", "bubble", "egg", "firework", "flower", "grass", "light", "rain", "rocket", "train", "nowhere"}) {
      std::string t = theme;
      for (int n = 0; n <= 9; ++n) {
        auto counts = t == "banana" ? DigitTheme::bananaCountsOf(n) : DigitTheme::eggCountsOf(n);
        writeText(spine + t + "/" + std::to_string(n) + ".json", digitSkeleton(counts).dump());
        writeText(spine + t + "/" + std::to_string(n) + "_finish.json",
                  skeletonJson(Json::array(), {{"finish", still(1.5)}}).dump());
      }
      writeText(spine + t + "/0_" + t + ".json", digitSkeleton(DigitTheme::eggCountsOf(0)).dump());
      writeAtlas(spine + t + "/" + t + ".atlas");
      writeSound("sounds/number_spine/" + t + "_move.mp3");
    }
    // The rain's second skeleton for 0 is a rainbow with a finish of its own length.
    Json rainbow = digitSkeleton(DigitTheme::eggCountsOf(0));
    rainbow["animations"]["finish1"] = still(0.7);
    writeText(spine + "rain/0_rain.json", rainbow.dump());
    // The light's second skeleton for 0 has a longer finish, which then times the light finale.
    Json lights = digitSkeleton(DigitTheme::eggCountsOf(0));
    lights["animations"]["finish"] = moving("follow_bone", 3, 0, 300);
    writeText(spine + "light/0_light.json", lights.dump());
    for (int n = 0; n <= 9; ++n)
      writeText(spine + "baseline/" + std::to_string(n) + ".json", digitSkeleton(DigitTheme::eggCountsOf(n)).dump());
    writeAtlas(spine + "baseline/baseline.atlas");

    Json egg = skeletonJson(Json::array(), {{"idle", still(1)}, {"appear", still(0.4)}, {"open", still(0.8)}});
    for (int i = 1; i <= 5; ++i) egg["animations"]["open_idle" + std::to_string(i)] = still(1);
    for (int i = 1; i <= 8; ++i) egg["skins"]["egg" + std::to_string(i)] = Json::object();
    writeSkeleton(spine + "egg.json", egg, spine + "egg.atlas");
    Json monkey = skeletonJson(Json::array(), Json::object());
    for (int i = 1; i <= 5; ++i) monkey["animations"]["idle" + std::to_string(i)] = still(0.3f + 0.1f * i);
    writeSkeleton(spine + "monkey.json", monkey, spine + "monkey.atlas");
    writeSkeleton(spine + "princess.json", skeletonJson(Json::array(), {{"idle", still(1)}}), spine + "princess.atlas");
    writeSkeleton(spine + "firework.json", skeletonJson(Json::array(), {{"idle", still(1)}}), spine + "firework.atlas");
    writeSkeleton(spine + "bubble_finish.json", skeletonJson(Json::array(), {{"bubble_finish", still(2)}}),
                  spine + "bubble_finish.atlas");
    for (const char* colour : {"white", "blue", "orange", "purple", "red"})
      writeSkeleton(spine + "flower_" + colour + ".json",
                    skeletonJson(Json::array(), {{"idle", still(1)}, {"flower1", still(0.6)}, {"flower2", still(1)}}),
                    spine + "flower_" + colour + ".atlas");

    writePicture("images/anchor.png", 20, 20);
    writePicture("images/dot_page.png", 20, 20);
    writePicture(spine + "banana/banana_full.png", 20, 20);
    writePicture(spine + "banana/banana_eat.png", 24, 12);
    for (int n = 0; n <= 9; ++n) writePicture(spine + "grass/" + std::to_string(n) + ".png", 30, 30);
    writeText("particles/rocket_smoke.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
              "<integer>10</integer><key>life</key><real>1</real></dict></plist>");
    writePicture("particles/rocket_smoke.png", 8, 8);
    for (const char* s :
         {"egg_open", "rainbow_action", "rainbow_done", "train_done", "grass_action", "light_action", "light_done",
          "bubble_done", "flower_action", "rocket_done", "banana_eat", "yeah", "firework_action"})
      writeSound(std::string("sounds/number_spine/") + s + ".mp3");
  }
};
