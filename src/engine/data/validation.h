#pragma once
// Level-data problems and the validation context live in the core layer, so that every engine
// folder (physics too) can state its own limits; level-data code includes them from here.
#include "engine/core/validation.h"
