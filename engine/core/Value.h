/*
 * Holds one of seven alternatives in a variant, with implicit constructors to fill it, tests for
 * the type held and converting accessors. Lists and maps sit behind shared pointers, so copying a
 * value shares its container.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// The engine's generic value: what property lists hold and what events carry.
class Value {
 public:
  Value() = default;
  Value(bool b) : data_(b) {}
  Value(int i) : data_(i) {}
  // Floats are widened, so isDouble() is true for them and there is no separate float type to
  // test.
  Value(float f) : data_(double(f)) {}
  Value(double d) : data_(d) {}
  // Without this overload a string literal would become a bool, since the language prefers the
  // built-in pointer conversion to building a std::string.
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(ValueVector v) : data_(std::make_shared<ValueVector>(std::move(v))) {}
  Value(ValueMap m) : data_(std::make_shared<ValueMap>(std::move(m))) {}

  bool isNull() const { return data_.index() == 0; }
  bool isBool() const { return std::holds_alternative<bool>(data_); }
  bool isInt() const { return std::holds_alternative<int>(data_); }
  bool isDouble() const { return std::holds_alternative<double>(data_); }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return std::holds_alternative<std::string>(data_); }
  bool isVector() const { return std::holds_alternative<std::shared_ptr<ValueVector>>(data_); }
  bool isMap() const { return std::holds_alternative<std::shared_ptr<ValueMap>>(data_); }

  // Conversions that never fail: numbers from strings and booleans, strings from numbers.
  bool asBool() const;
  int asInt() const;
  float asFloat() const { return float(asDouble()); }
  double asDouble() const;
  std::string asString() const;
  const ValueVector& asVector() const;
  const ValueMap& asMap() const;

  // A map's entry, or a null value.
  const Value& operator[](const std::string& key) const;

 private:
  // The empty alternative comes first, which makes a default-constructed value null; isNull()
  // relies on its index being 0.
  std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<ValueVector>, std::shared_ptr<ValueMap>>
      data_;
};

}  // namespace engine
