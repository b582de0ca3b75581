#pragma once

#include <string>

#include "render/Sprite.h"
#include "services/Services.h"

// Fetches the remote flag "isValid" and keeps it as "GMIsValid". Nothing in the game creates it: the flag comes
// from the server's game-info file instead.
class RemoteConfigManager : public engine::Sprite {
 public:
  static RemoteConfigManager* getInstance();

  void initRemoteConfig();
  // Applies the kept fetch once it has finished (per frame, if it were scheduled).
  void update(float dt) override;

  bool isFetchPending() const { return fetchResult != nullptr; }

 private:
  RemoteConfigManager() = default;
  const std::string validKey = "GMIsValid";
  services::TaskPtr fetchResult;
};
