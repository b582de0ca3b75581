#pragma once

#include <string>
#include <vector>

#include "Job.h"

namespace bake {

// The spoken numbers: "number/<Code>/<N>.mp3" for 0 to 30 in every language, from the sheets in art/voices/, and the
// English copies in "sounds/number/En/" for 1 to 30 that the tower game loads by that folder.
void planVoices(const Context& context, Plan& plan);

namespace voices {

// The language codes, which are also the folder names of the voices.
const std::vector<std::string>& languages();

}  // namespace voices
}  // namespace bake
