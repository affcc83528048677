/*
 * Returns the version macro as a string view, copying no text.
 */
#include "engine/core/application.h"

#include "version.h"

namespace engine {

std::string_view Application::version() { return YF_VERSION_STRING; }

}  // namespace engine
