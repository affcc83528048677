#pragma once
// YF_ASSERT(condition, message): a programmer's mistake (an engine call made in a way no data can
// cause), kept apart from Log::Warning, which is for bad data a run carries on past. Checked in
// debug builds and in the sanitizer build (YF_CHECKS), where a broken one names the file and
// line and aborts; compiled out of release builds, which carry on as the code after it says.
#if !defined(NDEBUG) || defined(YF_CHECKS)
#define YF_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::AssertionFailed(#condition, message, __FILE__, __LINE__))
#else
#define YF_ASSERT(condition, message) static_cast<void>(0)
#endif

namespace engine {

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine
