/*
 * Runs the start-up work as a chain of timed steps behind a progress bar, then moves on to the
 * home scene. init settles the language, builds the pictures, starts the asset update and
 * schedules loadNext, which uses loadStep to pick the work of each call. The language has to be
 * settled before step 1 preloads its voices. The last step removes the schedule and lets finish
 * fade the bar out and ask SceneManager for the next scene.
 */
#include "app/LoadScene.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "BuildSettings.h"
#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/Device.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "app/SceneManager.h"
#include "common/GameConstants.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "render/AtlasCipher.h"
#include "render/SpriteFrame.h"
#include "scene/Director.h"

using engine::Director;
using engine::Ptr;

namespace {

constexpr float kStepInterval = 0.033f;
constexpr double kStepPause = 0.1;
// schedule and unschedule must use the same key, or the step timer would go on after the last
// step.
constexpr const char* kStepKey = "loadNext";

// Each step's share of the bar once it is done.
constexpr float kPercentAfter[] = {30, 60, 80, 90, 100};

// The atlas key of the build: 32 hex digits, four 32-bit parts, part 0 first.
void handOverAtlasKey() {
  const std::string key = settings::kAtlasKey;
  uint32_t parts[4] = {0, 0, 0, 0};
  // Only whole groups of eight digits are read: a 20-digit key fills parts 0 and 1, and since part
  // 2 needs 24 digits, parts 2 and 3 stay 0.
  for (size_t i = 0; i < 4 && key.size() >= (i + 1) * 8; ++i)
    parts[i] = uint32_t(std::strtoul(key.substr(i * 8, 8).c_str(), nullptr, 16));
  engine::setAtlasKey(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

Ptr<engine::Scene> LoadScene::createScene() {
  auto scene = engine::make<LoadScene>();
  // An empty result passes through SceneManager::build, and runSceneWithType then leaves the
  // running scene and its remembered types alone.
  if (!scene->init()) return nullptr;
  return scene;
}

std::string LoadScene::languageForDevice(const std::string& deviceCode) {
  static const std::map<std::string, const char*> table = {
      {"ZH", LANGUAGE_CN}, {"CN", LANGUAGE_CN}, {"TW", LANGUAGE_CN}, {"FR", LANGUAGE_FR}, {"DE", LANGUAGE_DE},
      {"IT", LANGUAGE_IT}, {"ES", LANGUAGE_ES}, {"NL", LANGUAGE_NL}, {"RU", LANGUAGE_RU}, {"KO", LANGUAGE_KR},
      {"JP", LANGUAGE_JP}, {"JA", LANGUAGE_JP}, {"PT", LANGUAGE_PT}, {"TR", LANGUAGE_TR}, {"VI", LANGUAGE_VN},
      {"ID", LANGUAGE_ID}, {"IN", LANGUAGE_ID}, {"TH", LANGUAGE_TH}};
  // Only two-letter codes are looked up: "pt" becomes "PT" and gives "Pt", while "eng" or an empty
  // code gives "En".
  if (deviceCode.size() != 2) return LANGUAGE_EN;
  std::string upper;
  // toupper is undefined for negative values other than EOF, and a plain char may be negative,
  // hence the cast.
  for (char c : deviceCode) upper += char(std::toupper(static_cast<unsigned char>(c)));
  auto found = table.find(upper);
  return found == table.end() ? LANGUAGE_EN : found->second;
}

bool LoadScene::init() {
  settleLanguage();

  auto& director = Director::instance();
  const engine::Size visible = director.visibleSize();
  background = engine::Scale9Sprite::create("background/bgLoading.png");
  background->setAnchor({0, 0});
  background->setPosition(director.visibleOrigin());
  background->setContentSize(visible);
  addChild(background);

  loadingSprite = engine::Sprite::create("loading/loading.png");
  loadingSprite->setNormalizedPosition({0.5f, 0.5f});

  progressBar = engine::ProgressTimer::create(engine::Sprite::create("loading/progress.png"));
  progressBar->setNormalizedPosition({0.5f, 0.5f});
  progressBar->setType(engine::ProgressTimer::Type::Radial);
  progressBar->setRotation(180);
  progressBar->setPercentage(0);
  // A bar whose picture is missing has no width to scale by; it then keeps its own scale.
  const double width = progressBar->contentSize().width;
  if (width > 0) {
    // The bar takes 30% of the visible width: 1000 wide with a 200 wide picture gives 300 / 200 =
    // 1.5. The loading sprite gets the same factor, not one from its own width.
    const float scale = float(double(visible.width) * 0.3 / width);
    progressBar->setScale(scale);
    loadingSprite->setScale(scale);
  }
  addChild(loadingSprite);
  addChild(progressBar);

  ResourceManager::getInstance()->updateAssets("project.manifest");

  loadStep = 0;
  schedule([this](float dt) { loadNext(dt); }, kStepInterval, kStepKey);
  return true;
}

// The saved language stays whatever it holds; the device's is consulted only while none is saved.
void LoadScene::settleLanguage() {
  GameManager* manager = GameManager::getInstance();
  if (!manager->getLanguage().empty()) return;
  manager->setLanguage(languageForDevice(engine::Device::instance().languageCode()));
}

void LoadScene::loadAtlases() {
  // The key has to be in place before the first atlas file is read.
  handOverAtlasKey();
  auto& frames = engine::SpriteFrameCache::instance();
  frames.addSpriteFrames("plistFile/assets.plist", "plistFile/assets.pvr.ccz");
  frames.addSpriteFrames("plistFile/csb.plist", "plistFile/csb.pvr.ccz");
  frames.addSpriteFrames("plistFile/puzzlesAsset.plist", "plistFile/puzzlesAsset.pvr.ccz");
}

void LoadScene::loadNext(float) {
  const int step = loadStep++;
  // Steps 0 to 3 hold the calling thread for this pause before their work; the closing step does
  // not.
  if (step < 4) engine::Clock::instance().sleep(kStepPause);
  switch (step) {
    case 0:
      loadAtlases();
      break;
    case 1:
      AudioManager::getInstance()->preloadNumberEffect(GameManager::getInstance()->getLanguage());
      break;
    case 2:
      engine::log::printf("set percent");
      engine::SpriteFrameCache::instance().addSpriteFrames("plistFile/uigame.plist", "plistFile/uigame.png");
      break;
    // Loads nothing; the step only moves the bar on to 90.
    case 3:
      break;
    case 4:
      progressBar->setPercentage(kPercentAfter[step]);
      unschedule(kStepKey);
      finish();
      return;
    // kPercentAfter has five entries, so a call past step 4 must leave before it is indexed.
    default:
      return;
  }
  progressBar->setPercentage(kPercentAfter[step]);
}

void LoadScene::finish() {
  using namespace engine;
  loadingSprite->run(fadeOut(1.0f));
  // The three parts start together: the bar grows and fades during the first second, and the scene
  // change comes at 1.5 s, after both fades have ended.
  progressBar->run(
      spawn(scaleTo(1.0f, 5.0f), fadeOut(1.0f),
            sequence(delay(1.5f), call([] { SceneManager::getInstance()->runSceneWithType(HOME_SCENE, 0); }))));
}

void LoadScene::menuCloseCallback() { Director::instance().end(); }
