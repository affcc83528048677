/*
 * Defines an empty RegisterStorageTypes, so calling it registers nothing.
 */
#include "engine/storage/storage_types.h"

namespace engine {

void RegisterStorageTypes() {}

}  // namespace engine
