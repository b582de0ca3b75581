/*
 * Converts whatever a value holds to the type asked for, falling back to false, zero or something
 * empty when there is no sensible conversion.
 */
#include "core/Value.h"

#include <fmt/core.h>

#include <cstdlib>

namespace engine {

namespace {
// Shared empties let the accessors below return references even when the value holds another type.
const ValueVector emptyVector;
const ValueMap emptyMap;
const Value nullValue;
}  // namespace

bool Value::asBool() const {
  if (isBool()) return std::get<bool>(data_);
  if (isInt()) return std::get<int>(data_) != 0;
  if (isDouble()) return std::get<double>(data_) != 0;
  if (isString()) {
    const auto& s = std::get<std::string>(data_);
    // Only these three texts are false; "0.0" and "False" count as true.
    return !(s.empty() || s == "0" || s == "false");
  }
  return false;
}

int Value::asInt() const {
  if (isInt()) return std::get<int>(data_);
  // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (isDouble()) return int(std::get<double>(data_));
  if (isBool()) return std::get<bool>(data_) ? 1 : 0;
  // Parsing stops at the first character that does not fit: "12px" gives 12 and "px" gives 0.
  if (isString()) return int(std::strtol(std::get<std::string>(data_).c_str(), nullptr, 10));
  return 0;
}

double Value::asDouble() const {
  if (isDouble()) return std::get<double>(data_);
  if (isInt()) return std::get<int>(data_);
  if (isBool()) return std::get<bool>(data_) ? 1 : 0;
  if (isString()) return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
  return 0;
}

std::string Value::asString() const {
  if (isString()) return std::get<std::string>(data_);
  if (isInt()) return std::to_string(std::get<int>(data_));
  if (isDouble()) return fmt::format("{}", std::get<double>(data_));
  if (isBool()) return std::get<bool>(data_) ? "true" : "false";
  return {};
}

const ValueVector& Value::asVector() const {
  return isVector() ? *std::get<std::shared_ptr<ValueVector>>(data_) : emptyVector;
}

const ValueMap& Value::asMap() const { return isMap() ? *std::get<std::shared_ptr<ValueMap>>(data_) : emptyMap; }

const Value& Value::operator[](const std::string& key) const {
  const auto& map = asMap();
  auto it = map.find(key);
  // A value that is no map looks up in the empty map, so chained lookups end in a null value
  // instead of failing.
  return it == map.end() ? nullValue : it->second;
}

}  // namespace engine
