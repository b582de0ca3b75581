/*
 * Finds names in an ordered list of folders and reads or replaces whole files. Stored folders end
 * with a slash unless empty, so a path is made by plain joining.
 */
#include "core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Log.h"

namespace engine {

namespace fs = std::filesystem;

Files& Files::instance() {
  static Files files;
  return files;
}

static std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

void Files::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_.clear();
  for (auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void Files::addSearchPath(const std::string& path, bool front) {
  auto p = withSlash(path);
  // Erasing first keeps a folder from being listed twice, and lets a repeated call move it to the
  // other end.
  std::erase(searchPaths_, p);
  if (front)
    searchPaths_.insert(searchPaths_.begin(), p);
  else
    searchPaths_.push_back(p);
}

void Files::setWritablePath(const std::string& path) { writablePath_ = withSlash(path); }

std::string Files::fullPath(const std::string& name) const {
  if (name.empty()) return {};
  std::error_code error;
  if (name.front() == '/') return fs::is_regular_file(name, error) ? name : std::string();
  for (const auto& dir : searchPaths_) {
    auto candidate = dir + name;
    // With the error code, a folder that cannot be examined counts as no match instead of
    // throwing.
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

std::optional<Bytes> Files::read(const std::string& name, bool report) const {
  auto path = fullPath(name);
  if (path.empty()) {
    if (report) log::missing(name);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (report) log::missing(name, "cannot be read");
    return std::nullopt;
  }
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> Files::readText(const std::string& name, bool report) const {
  auto bytes = read(name, report);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Files::writeAtomically(const std::string& path, const void* data, size_t size) {
  auto temporary = path + ".part";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    // A write may take only part of the data, so the next one continues at done. An error leaves
    // done short of size, which fails the check below.
    auto n = ::write(fd, bytes + done, size - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = done == size && ::fsync(fd) == 0;
  // The close stands first so that the descriptor is released even when ok is already false.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace engine
