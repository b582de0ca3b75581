/*
 * Emits, moves and draws small squares from a property-list definition. configure() copies the
 * keys into fields once, and onEnter() schedules the updates. Each update() emits on a time
 * budget, ages and moves the live particles, and takes the node out of its parent when it is
 * finished and was asked to go. emit() turns the fields into one particle with per-second deltas,
 * so update() mostly adds delta times dt. draw() builds the squares afresh from the particle list
 * each time.
 */
#include "render/ParticleSystem.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "core/Log.h"
#include "core/MainQueue.h"
#include "render/TextureCache.h"
#include "storage/PropertyList.h"

namespace engine {

namespace {

// Each system has its own sequence, so particles never disturb the game's random draws.
uint32_t nextSeed = 1;

float number(const ValueMap& d, const char* key, float fallback) {
  auto it = d.find(key);
  return it != d.end() && it->second.isNumber() ? it->second.asFloat() : fallback;
}

// Needs a list of at least two entries; a shorter one gives the fallback, and entries after the
// second are ignored.
Vec2 pair(const ValueMap& d, const char* key, Vec2 fallback) {
  auto it = d.find(key);
  if (it == d.end() || !it->second.isVector() || it->second.asVector().size() < 2) return fallback;
  const auto& v = it->second.asVector();
  return {v[0].asFloat(), v[1].asFloat()};
}

Color4F colour(const ValueMap& d, const char* key, Color4F fallback) {
  auto it = d.find(key);
  if (it == d.end() || !it->second.isVector() || it->second.asVector().size() < 4) return fallback;
  const auto& v = it->second.asVector();
  return {v[0].asFloat(), v[1].asFloat(), v[2].asFloat(), v[3].asFloat()};
}

}  // namespace

Ptr<ParticleSystem> ParticleSystem::create(const std::string& plist) {
  auto system = make<ParticleSystem>();
  system->setSource(plist);
  Value root = PropertyList::read(plist);
  if (!root.isMap()) {
    if (!root.isNull()) log::missing(plist, "not a particle definition");
    // The caller still gets a node. Zero maxParticles_ keeps it silent even if resetSystem() sets
    // active_ again.
    system->active_ = false;
    system->maxParticles_ = 0;
    return system;
  }
  // Keeps the slash: "fx/fire.plist" gives "fx/". With no slash, npos + 1 wraps to 0 and the
  // folder is empty.
  system->configure(root.asMap(), plist.substr(0, plist.find_last_of('/') + 1));
  return system;
}

Ptr<ParticleSystem> ParticleSystem::create(const ValueMap& definition, const std::string& folder) {
  auto system = make<ParticleSystem>();
  system->configure(definition, folder);
  return system;
}

// Seeds count up from 1, so systems created in the same order draw the same sequences on each run.
ParticleSystem::ParticleSystem() : random_(nextSeed++) { setAnchor({0.5f, 0.5f}); }

void ParticleSystem::configure(const ValueMap& d, const std::string& folder) {
  maxParticles_ = std::max(0, int(number(d, "maxParticles", 100)));
  duration_ = number(d, "duration", -1);
  life_ = std::max(0.f, number(d, "life", 1));
  lifeVar_ = number(d, "lifeVariance", 0);
  // The default rate replaces particles as fast as they die: 100 particles living 2 seconds give
  // 50 per second. The test on life_ avoids a division by zero.
  emissionRate_ = number(d, "emissionRate", life_ > 0 ? float(maxParticles_) / life_ : float(maxParticles_));
  radial_ = number(d, "emitterMode", 0) == 1;
  angle_ = number(d, "angle", 90);
  angleVar_ = number(d, "angleVariance", 0);
  positionVar_ = pair(d, "sourcePositionVariance", {0, 0});
  startSize_ = number(d, "startSize", 10);
  startSizeVar_ = number(d, "startSizeVariance", 0);
  endSize_ = number(d, "endSize", -1);
  endSizeVar_ = number(d, "endSizeVariance", 0);
  startSpin_ = number(d, "startSpin", 0);
  startSpinVar_ = number(d, "startSpinVariance", 0);
  endSpin_ = number(d, "endSpin", 0);
  endSpinVar_ = number(d, "endSpinVariance", 0);
  startColor_ = colour(d, "startColor", startColor_);
  startColorVar_ = colour(d, "startColorVariance", startColorVar_);
  endColor_ = colour(d, "endColor", endColor_);
  endColorVar_ = colour(d, "endColorVariance", endColorVar_);
  speed_ = number(d, "speed", 0);
  speedVar_ = number(d, "speedVariance", 0);
  gravity_ = pair(d, "gravity", {0, 0});
  radialAccel_ = number(d, "radialAccel", 0);
  radialAccelVar_ = number(d, "radialAccelVariance", 0);
  tangentialAccel_ = number(d, "tangentialAccel", 0);
  tangentialAccelVar_ = number(d, "tangentialAccelVariance", 0);
  startRadius_ = number(d, "startRadius", 0);
  startRadiusVar_ = number(d, "startRadiusVariance", 0);
  endRadius_ = number(d, "endRadius", -1);
  endRadiusVar_ = number(d, "endRadiusVariance", 0);
  rotatePerSecond_ = number(d, "rotatePerSecond", 0);
  rotatePerSecondVar_ = number(d, "rotatePerSecondVariance", 0);
  positionType_ = number(d, "positionType", 0) == 1 ? PositionType::Grouped : PositionType::Free;
  if (auto it = d.find("blendAdditive"); it != d.end()) setBlendAdditive(it->second.asBool());
  if (auto it = d.find("textureFileName"); it != d.end() && !it->second.asString().empty())
    setTexture(folder + it->second.asString());
}

void ParticleSystem::setTexture(const std::string& file) {
  if (auto t = TextureCache::instance().add(file)) texture_ = t;
}

void ParticleSystem::setBlendAdditive(bool on) {
  blend_ = on ? BlendFunc::additive() : BlendFunc::alphaPremultiplied();
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  // A node can enter more than once; the check keeps the update from being scheduled twice.
  if (!isScheduled("update")) scheduleUpdate();
}

float ParticleSystem::spread(float value, float variance) {
  // Without variance no random number is drawn. Otherwise the result lies within variance of the
  // value on either side: 90 with variance 10 gives 80 to 100.
  if (variance == 0) return value;
  return value + variance * std::uniform_real_distribution<float>(-1.f, 1.f)(random_);
}

void ParticleSystem::emit() {
  Particle p{};
  // The deltas below divide by the life, so it must stay above zero.
  p.life = std::max(spread(life_, lifeVar_), 0.0001f);
  Vec2 offset{spread(0, positionVar_.x), spread(0, positionVar_.y)};
  // Free particles live in the world; grouped ones in the node's space (its anchor point is the emitter).
  Vec2 emitter = anchorInPoints();
  p.start = positionType_ == PositionType::Free ? convertToWorldSpace(emitter) : emitter;
  p.position = p.start + offset;
  auto channel = [&](float s, float sv) { return std::clamp(spread(s, sv), 0.f, 1.f); };
  Color4F start{channel(startColor_.r, startColorVar_.r), channel(startColor_.g, startColorVar_.g),
                channel(startColor_.b, startColorVar_.b), channel(startColor_.a, startColorVar_.a)};
  Color4F end{channel(endColor_.r, endColorVar_.r), channel(endColor_.g, endColorVar_.g),
              channel(endColor_.b, endColorVar_.b), channel(endColor_.a, endColorVar_.a)};
  p.color = start;
  // Change per second, chosen so that the end colour is reached as the life runs out. An alpha
  // going from 1 to 0 over 2 seconds changes by -0.5 per second.
  p.colorDelta = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                  (end.a - start.a) / p.life};
  p.size = std::max(0.f, spread(startSize_, startSizeVar_));
  // A negative end size means this particle's own start size, after its variance, so the delta is
  // zero.
  float endSize = endSize_ < 0 ? p.size : std::max(0.f, spread(endSize_, endSizeVar_));
  p.sizeDelta = (endSize - p.size) / p.life;
  p.rotation = spread(startSpin_, startSpinVar_);
  p.rotationDelta = (spread(endSpin_, endSpinVar_) - p.rotation) / p.life;
  float angle = glm::radians(spread(angle_, angleVar_));
  if (radial_) {
    p.radius = spread(startRadius_, startRadiusVar_);
    float endRadius = endRadius_ < 0 ? p.radius : spread(endRadius_, endRadiusVar_);
    p.radiusDelta = (endRadius - p.radius) / p.life;
    p.angle = angle;
    // Held in radians per second, because update() adds it to an angle in radians.
    p.degreesPerSecond = glm::radians(spread(rotatePerSecond_, rotatePerSecondVar_));
  } else {
    p.direction = Vec2(std::cos(angle), std::sin(angle)) * spread(speed_, speedVar_);
    p.radialAccel = spread(radialAccel_, radialAccelVar_);
    p.tangentialAccel = spread(tangentialAccel_, tangentialAccelVar_);
  }
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (active_ && emissionRate_ > 0) {
    float rate = 1 / emissionRate_;
    // Time that passes while the system is full is not counted, so freed slots are not filled by a
    // saved-up burst. The remainder carries over between updates: at 50 per second rate is 0.02,
    // and a dt of 0.05 emits two particles and keeps 0.01.
    if (int(particles_.size()) < maxParticles_) emitCounter_ += dt;
    while (int(particles_.size()) < maxParticles_ && emitCounter_ > rate) {
      emit();
      emitCounter_ -= rate;
    }
    elapsed_ += dt;
    if (duration_ >= 0 && elapsed_ >= duration_) active_ = false;
  } else if (active_) {
    // With no emission rate the clock still runs, so a finite duration ends and auto-removal can
    // happen.
    elapsed_ += dt;
    if (duration_ >= 0 && elapsed_ >= duration_) active_ = false;
  }
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) {
      // The last particle fills the gap, which avoids shifting the rest but does not keep their
      // order. The index stays put so that the moved particle is also updated in this step.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (radial_) {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.radiusDelta * dt;
      // The position is recomputed from the angle and radius, not accumulated. The minus signs put
      // angle 0 to the left of the start point: radius 5 gives an offset of (-5, 0).
      p.position = p.start + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    } else {
      Vec2 out = p.position - p.start;
      // A particle exactly at its start has no outward direction, and normalizing a zero vector
      // would divide by zero; only gravity acts on it then. The tangential direction is the radial
      // one turned a quarter counter-clockwise: (1, 0) gives (0, 1).
      Vec2 radial = glm::length(out) > 0 ? glm::normalize(out) : Vec2(0);
      Vec2 tangential(-radial.y, radial.x);
      p.direction += (radial * p.radialAccel + tangential * p.tangentialAccel + gravity_) * dt;
      p.position += p.direction * dt;
    }
    p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt, p.color.b + p.colorDelta.b * dt,
               p.color.a + p.colorDelta.a * dt};
    p.size = std::max(0.f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    ++i;
  }
  if (autoRemove_ && !active_ && particles_.empty() && parent()) {
    runOnMainThread([keep = Ptr<Node>(this)] {});  // not destroyed inside its own update
    removeFromParent();
  }
}

