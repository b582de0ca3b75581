#pragma once

#include <string>

#include "core/Ref.h"
#include "net/HttpClient.h"
#include "render/Sprite.h"

class FirebaseAdMobManager;

// The store action chosen in the more-games grid, run only after the parental gate's right answer.
enum ActionAfterOkParentGate {
  OPEN_APP_ON_STORE = 0,  // openAppOnStore(gateActionLink, gateActionLink2)
  OPEN_MORE_GAME = 1,     // openMoreGame()
  SHARE_SOCIAL = 2,       // shareSocial()
  NO_ACTION_AFTER_GATE = -1,
};

// The game-wide state every scene reaches: the settings (read from the key-value store at each use), the
// layout metrics computed by the title screen and the activity menu, the sprite-button factory, the road out
// of an activity, and the doors to the store, sharing, advertising and analytics.
// A sprite only for its reference counting and per-frame step; it is never shown.
class GameManager : public engine::Sprite {
 public:
  static GameManager* getInstance();

  // Settings.
  void setLanguage(const std::string& language);
  std::string getLanguage() const;
  void setSoundOn(bool on);
  bool getSoundOn() const;

  // Layout metrics.
  virtual float getScaleValue() const { return scaleValue; }
  virtual void setScaleValue(float v) { scaleValue = v; }
  virtual int getGapValue() const { return gapValue; }
  virtual void setGapValue(int v) { gapValue = v; }
  virtual int getBtnHValue() const { return btnHValue; }
  virtual void setBtnHValue(int v) { btnHValue = v; }
  virtual int getAdsBanerHValue() const { return adsBanerHValue; }
  virtual void setAdsBanerHValue(int v) { adsBanerHValue = v; }
  virtual float getDURATIONValue() const { return DURATIONValue; }
  virtual void setDURATIONValue(float v) { DURATIONValue = v; }
  virtual float getActualWidthValue() const { return actualWidthValue; }
  virtual void setActualWidthValue(float v) { actualWidthValue = v; }
  virtual float getActualHeightValue() const { return actualHeightValue; }
  virtual void setActualHeightValue(float v) { actualHeightValue = v; }
  virtual int getFontSize() const { return fontSize; }
  virtual void setFontSize(int v) { fontSize = v; }
  virtual bool getIsMusicOn() const { return isMusicOn; }
  virtual bool getIsSFXOn() const { return isSFXOn; }

  // Recomputes the metrics from the visible size and the screen density (title screen and activity menu).
  void applyScreenMetrics();

  // Sprite buttons: image children by tag (0 normal, 1 pressed, 2 disabled, 3 label), from sprite-frame names.
  engine::Ptr<engine::Sprite> createButton(const std::string& normal, const std::string& pressed,
                                           const std::string& label, int width, int height, bool scale9);
  engine::Ptr<engine::Sprite> createButton(const std::string& normal, const std::string& pressed,
                                           const std::string& disabled, const std::string& label, int width, int height,
                                           bool scale9);
  engine::Ptr<engine::Sprite> createButton(const std::string& normal, const std::string& pressed,
                                           const std::string& label, int height);
  void setLabelBtn(engine::Node* button, const std::string& label);
  void buttonDownHandle(engine::Node* button, bool moveStyle);
  void buttonUpHandle(engine::Node* button);
  void buttonEnableHandle(engine::Node* button);
  void buttonDisableHandle(engine::Node* button);

  // Leaving an activity: dispatches "admobInterstialEvent" at once; no advertisement is shown.
  void showInterstial();

  // Advertising and analytics (implemented in GameManager.cpp over the services' managers).
  void initFirebase();
  void setUpIOS();
  void update(float dt) override;
  void hideBanners();
  void showBanner();
  bool getIsShowBanner();
  void setCurrentScreen(const std::string& screenName, const std::string& screenClass);
  void setLogEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);

  // Store links, sharing and remote info: implemented in GameManagerStore.cpp (the store strings and the
  // first-run publisher keys below are filled in GameManager.cpp from the settings of the build).
  void openMoreGame();
  void openAppOnStore(const std::string& packageName, const std::string& secondLink);
  void shareSocial();
  void setActionAfterParentGate(ActionAfterOkParentGate action, const std::string& link, const std::string& link2);
  void runActionAfterParentGate();
  ActionAfterOkParentGate getActionAfterParentGate() const { return actionAfterParentGate; }
  void getPubId();
  void getGameInfo();
  void onPubInfoReply(const engine::HttpResponse& response);
  void onGameInfoReply(const engine::HttpResponse& response);
  bool getIsValidate();
  bool isValid();
  bool isConnectedInternet() { return true; }
  bool isPubInfoLoaded() const { return pubInfoLoaded; }
  bool isGameInfoLoaded() const { return gameInfoLoaded; }
  // The first-run publisher keys (settings of the build): "pub:" and the publisher's Android store name, and
  // the publisher's key on the other store.
  static std::string defaultPlayPubKey();
  static std::string defaultAppstorePubKey();

 protected:
  GameManager();

  const std::string keyIsValid = "GMIsValid";
  float scaleValue = 1.0f;
  int gapValue = 10;
  int btnHValue = 90;
  int adsBanerHValue = 100;
  float DURATIONValue = 0.5f;
  float actualWidthValue = 0;
  float actualHeightValue = 0;
  int fontSize = 30;
  bool isMusicOn = false, isSFXOn = false;
  const std::string keyLanguage = "GMLanguage";
  const std::string keySoundOn = "GMSoundOn";
  const std::string keyPlayPubKey = "GMPlayPubKey";
  const std::string keyAppstorePubKey = "GMAppstorePubKey";
  // Store strings: the app's identifiers are settings of the build.
  std::string appIdOtherStore, packageName;
  std::string storeSearchPrefix = "market://search?q=";
  std::string storeDetailsPrefix = "market://details?id=";
  std::string storeDetailsSuffix = "&reviewId=0";
  std::string otherStoreAppPrefix, otherStorePublisherPrefix;
  bool pubInfoLoaded = false, gameInfoLoaded = false;
  FirebaseAdMobManager* adMobManager = nullptr;
  std::string gateActionLink2, gateActionLink;
  ActionAfterOkParentGate actionAfterParentGate = NO_ACTION_AFTER_GATE;

 private:
  engine::Ptr<engine::Node> makeImage(const std::string& frame, int width, int height, bool scale9) const;
  engine::Ptr<engine::Node> makeLabel(const std::string& frame, float width, float height) const;
};
