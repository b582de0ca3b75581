#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "skeletonnode/SkeletonNode.h"
#include "ui/Button.h"

// The frame shared by the three plays of a digit (1 the animated drawing, 2 the finger trace, 3 the dot drag):
// the digit's layout file with its strokes and dots, the stroke markers and their opening animation, the hand
// guide, the three mode buttons that show progress and switch plays, the back button, the backgrounds, the
// progress keys and the ways out of a play.
//
// A play derives from this class, gives its number to the constructor and overrides createGamePlay() and
// createDotStep() (calling createStrokeMarkers() and createGuideHand() from it). Strokes are indexed from 0
// (stroke 1 of the digit is index 0). The digit is Lib::index_number_spine, the themes Lib::effect_number_first
// (play 1) and Lib::effect_number_second (play 2).
class NumberPlayScene : public AdsScene {
 public:
  static constexpr int kSkeletonZ = 100;
  static constexpr int kButtonZ = 500;
  static constexpr int kEndMarkerZ = 500;
  static constexpr int kGuideZ = 550;
  static constexpr int kEffectZ = 600;
  // Start markers of strokes 1, 2 and 3 sit above each other: 505, 504, 503.
  static int startMarkerZ(int stroke) { return 505 - stroke; }

  static constexpr const char* kLayoutPattern = "images/csb_number/%d_draw.csb";
  static constexpr const char* kSoundFolder = "sounds/number_spine/";
  static constexpr const char* kScreenName = "tracingScene";

  // A plain scene holding a new play of type T, set up; the scene stays empty when the set-up fails.
  template <class T>
  static engine::Ptr<engine::Scene> createSceneWith() {
    auto scene = engine::Scene::create();
    auto layer = engine::make<T>();
    if (layer->init()) scene->addChild(layer.get());
    return scene;
  }

  // Progress keys in the key-value store: "%d_GAME_PLAY_%d" (digit, play) and "GUIDE_MODE_%d_%d" (play, digit).
  static std::string progressKey(int digit, int play);
  static std::string guideKey(int play, int digit);
  static bool isPlayDone(int digit, int play);
  // The path of a sound of the plays: "sounds/number_spine/<name>.mp3".
  static std::string soundPath(const std::string& name);

  // Stops and unloads all audio, reseeds rand() from the clock, drops the unused textures.
  explicit NumberPlayScene(int play);
  ~NumberPlayScene() override;

  // The set-up: the frame in the order of the play, then the per-frame update. False only when the base fails.
  virtual bool init();
  // The plays do their own work per frame; none steps the game manager.
  void update(float) override {}

  // The play's own parts.
  virtual void createGamePlay() {}
  // The markers' opening animation; calls createDotStep() 2 s after it starts.
  void createDotGuide();
  virtual void createDotStep();
  // Decodes, at the build, the pictures the play shows only later.
  void decodeLaterPictures();

  // Navigation: the back button and the three mode buttons.
  void goToMenuNumber();
  void goToGamePlay1() { goToGamePlay(1); }
  void goToGamePlay2() { goToGamePlay(2); }
  void goToGamePlay3() { goToGamePlay(3); }
  void goToGamePlay(int play);
  // The back road of play 1, after the interstitial: the digit chooser, faded in.
  void onAdsRewarded() override;
  // Starts the tower game's music looping; nothing calls it.
  void soundBg();

  // --- For the plays ---

  int playNumber() const { return play; }
  int digit() const { return number; }
  float s() const;                   // the shared sprite scale
  engine::Size visibleSize() const;  // W x H

  // Loads the digit's layout at (W/2, H/2 + yOffset·s), invisible, and reads its strokes; with readFrames the
  // progress frames are required too. On a missing file or child it logs the file and the child and leaves
  // strokeCount at 0, so the play offers only its buttons.
  bool loadLayout(float yOffset, bool readFrames);
  bool hasLayout() const { return strokeCount > 0; }
  // Children of the layout, and their places on screen.
  engine::Node* dot(int stroke, int index) const;
  int dotCount(int stroke) const;
  engine::Vec2 dotPosition(int stroke, int index) const;
  engine::Vec2 firstDotPosition(int stroke) const { return dotPosition(stroke, 0); }
  engine::Vec2 lastDotPosition(int stroke) const { return dotPosition(stroke, dotCount(stroke) - 1); }
  const std::vector<engine::Vec2>& framePositions(int stroke) const { return frames[stroke]; }