void ParticleSystem::draw(Renderer& renderer, const Mat4& world) {
  if (particles_.empty()) return;
  // Free particles are in world space: drawn under the parent chain's transform of the screen, not the node's.
  Mat4 transform = positionType_ == PositionType::Free ? Mat4(1.f) : world;
  Color3B tint = displayedColor();
  float opacity = displayedOpacity() / 255.f;
  // Same order as the corners below: bottom left, bottom right, top left, top right. v runs down
  // the picture, so the bottom corners take 1.
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  auto send = [&] {
    renderer.drawTriangles(texture_.get(), blend_, vertices.data(), vertices.size(), indices.data(), indices.size());
    vertices.clear();
    indices.clear();
  };
  for (const Particle& p : particles_) {
    // Spin is clockwise in degrees, while the rotation formula below turns counter-clockwise in
    // radians, hence the minus.
    float half = p.size / 2, r = -glm::radians(p.rotation);
    float c = std::cos(r), s = std::sin(r);
    Color4B col = premultiplied(Color4F{p.color.r * tint.r / 255.f, p.color.g * tint.g / 255.f,
                                        p.color.b * tint.b / 255.f, p.color.a * opacity});
    auto base = uint16_t(vertices.size());
    const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
    for (int k = 0; k < 4; ++k) {
      Vec2 q = p.position + Vec2(corners[k].x * c - corners[k].y * s, corners[k].x * s + corners[k].y * c);
      vertices.push_back({Vec3(transform * glm::vec4(q, 0, 1)), col, uv[k]});
    }
    indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2), uint16_t(base + 1),
                                   uint16_t(base + 3)});
    // Indices are 16-bit and the renderer drops a call with more than 65536 vertices, so the
    // squares go out in groups of 15000. Clearing the lists restarts base at 0 for the next group.
    if (vertices.size() >= 60000) send();
  }
  if (!vertices.empty()) send();
}

std::string ParticleSystem::describe() const {
  return fmt::format("\"particles\": {}, \"active\": {}, \"duration\": {}", particles_.size(), active_, duration_);
}

}  // namespace engine
