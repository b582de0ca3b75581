/*
 * Fills one shared Plan for the bake by calling the planner of each kind of asset in turn with the
 * same context.
 */
#include "Planners.h"

#include "digits/Digits.h"
#include "effects/Effects.h"
#include "images/Images.h"
#include "music/Music.h"
#include "pictures/Pictures.h"
#include "rigs/Rigs.h"
#include "voices/Voices.h"

namespace bake {

void planAll(const Context& context, Plan& plan) {
  planVoices(context, plan);
  planMusic(context, plan);
  planEffects(context, plan);
  planImages(context, plan);
  planRigs(context, plan);
  planDigits(context, plan);
  planPictures(context, plan);
}

}  // namespace bake
