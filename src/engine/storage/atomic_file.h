#pragma once
// Whole-file replacement that a crash cannot tear: write a temporary file beside the target,
// flush it to disk, rename it over the target, flush the directory. At any moment the target
// is either the old file or the new one, whole.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The steps of an atomic write, in order.
enum class AtomicWriteStep { CreateTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncDirectory };

// Tests stand in for a crash: the hook is asked before each step and returning true stops the
// write there, leaving the files as a dying process would (a crash at WriteTemp leaves half the
// bytes in the temporary file).
using CrashHook = std::function<bool(AtomicWriteStep)>;

// Every temporary file of `path` starts with this: "NAME.tmp-" and six random characters, a new
// name each write, created exclusively, so nothing left in the way (an old temporary file, a
// directory of that name) can block or share a write.
std::string TempPrefixFor(const std::string& path);

// False, with `error` set, when a step failed (or the crash hook stopped it).
bool AtomicWriteFile(const std::string& path, std::string_view data, std::string* error = nullptr,
                     const CrashHook& crashAt = {});

}  // namespace engine
