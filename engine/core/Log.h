#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

void write(std::string_view line);

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
  write(fmt::format(format, std::forward<Args>(args)...));
}

// The game's printf-style log line, kept as it stands.
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line for a file, frame, skin, bone or animation that was asked for and is not there.
void missing(std::string_view what, std::string_view reason = "not found");

// Observers of missing assets (the playtest driver reports them as events).
using MissingObserver = std::function<void(const std::string&)>;
void setMissingObserver(MissingObserver observer);

}  // namespace engine::log
