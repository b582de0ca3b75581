/*
 * Turns reusable motion patterns into finished timeline keys. MotionLibrary::parse checks the
 * shape of the patterns and keeps their formulas as text; apply works the formulas out with the
 * numbers of one use and hands the resulting timelines to an AnimationBuilder. The builder gathers
 * timelines from several sources, refuses a second source for the same timeline, and toJson writes
 * them out with translations scaled. The library has to be loaded before apply can find a motion,
 * and one builder stands for one animation. Reading and applying report a failure as false with
 * the reason in `error`.
 */
#include "rigs/Motions.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "rigs/Expression.h"

namespace bake::rigs {

using nlohmann::json;

namespace {

// Short numbers in the skeleton file: sums such as 0.1 + 0.2 should not spell out their rounding.
double tidy(double v) {
  double r = std::round(v * 10000) / 10000;
  // A tiny negative such as -0.00001 rounds to minus zero, which compares equal to 0 and is
  // replaced here, so the file never shows "-0.0".
  return r == 0 ? 0 : r;
}

// A JSON number is taken as it stands; text goes through the formula evaluator with the parameter
// values as its names, so 0.5 and "period / 2" may stand in the same field.
bool number(const json& value, const std::map<std::string, double>& names, double& out, std::string& error) {
  if (value.is_number()) {
    out = value.get<double>();
    return true;
  }
  if (value.is_string()) return evaluate(value.get<std::string>(), names, out, error);
  error = "the value " + value.dump() + " is neither a number nor a formula";
  return false;
}

std::string list(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

bool AnimationBuilder::add(const std::string& kind, const std::string& target, const std::string& timeline, json keys,
                           const std::string& source, std::string& error) {
  // The lookup creates an empty entry when there is none, so an empty source marks a timeline that
  // is still free. Callers must therefore pass a source that is not empty, or a later add would
  // overwrite their keys unnoticed.
  auto& slot = timelines_[kind][target][timeline];
  if (!slot.source.empty()) {
    error = "the " + timeline + " of " + target + " is keyed by both " + slot.source + " and " + source;
    return false;
  }
  slot = {std::move(keys), source};
  return true;
}

json AnimationBuilder::toJson(double scale) const {
  nlohmann::json out = nlohmann::json::object();
  for (auto& [kind, targets] : timelines_)
    for (auto& [target, timelines] : targets)
      for (auto& [name, timeline] : timelines) {
        // Scaling works on a copy, so the builder keeps drawing units and can be written again at
        // another scale.
        nlohmann::json keys = timeline.keys;
        if (name == "translate")
          for (auto& key : keys)
            for (const char* axis : {"x", "y"})
              if (key.contains(axis)) key[axis] = tidy(key[axis].get<double>() * scale);
        out[kind][target][name] = keys;
      }
  if (!drawOrder_.is_null()) out["drawOrder"] = drawOrder_;
  out["duration"] = tidy(duration_);
  return out;
}

bool MotionLibrary::load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  // With exceptions off, a syntax error gives a discarded value, tested next, instead of a throw.
  json library = json::parse(in, nullptr, false);
  if (library.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  return parse(library, error);
}

// Motions are stored one by one under their names: a later library with the same name replaces the
// motion, and those read before a failure stay.
bool MotionLibrary::parse(const json& library, std::string& error) {
  if (!library.is_object()) {
    error = "the motions must be an object of named motions";
    return false;
  }
  for (auto& [name, m] : library.items()) {
    auto fail = [&](const std::string& reason) {
      error = "motion " + name + ": " + reason;
      return false;
    };
    if (!m.is_object()) return fail("not an object");
    Motion motion;
    // Held in a local because value() returns a copy, and items() only refers to it: looping over
    // the temporary's items would leave the loop with a dead object.
    const json params = m.value("params", json::object());
    for (auto& [pname, p] : params.items()) {
      // A missing min or max comes back as null, which is not a number, so one test covers both a
      // missing and a mistyped bound.
      if (!p.is_object() || !p.contains("default") || !p["default"].is_number() ||
          !p.value("min", json()).is_number() || !p.value("max", json()).is_number())
        return fail("parameter " + pname + " needs a default, a min and a max");
      Parameter parameter{p["default"].get<double>(), p["min"].get<double>(), p["max"].get<double>()};
      if (parameter.value < parameter.min || parameter.value > parameter.max)
        return fail("the default of " + pname + " is out of its range");
      motion.parameters[pname] = parameter;
    }
    if (!m.contains("duration") || !(m["duration"].is_string() || m["duration"].is_number()))
      return fail("no duration");
    // A plain number is turned back into text so that apply can evaluate both forms alike: 0.5
    // becomes "0.5".
    motion.duration = m["duration"].is_string() ? m["duration"].get<std::string>() : m["duration"].dump();
    const json checks = m.value("checks", json::array());
    for (auto& c : checks) {
      if (!c.is_object() || !c.value("value", json()).is_string() || !c.value("reason", json()).is_string())
        return fail("a check needs a value and a reason");
      // Without a "min" the check's value must come out at 0 or more when the motion is applied.
      motion.checks.push_back({c["value"], c["reason"], c.value("min", 0.0)});
    }
    motion.bone = m.value("bone", json());
    motion.slot = m.value("slot", json());
    if (motion.bone.is_null() && motion.slot.is_null()) return fail("keys neither a bone nor a slot");
    for (auto* pattern : {&motion.bone, &motion.slot})
      if (!pattern->is_null()) {
        if (!pattern->is_object()) return fail("its bone and slot keys must be objects of timelines");
        for (auto& [timeline, keys] : pattern->items())
          if (!keys.is_array() || keys.empty()) return fail("timeline " + timeline + " has no keys");
      }
    motions_[name] = std::move(motion);
  }
  return true;
}

std::vector<std::string> MotionLibrary::names() const {
  std::vector<std::string> out;
  for (auto& [name, m] : motions_) out.push_back(name);
  return out;
}

// Works in stages: collect the use's values, run the checks, work out the duration, test the
// targets, then write the keys. A failure in the last stage can leave some timelines in `into`, so
// the caller should drop that builder.
bool MotionLibrary::apply(const json& use, const Targets& targets, AnimationBuilder& into, std::string& error) const {
  if (!use.is_object() || !use.contains("motion") || !use["motion"].is_string()) {
    error = "a motion use needs \"motion\": " + use.dump();
    return false;
  }
  const std::string name = use["motion"];
  auto found = motions_.find(name);
  if (found == motions_.end()) {
    error = "unknown motion " + name + " (the library has " + list(names()) + ")";
    return false;
  }
  const Motion& motion = found->second;
  auto fail = [&](const std::string& reason) {
    error = name + ": " + reason;
    return false;
  };

  // Parameters: the motion's defaults, then the use's values; delay and repeat belong to every motion.
  std::map<std::string, double> values;
  std::map<std::string, Parameter> ranges = motion.parameters;
  // emplace leaves an existing entry alone, so a motion that declares its own "delay" or "repeat"
  // keeps its own default and range.
  ranges.emplace("delay", Parameter{0, 0, 60});
  ranges.emplace("repeat", Parameter{1, 1, 100});
  for (auto& [p, range] : ranges) values[p] = range.value;
  std::map<std::string, std::string> names;
  std::set<std::string> usedNames;
  std::string bone, slot;
  for (auto& [key, value] : use.items()) {
    if (key == "motion") continue;
    if (key == "bone" || key == "slot") {
      if (!value.is_string()) return fail("\"" + key + "\" must be a name");
      (key == "bone" ? bone : slot) = value.get<std::string>();
      continue;
    }
    // Text can only be a drawing name, and which names are wanted is known after the patterns are
    // expanded, so it is judged at the end. A quoted number such as "angle": "15" also lands here
    // and is refused there if no pattern asks for "$angle".
    if (value.is_string()) {
      names[key] = value.get<std::string>();
      continue;
    }
    auto range = ranges.find(key);
    if (range == ranges.end()) return fail("unknown parameter " + key);
    if (!value.is_number()) return fail("parameter " + key + " must be a number, not " + value.dump());
    double v = value.get<double>();
    // Both ends of the range are allowed. The repeat count must also be whole, since it is cut to
    // an int below: 2.5 is refused, not shortened to 2.
    if (v < range->second.min || v > range->second.max || (key == "repeat" && v != std::floor(v)))
      return fail("parameter " + key + " = " + value.dump() + " is out of " + json(range->second.min).dump() + " to " +
                  json(range->second.max).dump());
    values[key] = v;
  }
  for (auto& check : motion.checks) {
    double v;
    if (!evaluate(check.value, values, v, error)) return fail(error);
    if (v < check.min) return fail(check.reason);
  }
  double duration;
  if (!evaluate(motion.duration, values, duration, error)) return fail(error);
  if (duration <= 0) return fail("its duration is not positive");

  if (bone.empty() && slot.empty())
    return fail(std::string("needs a ") + (motion.bone.is_null() ? "\"slot\"" : "\"bone\""));
  if (!bone.empty() && motion.bone.is_null()) return fail("moves slots, not bones: give \"slot\"");
  if (!slot.empty() && motion.slot.is_null()) return fail("moves bones, not slots: give \"bone\"");
  if (!bone.empty() && !targets.bones.count(bone)) return fail("unknown bone " + bone);
  if (!slot.empty() && !targets.slots.count(slot)) return fail("unknown slot " + slot);

  double delay = values["delay"];
  int repeat = int(values["repeat"]);
  // One key of the pattern, its formulas worked out and its time moved to the given copy.
  auto expand = [&](const json& pattern, double offset, json& key) {
    key = json::object();
    for (auto& [field, value] : pattern.items()) {
      if (field == "curve") {
        // Copied untouched: a curve's name is not a formula and would fail as an unknown name.
        key[field] = value;
      } else if (field == "name") {
        std::string text = value.is_string() ? value.get<std::string>() : "";
        if (!text.empty() && text[0] == '$') {
          std::string param = text.substr(1);
          // Noted even when the use gives no such name, so the final check compares against what
          // the patterns really ask for.
          usedNames.insert(param);
          if (names.count(param)) {
            text = names[param];
          } else if (param == "open" && !targets.slots.at(slot).empty()) {
            text = targets.slots.at(slot).front();  // the set-up drawing
          } else {
            return fail("needs \"" + param + "\", the name of a drawing of " + slot);
          }
        }
        auto& drawings = targets.slots.at(slot);
        if (std::find(drawings.begin(), drawings.end(), text) == drawings.end())
          return fail("slot " + slot + " has no drawing " + text);
        key[field] = text;
      } else {
        double v;
        if (!number(value, values, v, error)) return fail(error);
        // The offset is the delay plus the copies before this one: with delay 1 and duration 0.5,
        // the third copy starts at 2, so a key at 0.25 lands on 2.25.
        if (field == "time") v += offset;
        key[field] = tidy(v);
      }
    }
    return true;
  };
  auto addTimelines = [&](const json& pattern, const std::string& kind, const std::string& target) {
    for (auto& [timeline, keysPattern] : pattern.items()) {
      json keys = json::array();
      for (int copy = 0; copy < repeat; ++copy) {
        for (size_t i = 0; i < keysPattern.size(); ++i) {
          json key;
          if (!expand(keysPattern[i], delay + copy * duration, key)) return false;
          // Copies meet end to start: the next copy's first key takes the place of this one's last.
          if (i == 0 && !keys.empty() && keys.back()["time"] == key["time"]) keys.erase(keys.size() - 1);
          // Equal times within one copy are let through; only a step back is an error.
          if (!keys.empty() && key["time"].get<double>() < keys.back()["time"].get<double>())
            return fail("the keys of its " + timeline + " go back in time");
          keys.push_back(key);
        }
      }
      // Two uses of the same motion on one target collide here as well, since they key the same
      // timeline.
      if (!into.add(kind, target, timeline, keys, "motion " + name, error)) return false;
    }
    return true;
  };
  if (!bone.empty() && !addTimelines(motion.bone, "bones", bone)) return false;
  if (!slot.empty() && !addTimelines(motion.slot, "slots", slot)) return false;
  for (auto& [param, value] : names)
    if (!usedNames.count(param)) return fail("unknown parameter " + param);
  // The animation lasts at least until the last copy is over, even if its keys stop earlier: delay
  // 1 and three copies of 0.5 give 2.5.
  into.extend(delay + repeat * duration);
  return true;
}

}  // namespace bake::rigs
