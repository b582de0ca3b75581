/*
 * Passes lines on to spdlog; missing() also tells the one observer that is set, if there is one.
 */
#include "core/Log.h"

#include <spdlog/spdlog.h>

#include <cstdarg>
#include <vector>

namespace engine::log {

namespace {
MissingObserver& missingObserver() {
  static MissingObserver observer;
  return observer;
}
}  // namespace

void write(std::string_view line) { spdlog::info("{}", line); }

void printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring uses up an argument list, so it works on a copy and leaves args for the real
  // formatting. A text of 5 characters gets a buffer of 6, for the terminator.
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(size > 0 ? size + 1 : 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  write(buffer.data());
}

void missing(std::string_view what, std::string_view reason) {
  spdlog::warn("{}: {}", what, reason);
  if (missingObserver()) missingObserver()(std::string(what));
}

void setMissingObserver(MissingObserver observer) { missingObserver() = std::move(observer); }

}  // namespace engine::log
