#pragma once

#include <cstddef>
#include <string>

#include "core/Value.h"

namespace engine {

// XML property lists: dict, array, string, integer, real, true, false; date and data are kept as their text.
// A missing, truncated or garbled list is logged once, naming it, and reads as an empty value.
class PropertyList {
 public:
  // Through the search paths of Files.
  static Value read(const std::string& name);
  // The root dictionary, or an empty map when the list is unreadable or its root is something else.
  static ValueMap readMap(const std::string& name);
  // From bytes in memory; `name` is only for the log.
  static Value parse(const void* data, size_t size, const std::string& name);

  // The XML text of a value. Integers that do not fit 32 bits are read as reals; null entries are left out.
  static std::string write(const Value& value);
};

}  // namespace engine
