#pragma once

// The graphics library, for the renderer's own sources only: no public header includes it.
#include <GLES3/gl3.h>

namespace engine::gl {

// Whether a graphics context is current (set by GraphicsContext).
bool hasContext();
void setHasContext(bool on);

}  // namespace engine::gl
