// The JSON reader every file from outside goes through: nesting limited while parsing, keys
// given twice reported, and errors that never quote the file.
#include "engine/data/json_read.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::kMaxJsonDepth;
using engine::ParseJsonText;
using json = nlohmann::json;

std::string Nested(size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonRead, NestingUpToTheLimitReadsAndOneLevelMoreIsRefused) {
  json out;
  EXPECT_TRUE(ParseJsonText(Nested(kMaxJsonDepth), out).ok());
  EXPECT_TRUE(out.is_array());
  const engine::Status r = ParseJsonText(Nested(kMaxJsonDepth + 1), out);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(out.is_discarded());
  EXPECT_NE(r.firstMessage().find("nested deeper than the limit of 256 levels"), std::string::npos) << r.firstMessage();
  // Objects count as levels too.
  std::string objects;
  for (size_t i = 0; i <= kMaxJsonDepth; ++i) objects += R"({"a":)";
  objects += "1" + std::string(kMaxJsonDepth + 1, '}');
  EXPECT_FALSE(ParseJsonText(objects, out).ok());
  EXPECT_TRUE(out.is_discarded());
}

// A file the size of the readers' limit made of nothing but openings: refused at the first
// level too many, long before the whole file is looked at, so it costs no memory to speak of.
TEST(JsonRead, SixteenMegabytesOfOpeningsAreRefusedAtTheLimit) {
  json out;
  const engine::Status r = ParseJsonText(std::string(16u << 20, '['), out);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.firstMessage().find("nested deeper"), std::string::npos) << r.firstMessage();
}

// What a document takes once read is bounded by its text's size: a file of empty objects (the
// most values a byte can make) is refused, a dense recording of the game's own reads.
TEST(JsonRead, ADocumentOfMoreValuesThanItsSizeAllowsIsRefused) {
  json out;
  std::string empties = "[";
  for (int i = 0; i < 1000000; ++i) empties += "{},";
  empties += "{}]";
  const engine::Status r = ParseJsonText(empties, out);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.firstMessage().find("would take more than"), std::string::npos) << r.firstMessage();
  std::string recording = R"({"deltas": [)";
  for (int i = 0; i < 20000; ++i) recording += "0.016666668,";
  recording += R"(0.1], "events": [)";
  for (int i = 1; i <= 20000; ++i) recording += R"({"frame":)" + std::to_string(i) + R"(,"type":"mouseMotion","dx":3,"dy":-1},)";
  recording += R"({"frame":1,"type":"focus","value":true}]})";
  EXPECT_TRUE(ParseJsonText(recording, out).ok());
}

TEST(JsonRead, SyntaxErrorsNameLineAndColumnButNotTheText) {
  json out;
  const std::string secret = "root:x:0:0:root:/root:/bin/bash";
  for (const std::string& text : {secret, "{\"a\": \"" + secret, "[1, 2, " + secret + "]"}) {
    const engine::Status r = ParseJsonText(text, out);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.firstMessage().find("parse error at line 1, column"), std::string::npos) << r.firstMessage();
    EXPECT_EQ(r.firstMessage().find("root"), std::string::npos) << r.firstMessage();
  }
}

TEST(JsonRead, KeysGivenTwiceAreReportedWhereTheyAreAndTheLastIsKept) {
  json out;
  const engine::Status r =
      ParseJsonText(R"({"a": [1, {"b": 1, "c": 2, "b": 3}], "a2": {"x": {}, "x": 5}})", out, "f.json");
  ASSERT_FALSE(out.is_discarded());
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].message, "key \"b\" given twice in /a/1");
  EXPECT_EQ(r.errors[1].message, "key \"x\" given twice in /a2");
  // Each names the file, the object and the key.
  EXPECT_EQ(r.errors[0].file, "f.json");
  EXPECT_EQ(r.errors[0].objectPath, "/a/1");
  EXPECT_EQ(r.errors[0].field, "b");
  EXPECT_EQ(out["a"][1]["b"], 3);
  EXPECT_EQ(out["a2"]["x"], 5);
  EXPECT_EQ(ParseJsonText(R"({"a": 1, "a": 2})", out).errors.at(0).objectPath, "the top level");
  // The same key in different objects is no repeat.
  EXPECT_TRUE(ParseJsonText(R"([{"k": 1}, {"k": 2}, {"k": {"k": 3}}])", out).ok());
}

TEST(JsonRead, ReadsWhatTheLibraryReads) {
  json out;
  const std::string text = R"({"s": "t\u00e9", "i": -5, "u": 18446744073709551615, "f": 3.4028235e38, "n": null, "l": [true, false, []]})";
  ASSERT_TRUE(ParseJsonText(text, out).ok());
  EXPECT_EQ(out, json::parse(text));
  EXPECT_TRUE(out["u"].is_number_unsigned());
}

}  // namespace
