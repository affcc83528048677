#pragma once
// Whole-file replacement that a crash cannot tear: write a temporary file beside the target,
// flush it to disk, rename it over the target, flush the directory. At any moment the target
// is either the old file or the new one, whole.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/status.h"

namespace engine {

// The steps of an atomic write, in order.
enum class AtomicWriteStep { CreateTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncDirectory };

// Tests stand in for a crash with the step it comes before: the write stops there, leaving the
// files as a dying process would (a crash before WriteTemp's end leaves half the bytes in the
// temporary file). None: the write runs to its end.
using CrashBefore = std::optional<AtomicWriteStep>;

// Every temporary file of `path` starts with this: "NAME.tmp-" and six random characters, a new
// name each write, created exclusively, so nothing left in the way (an old temporary file, a
// directory of that name) can block or share a write.
std::string TempPrefixFor(const std::string& path);

// One problem of `path` when a step failed ("cannot rename ...: No space left on device") or the
// crash stopped it ("stopped by a crash before a step").
Status AtomicWriteFile(const std::string& path, std::string_view data, CrashBefore crash = std::nullopt);

}  // namespace engine
