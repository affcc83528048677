#pragma once
// Reading a whole file the game was given (a scene, an input script, a controls file, the
// preferences store) with a size limit, so that no file, however large or endless (/dev/zero, a
// pipe), can make the game read without end. Every reader names its limit.
#include <cstddef>
#include <string>

#include "engine/core/status.h"

namespace engine {

// Limits of the files the game reads.
inline constexpr size_t kMaxSceneFileBytes = 16u << 20;      // a scene or template file
inline constexpr size_t kMaxScriptFileBytes = 16u << 20;     // an input script or a scenario
inline constexpr size_t kMaxControlsFileBytes = 64u << 10;   // a controls file (seven short lines)
inline constexpr size_t kMaxSettingsFileBytes = 64u << 10;   // small settings files
inline constexpr size_t kMaxPreferencesBytes = 1u << 20;     // the preferences store
inline constexpr size_t kMaxShaderFileBytes = 1u << 20;      // a shader source

// The whole of the regular file at `path` into `out`. When it cannot be read whole within
// `maxBytes`, `out` is left empty and the status has one problem of the file saying why ("cannot
// be opened: ...", "is not a regular file", "is larger than the limit of N bytes").
Status ReadFileLimited(const std::string& path, size_t maxBytes, std::string& out);

// "16 MB", "64 KB", "100 bytes": a limit as a message shows it.
std::string ByteCountText(size_t bytes);

}  // namespace engine
