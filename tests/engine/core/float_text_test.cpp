/*
 * Checks number-to-text conversion both ways: the shortest text that restores a float, text with a
 * given number of digits, and a parser that takes a whole text or refuses it.
 */
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(FloatText, ShortestTextReadsBackAsTheSameFloat) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},       {1.0f, "1"},         {0.1f, "0.1"},        {-2.5f, "-2.5"},
      {1.0f / 3, "0.33333334"}, {16777216.0f, "16777216"}, {1e-7f, "1e-07"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestFloatText(c.value), c.text) << c.value;
    // One third needs eight digits, 0.33333334, to come back as the same float.
    EXPECT_EQ(std::strtof(ShortestFloatText(c.value).c_str(), nullptr), c.value);
  }
}

TEST(FloatText, SignificantDigitsAsPrintfWritesThem) {
  EXPECT_EQ(FloatText(0.123456789, 7), "0.1234568");
  EXPECT_EQ(FloatText(2.0, 7), "2");
  // Ten integer digits do not fit in seven, so 1.23456789e9 is rounded and takes the exponent
  // form.
  EXPECT_EQ(FloatText(1234567890.0, 7), "1.234568e+09");
}

TEST(FloatText, ReadsOnlyWholeDecimalNumbers) {
  const struct {
    const char* text;
    bool reads;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},   {"-0.25", true, -0.25}, {"3e2", true, 300}, {"1e+2", true, 100},
      {".5", true, 0.5},    {"+1", false, 0},       {" 1", false, 0},   {"1 ", false, 0},
      {"", false, 0},       {"-", false, 0},        {"0x10", false, 0}, {"1.5x", false, 0},
      {"--1", false, 0},    {"1e999", false, 0},
  };
  for (const auto& c : cases) {
    // No row parses to -7, so a refused text that still wrote a number, even 0, would show.
    double d = -7;
    float f = -7;
    EXPECT_EQ(ParseDoubleText(c.text, d), c.reads) << '"' << c.text << '"';
    EXPECT_EQ(ParseFloatText(c.text, f), c.reads) << '"' << c.text << '"';
    if (c.reads) {
      EXPECT_EQ(d, c.value);
      EXPECT_EQ(f, float(c.value));
    } else {
      EXPECT_EQ(d, -7) << "a refused text leaves the number as it was";
    }
  }
  float f = 0;
  // 1e39 still fits a double, but the largest float is about 3.4e38; the word inf, by contrast, is
  // read as a value.
  EXPECT_TRUE(ParseFloatText("1e39", f) == false) << "beyond a float's range";
  EXPECT_TRUE(ParseFloatText("inf", f) && std::isinf(f));
}

}  // namespace
}  // namespace engine
