#include "common/GameUtils.h"

GameUtils* GameUtils::getInstance() {
  static GameUtils* instance = new GameUtils();
  return instance;
}

std::vector<std::string> GameUtils::split(const std::string& text, const std::string& delimiter) const {
  std::vector<std::string> pieces;
  // An empty delimiter would match everywhere; the text is then one piece.
  if (delimiter.empty()) return {text};
  size_t start = 0;
  for (size_t match = text.find(delimiter, start); match != std::string::npos; match = text.find(delimiter, start)) {
    pieces.push_back(text.substr(start, match - start));
    start = match + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}
