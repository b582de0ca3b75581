#include "Planners.h"

#ifdef BAKE_HAS_VOICES
#include "voices/Voices.h"
#endif
#ifdef BAKE_HAS_MUSIC
#include "music/Music.h"
#endif
#ifdef BAKE_HAS_EFFECTS
#include "effects/Effects.h"
#endif
#ifdef BAKE_HAS_IMAGES
#include "images/Images.h"
#endif
#ifdef BAKE_HAS_RIGS
#include "rigs/Rigs.h"
#endif

namespace bake {

void planAll(const Context& context, Plan& plan) {
#ifdef BAKE_HAS_VOICES
  planVoices(context, plan);
#endif
#ifdef BAKE_HAS_MUSIC
  planMusic(context, plan);
#endif
#ifdef BAKE_HAS_EFFECTS
  planEffects(context, plan);
#endif
#ifdef BAKE_HAS_IMAGES
  planImages(context, plan);
#endif
#ifdef BAKE_HAS_RIGS
  planRigs(context, plan);
#endif
  (void)context;
  (void)plan;
}

}  // namespace bake
