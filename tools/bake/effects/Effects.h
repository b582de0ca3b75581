#pragma once

#include "Job.h"

namespace bake {

// One job per sound effect listed in art/effects/effects.json: each makes one MP3 under the output folder.
void planEffects(const Context& context, Plan& plan);

}  // namespace bake
