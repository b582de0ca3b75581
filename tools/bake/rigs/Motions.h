#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace bake::rigs {

// What a rig's animations may name: its bones, and its slots with their drawings (the set-up one first).
struct Targets {
  std::set<std::string> bones;
  std::map<std::string, std::vector<std::string>> slots;
};

// One animation being put together from motions and the rig's own keys, in the engine's timeline format.
class AnimationBuilder {
 public:
  // Adds a timeline of keys to a bone ("bones") or slot ("slots"); false when another source already keys it.
  bool add(const std::string& kind, const std::string& target, const std::string& timeline, nlohmann::json keys,
           const std::string& source, std::string& error);
  void setDrawOrder(nlohmann::json keys) { drawOrder_ = std::move(keys); }
  void extend(double end) { duration_ = std::max(duration_, end); }
  double duration() const { return duration_; }
  // The animation as the skeleton file holds it; translations are multiplied by `scale`.
  nlohmann::json toJson(double scale) const;

 private:
  struct Timeline {
    nlohmann::json keys;
    std::string source;
  };
  std::map<std::string, std::map<std::string, std::map<std::string, Timeline>>> timelines_;  // kind, target, name
  nlohmann::json drawOrder_;
  double duration_ = 0;
};

// The reusable motions (art/rigs/motions.json): each a key pattern written over named parameters.
class MotionLibrary {
 public:
  bool load(const std::string& file, std::string& error);
  bool parse(const nlohmann::json& library, std::string& error);
  bool has(const std::string& name) const { return motions_.count(name) > 0; }
  std::vector<std::string> names() const;

  // Turns one use, such as {"motion": "wag", "bone": "tail", "angle": 15}, into keys of the animation.
  bool apply(const nlohmann::json& use, const Targets& targets, AnimationBuilder& into, std::string& error) const;

 private:
  struct Parameter {
    double value = 0, min = 0, max = 0;
  };
  struct Check {
    std::string value, reason;
    double min = 0;
  };
  struct Motion {
    std::map<std::string, Parameter> parameters;
    std::string duration;
    std::vector<Check> checks;
    nlohmann::json bone, slot;  // timeline name -> key pattern, for a bone and for a slot
  };
  std::map<std::string, Motion> motions_;
};

}  // namespace bake::rigs
