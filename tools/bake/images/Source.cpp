/*
 * Finds source files by extension, loads JSON and turns full paths into the names that messages
 * and outputs carry. The functions share no state and need no order of calls. Failures come back
 * as values: a folder that isn't there gives an empty list, and readJson returns false with a
 * reason that doesn't name the file.
 */
#include "images/Source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bake::images {

namespace fs = std::filesystem;

std::vector<std::string> sourceFiles(const std::string& folder, const std::vector<std::string>& extensions) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    auto ext = entry.path().extension().string();
    if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool readJson(const std::string& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    // The first true keeps exceptions on, which the catch below relies on.
    out = nlohmann::json::parse(text.str(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  return true;
}

std::string shown(const std::string& path, const std::string& artDir) {
  auto parent = fs::path(artDir).lexically_normal().parent_path();
  auto relative = fs::path(path).lexically_normal().lexically_relative(parent);
  // An empty result means the two paths can't be related, a leading ".." that the file lies
  // outside; both keep the path as given.
  if (relative.empty() || *relative.begin() == "..") return path;
  return relative.string();
}

std::string outputName(const std::string& file, const std::string& folder, const std::string& extension) {
  auto relative = fs::path(file).lexically_relative(folder);
  return relative.replace_extension(extension).string();
}

}  // namespace bake::images
