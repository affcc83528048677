// A programmer's mistake stops a checked build (debug, sanitizer) at its file and line; a
// release build compiles the check out, condition and all.
#include <gtest/gtest.h>

#include "engine/core/assert.h"

namespace {

TEST(Assert, AMistakeAbortsWhereChecksAreOnAndCostsNothingElsewhere) {
#if !defined(NDEBUG) || defined(YF_CHECKS)
  EXPECT_DEATH(YF_ASSERT(1 + 1 == 3, "sums add up"), "assert_test.cpp:[0-9]+: assertion failed: sums add up");
  YF_ASSERT(1 + 1 == 2, "sums add up");  // a kept promise costs nothing
#else
  int evaluated = 0;
  YF_ASSERT(++evaluated > 0, "not evaluated in a release build");
  EXPECT_EQ(evaluated, 0);
#endif
}

}  // namespace
