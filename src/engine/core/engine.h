#pragma once
// Everything a game component needs from the engine's core, in one include.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/reflect.h"
