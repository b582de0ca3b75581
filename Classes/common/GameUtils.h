#pragma once

#include <string>
#include <vector>

// Carries the string splitter.
class GameUtils {
 public:
  static GameUtils* getInstance();

  // The pieces of the text between delimiters; after a match the search goes on one character past its start.
  // A text ending with the delimiter gives an empty last piece; a text without it gives itself.
  std::vector<std::string> split(const std::string& text, const std::string& delimiter) const;

 private:
  GameUtils() = default;
};
