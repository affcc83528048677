#pragma once
// Engine-internal: the crunch of boots on packed snow, for the footsteps, the jump and the
// landing. A crunch is a cloud of tiny crackles (ice grains breaking) over a soft thump of the
// snow giving way, shaped heel then toe for a step.
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// "footstep1" .. "footstep4", "jump", "land": the same on every run.
std::vector<AudioClip> SnowCrunchClips();

}  // namespace engine
