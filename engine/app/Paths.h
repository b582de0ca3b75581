#pragma once

#include <string>

namespace engine {

// The folder of the running executable, ending with '/' ("" when it cannot be told).
std::string executableFolder();

// The per-user data folder of an app: $XDG_DATA_HOME/APP, or ~/.local/share/APP when that is unset or relative.
std::string userDataFolder(const std::string& app);
std::string userDataFolder(const std::string& app, const char* xdgDataHome, const char* home);

// Creates the folder when missing and proves that a file can be written in it.
// "" when it can be used, otherwise why not, in words. A full disk is logged and counts as usable.
std::string prepareWritableFolder(const std::string& folder);

}  // namespace engine