  // Marker images of this play.
  std::string markerBaseImage() const;
  std::string markerShapeImage() const;
  std::string markerPlayedImage() const;
  // A marker: the base with the stroke's number (start) or the play's shape (end) centred on it, scale s.
  engine::Ptr<engine::Sprite> createStartMarker(int stroke) const;
  engine::Ptr<engine::Sprite> createEndMarker(bool turning) const;
  // The turning shape on the end markers of plays 2 and 3: 180 degrees in 2 s, for ever.
  engine::Ptr<engine::Sprite> createSpriteChildForDotStep() const;
  // The common marker set-up: a start and an end marker per stroke; onStartMarkerCreated() right after each
  // start marker is made.
  void createStrokeMarkers();
  virtual void onStartMarkerCreated(int /*stroke*/) {}
  void setMarkerPlayed(engine::Sprite* marker) const;
  // Grows to 1.1·s in 0.25 s and back, once or for ever.
  void pulseOnce(engine::Node* node, float duration = 0.25f) const;
  void pulseForever(engine::Node* node) const;

  // The hand guide: hidden when the guide key is set; play 1 pulses it on stroke 1's start marker, plays 2 and
  // 3 walk it along every dot (moveForGuide).
  void createGuideHand();
  void moveForGuide();
  // The first accepted touch: the hand stops and hides, and the guide key is written.
  void markGuideSeen();

  // Mode button m (1 to 3): star it (its children replaced by the star), and unlock a locked one (normal image
  // of an open button, flies to its place and pulses, then its flag opens).
  engine::Button* modeButton(int play) const { return modeButtons[play - 1].get(); }
  bool isModeButtonLocked(int play) const;
  void setModeButtonStar(int play);
  void unlockModeButton(int play);
  engine::Vec2 modeButtonPlace(int play) const;

  // The particle burst of a completed stroke or play, scale s, z 600.
  void addDoneParticle(engine::Vec2 position);
  // Looping sounds, started on the audio player while Lib::enable_sound is set: the id, or -1.
  int playLoop(const std::string& path) const;
  void stopLoop(int id) const;

  // --- The frame's members ---

  bool buttonsEnabled = true;
  engine::Ptr<engine::Sprite> delayNode;
  engine::Ptr<engine::Sprite> background;
  engine::Ptr<engine::Sprite> boardSprite;  // play 3's board
  engine::Ptr<engine::Node> layoutNode;
  int strokeCount = 0;
  std::array<engine::Ptr<engine::Sprite>, 3> startMarkers;
  std::array<engine::Ptr<engine::Sprite>, 3> endMarkers;
  std::array<engine::Ptr<engine::Button>, 3> modeButtons;
  std::array<engine::Ptr<engine::Sprite>, 3> modeBadges;  // the star or the numeral centred on each
  bool mode2Enabled = false;
  bool mode3Enabled = false;
  engine::Ptr<engine::Sprite> guideHand;
  // The pictures that appear only later in the play (the stroke markers, the guide hand, the done sparkle),
  // decoded while the scene is built so that no frame of the play waits for a decoder.
  std::vector<engine::Ptr<engine::Texture>> laterTextures;
  bool guideSeen = false;
  std::string themeName;
  engine::Ptr<engine::Button> backButton;
  std::vector<engine::Ptr<engine::Sprite>> openingMarkers;
  // Every dot of every stroke in order, for the walking hand.
  std::vector<engine::Vec2> allDotPositions;
  int backgroundMusicId = -1;

 protected:
  // A skeleton of this play on the layout's place, at the sprite scale, in its default skin.
  engine::Ptr<engine::SkeletonNode> addPlaySkeleton(const std::string& json, const std::string& atlas);
  void createBackground();
  void createBackButton();
  void createModeButtons();

 private:
  void styleModeButton(int play, bool open, bool star);
  void setModeBadge(int play, const std::string& image);
  bool readStroke(const std::string& file, int stroke, bool readFrames);
  void guideStep();

  int play;
  int number;
  int guideCounter = 0;
  std::array<std::vector<engine::Ptr<engine::Node>>, 3> dots;
  std::array<std::vector<engine::Vec2>, 3> frames;
};
