#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Utf8Case {
  std::string bytes;
  bool valid;
  std::string mended;
};

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  const Utf8Case cases[] = {
      {"plain", true, "plain"},
      {"Sn\xC3\xB8 \xE2\x9D\x84 \xF0\x9F\x8E\x86", true, "Sn\xC3\xB8 \xE2\x9D\x84 \xF0\x9F\x8E\x86"},
      {std::string("nul\0inside", 10), true, std::string("nul\0inside", 10)},
      {"\x91", false, r},                           // a lone continuation byte
      {"a\xFF" "b", false, "a" + r + "b"},            // never part of UTF-8
      {"\xC3", false, r},                           // cut short at the end
      {"\xC3(", false, r + "("},                    // cut short before another character
      {"\xC0\xAF", false, r + r},                   // an overlong '/'
      {"\xED\xA0\x80", false, r + r + r},           // a surrogate
      {"\xF4\x90\x80\x80", false, r + r + r + r},   // above U+10FFFF
      {"\xE2\x9D", false, r + r},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::IsValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(engine::ValidUtf8(c.bytes), c.mended) << c.bytes;
    EXPECT_TRUE(engine::IsValidUtf8(engine::ValidUtf8(c.bytes)));
  }
  // A view that ends inside a sequence is cut short there, whatever bytes follow in memory.
  const std::string euro = "\xE2\x82\xAC";
  const std::string_view firstTwo = std::string_view(euro).substr(0, 2);
  EXPECT_FALSE(engine::IsValidUtf8(firstTwo));
  EXPECT_EQ(engine::ValidUtf8(firstTwo), r + r);
}

}  // namespace
