#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {

// Builds a node tree from a layout file (the format is described in README.md next to this file).
class LayoutReader {
 public:
  // The root node, whose source is the file name; nullptr and one missing line naming the file when it is missing
  // or not a layout.
  static Ptr<Node> load(const std::string& file);
  // The same from the file's text; `file` names it in the log and becomes the root's source.
  static Ptr<Node> parse(const std::string& text, const std::string& file);
};

}  // namespace engine
