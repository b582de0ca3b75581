#pragma once

#include <random>
#include <string>
#include <vector>

#include "core/Value.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Node.h"

namespace engine {

// Particles emitted from the node's position and drawn as textured squares.
//
// The definition is a property list (a dict); every key is optional:
//   maxParticles (int, 100), duration (seconds, -1 = forever), emissionRate (per second; default
//   maxParticles / life), life, lifeVariance (seconds), emitterMode (0 gravity, 1 radial),
//   angle, angleVariance (degrees, counter-clockwise from +x), sourcePositionVariance ([x, y]),
//   startSize, startSizeVariance, endSize (-1 = the start size), endSizeVariance (points),
//   startSpin, startSpinVariance, endSpin, endSpinVariance (degrees, clockwise),
//   startColor, startColorVariance, endColor, endColorVariance ([r, g, b, a], 0 to 1),
//   gravity mode: speed, speedVariance, gravity ([x, y]), radialAccel, radialAccelVariance, tangentialAccel,
//     tangentialAccelVariance;
//   radial mode: startRadius, startRadiusVariance, endRadius (-1 = the start radius), endRadiusVariance,
//     rotatePerSecond, rotatePerSecondVariance (degrees);
//   positionType (0 free: particles stay where they were emitted in the world; 1 grouped: they move with the node),
//   blendAdditive (bool), textureFileName (relative to the list's folder).
// A missing or unreadable definition gives one missing line and a system that emits nothing.
class ParticleSystem : public Node {
 public:
  enum class PositionType { Free, Grouped };
  static Ptr<ParticleSystem> create(const std::string& plist);
  static Ptr<ParticleSystem> create(const ValueMap& definition, const std::string& folder = "");
  ParticleSystem();

  void setTexture(Ptr<Texture> texture) { texture_ = std::move(texture); }
  // The whole image of a file; a missing file is logged and leaves the texture as it was.
  void setTexture(const std::string& file);
  Texture* texture() const { return texture_.get(); }

  float duration() const { return duration_; }
  void setBlendAdditive(bool on);
  bool isBlendAdditive() const { return blend_ == BlendFunc::additive(); }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  BlendFunc blendFunc() const { return blend_; }
  // Removed from its parent once the duration is over and the last particle has died.
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

  void setStartSpin(float d) { startSpin_ = d; }
  void setEndSpin(float d) { endSpin_ = d; }
  float emissionRate() const { return emissionRate_; }
  int totalParticles() const { return maxParticles_; }

  // Starts emitting again from the beginning.
  void resetSystem();
  bool isActive() const { return active_; }
  size_t particleCount() const { return particles_.size(); }
  float elapsed() const { return elapsed_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const Mat4& world) override;
  std::string describe() const override;

 private:
  struct Particle {
    Vec2 position, start, direction;
    Color4F color, colorDelta;
    float size, sizeDelta, rotation, rotationDelta, life;
    float radialAccel, tangentialAccel;
    float angle, degreesPerSecond, radius, radiusDelta;
  };
  void configure(const ValueMap& d, const std::string& folder);
  void emit();
  float spread(float value, float variance);

  std::vector<Particle> particles_;
  Ptr<Texture> texture_;
  BlendFunc blend_;
  PositionType positionType_ = PositionType::Free;
  bool active_ = true, autoRemove_ = false, radial_ = false;
  float elapsed_ = 0, emitCounter_ = 0;
  int maxParticles_ = 100;
  float duration_ = -1, emissionRate_ = 10, life_ = 1, lifeVar_ = 0;
  float angle_ = 90, angleVar_ = 0, speed_ = 0, speedVar_ = 0;
  Vec2 gravity_{0, 0}, positionVar_{0, 0};
  float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
  float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = -1, endRadiusVar_ = 0, rotatePerSecond_ = 0,
        rotatePerSecondVar_ = 0;
  float startSize_ = 10, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
  float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
  Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0}, endColor_{1, 1, 1, 0}, endColorVar_{0, 0, 0, 0};
  std::mt19937 random_;
};

}  // namespace engine
