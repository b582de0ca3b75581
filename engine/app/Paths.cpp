#include "app/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::string executableFolder() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path().string() + "/";
}

std::string userDataFolder(const std::string& app, const char* xdgDataHome, const char* home) {
  // The XDG rules ignore a relative value.
  if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / app).string();
  std::string base = home && *home ? home : ".";
  return (fs::path(base) / ".local" / "share" / app).string();
}

std::string userDataFolder(const std::string& app) {
  return userDataFolder(app, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

namespace {

// A full disk is no reason to refuse the folder: the game plays on and keeps in memory what it cannot save, and
// saves again once there is room.
bool diskIsFull(int why) { return why == ENOSPC || why == EDQUOT; }

std::string playOnAFullDisk(const std::string& folder) {
  log::info("the disk of {} is full: what cannot be saved is kept in memory for this run", folder);
  return {};
}

}  // namespace

std::string prepareWritableFolder(const std::string& folder) {
  if (folder.empty()) return "no folder was given";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error && diskIsFull(error.value())) return playOnAFullDisk(folder);
  if (error) return error.message();
  if (!fs::is_directory(folder, error)) return "it is not a folder";
  // Permission bits do not tell the whole story (read-only mounts, root), so really write a file.
  fs::path probe = fs::path(folder) / (".write-test-" + std::to_string(::getpid()));
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out || !(out << "ok") || !out.flush()) {
      int why = errno;
      out.close();
      fs::remove(probe, error);
      if (diskIsFull(why)) return playOnAFullDisk(folder);
      return why ? std::strerror(why) : "a file cannot be written there";
    }
  }
  fs::remove(probe, error);
  return {};
}

}  // namespace engine
