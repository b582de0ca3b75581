#pragma once

#include "Job.h"

namespace bake {

// Every kind of asset the game ships, each planned by its own folder.
void planAll(const Context& context, Plan& plan);

}  // namespace bake
