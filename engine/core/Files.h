#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;

// Finds files by relative name in the search paths (first match wins) and owns the writable folder.
class Files {
 public:
  static Files& instance();

  void setSearchPaths(std::vector<std::string> paths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  void setWritablePath(const std::string& path);  // ends with '/'
  const std::string& writablePath() const { return writablePath_; }

  // Absolute path of a relative name, or "" when no search path has it. Absolute names are checked as they are.
  std::string fullPath(const std::string& name) const;
  bool exists(const std::string& name) const { return !fullPath(name).empty(); }

  // The whole file, or nothing; a missing file is logged as missing when `report` is set.
  std::optional<Bytes> read(const std::string& name, bool report = true) const;
  std::optional<std::string> readText(const std::string& name, bool report = true) const;

  // Writes through a temporary file and a rename, so a crash leaves the old or the new file whole.
  static bool writeAtomically(const std::string& path, const void* data, size_t size);

 private:
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace engine
