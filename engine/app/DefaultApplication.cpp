// Alone in its file so that the linker takes it only when nothing else defines createApplication().
#include "app/Demo.h"

namespace engine {

__attribute__((weak)) std::unique_ptr<Application> createApplication() { return createDemoApplication(); }

}  // namespace engine
