#pragma once

#include "app/Options.h"

namespace platform {

// Opens the window, runs the game at 60 frames a second and answers with the process's exit code.
int runDesktop(const engine::LaunchOptions& options);

}  // namespace platform
