#pragma once

#include "Job.h"

namespace bake {

// Adds one job per rig file (art/**/NAME.rig.json): the drawing beside it becomes a skeleton file, its atlas and
// texture, with animations made of the motions in art/rigs/motions.json and the rig's own keys.
void planRigs(const Context& context, Plan& plan);

}  // namespace bake
