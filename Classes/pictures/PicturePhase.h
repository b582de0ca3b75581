#pragma once

#include <functional>
#include <string>

#include "pictures/PictureTable.h"
#include "scene/Events.h"
#include "scene/Node.h"

class NumberTracing;

// The pieces the animated picture's set-ups and tap handlers are made of, shared by the common rule and the
// pictures with rules of their own.
namespace picture {

// The area that answers a tap, in the game layer's space: a skeleton's box around its current pose, any other
// node's bounding box.
engine::Rect tapBox(engine::Node* target);
// A swallowing touch listener with only a began handler, at the target's scene-graph priority.
void listen(engine::Node* target, std::function<bool(engine::Touch&)> began);
// After that many seconds, on the animated skeleton (so it ends with the scene).
void after(NumberTracing& game, float seconds, std::function<void()> then);
void startMusic(const std::string& name);
// The default burst at the finger; then false when the picture is locked or the finger is outside the target;
// otherwise the picture is locked and the guide put away.
bool guard(NumberTracing& game, engine::Node* target, engine::Vec2 location);
// The click once, then the idle looping from the click's end; answers the click's duration.
float clickThenIdle(NumberTracing& game, const std::string& click, const std::string& idle);
// A particle system of one definition with a texture of another name, at the centre, removed after its life.
void burstWithTexture(NumberTracing& game, const std::string& plist, const std::string& texture);
// The row's burst.
void burst(NumberTracing& game, const PictureRow& row);
// A particle system that stays for the whole phase.
void lastingSystem(NumberTracing& game, const std::string& name, engine::Vec2 position);
// The picture names with the %s filled in.
std::string named(const std::string& pattern, const std::string& value);

// The set-up and the handler of the common rule.
void setUpCommon(NumberTracing& game, const PictureRow& row);
bool tapCommon(NumberTracing& game, const PictureRow& row, engine::Touch& touch);

// The pictures with rules of their own.
void setUpCounted(NumberTracing& game, const PictureRow& row, int& count);
void setUpBoat(NumberTracing& game, const PictureRow& row);
void setUpMushroom(NumberTracing& game, const PictureRow& row);
void setUpBearball(NumberTracing& game, const PictureRow& row);
void setUpBearcandy(NumberTracing& game, const PictureRow& row);
void setUpGoblin(NumberTracing& game, const PictureRow& row);
void setUpScarecrow(NumberTracing& game, const PictureRow& row);
void listenToScarecrowTarget(NumberTracing& game);
void setUpYacht(NumberTracing& game, const PictureRow& row);
void setUpHeartBackground(NumberTracing& game);

}  // namespace picture
