// Binding records: the default table, validity, and the scaled axis with its dead zone.
#include <gtest/gtest.h>

#include "input/binding_table.h"

namespace {

using yf::ButtonAxis;
using yf::ButtonInfo;

// Checks the binding records and their table as plain values, with no world or input device. The
// first tests take a default table, look actions up by name and replace records in it. The
// parameterized ones build single ButtonInfo records and check which inputs count as readable,
// which depends on the kind, the key code and the length of the axis name in characters, and how a
// raw axis value is scaled. CharacterCount is tested on its own with broken UTF-8 as well.
TEST(DefaultBindingTable, HoldsTheSevenActionsInOrderAllUnbound) {
  const yf::BindingTable table = yf::DefaultBindingTable();
  const std::vector<std::pair<std::string, ButtonAxis>> expected = {
      {"LookVertical", ButtonAxis::Axis},   {"LookHorizontal", ButtonAxis::Axis},
      {"MoveVertical", ButtonAxis::Axis},   {"MoveHorizontal", ButtonAxis::Axis},
      {"Fire", ButtonAxis::Button},         {"SwitchWeapons", ButtonAxis::Button},
      {"Pause", ButtonAxis::Button}};
  // Stops the test on a size mismatch, since the loop below indexes the entries by the expected
  // count.
  ASSERT_EQ(table.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& e = table.entries()[i];
    SCOPED_TRACE(e.action);
    EXPECT_EQ(e.action, expected[i].first);
    EXPECT_EQ(e.info.type(), expected[i].second);
    EXPECT_EQ(e.info.buttonKeyCode, -1);
    EXPECT_EQ(e.info.joystickAxis, "");
    EXPECT_FALSE(e.info.invertAxis);
    EXPECT_EQ(e.info.scaler, 1.0f);
    EXPECT_FALSE(e.info.HasReadableAxis());
    EXPECT_FALSE(e.info.HasReadableButton());
  }
}

TEST(DefaultBindingTable, EachCallIsAFreshCopy) {
  yf::BindingTable a = yf::DefaultBindingTable();
  // Find on a table that is not const gives a pointer into it, so this write changes the stored
  // record. A default table shared between calls would carry the 331 into the next line.
  a.Find("Fire")->buttonKeyCode = 331;
  EXPECT_EQ(yf::DefaultBindingTable().Find("Fire")->buttonKeyCode, -1);
}

TEST(BindingTable, KeysAreExactAndCaseSensitive) {
  const yf::BindingTable table = yf::DefaultBindingTable();
  EXPECT_NE(table.Find("Fire"), nullptr);
  // A miss gives a null pointer, so callers must check the result before using it. Neither a
  // different case nor a trailing space is forgiven.
  EXPECT_EQ(table.Find("fire"), nullptr);
  EXPECT_EQ(table.Find("Fire "), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
}

TEST(BindingTable, ReplaceSwapsTheWholeRecordOfAKnownActionOnly) {
  yf::BindingTable table = yf::DefaultBindingTable();
  EXPECT_TRUE(table.Replace("Pause", ButtonInfo(ButtonAxis::Button, 339, "JoystickY", true, 2)));
  const ButtonInfo& pause = *table.Find("Pause");
  EXPECT_EQ(pause.buttonKeyCode, 339);
  EXPECT_EQ(pause.joystickAxis, "JoystickY");
  EXPECT_TRUE(pause.invertAxis);
  EXPECT_EQ(pause.scaler, 2.0f);
  // An unknown action is refused and not added, which keeps the table at its seven entries.
  EXPECT_FALSE(table.Replace("Jump", ButtonInfo(ButtonAxis::Button, 330, "", false, 1)));
  EXPECT_EQ(table.size(), 7u);
}

struct ValidityCase {
  // The label becomes part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* label;
  ButtonAxis kind;
  int keyCode;
  const char* axis;
  // The two expectations are separate because a record of kind Both can be readable as an axis, as
  // a button, or as both at once.
  bool axisValid;
  bool buttonValid;
};

class ValidityTest : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(ValidityTest, FollowsKindKeyCodeAndAxisName) {
  const auto& c = GetParam();
  // Inversion and scale stay neutral here, as the cases vary only the kind, the key code and the
  // name.
  const ButtonInfo info(c.kind, c.keyCode, c.axis, false, 1);
  EXPECT_EQ(info.HasReadableAxis(), c.axisValid);
  EXPECT_EQ(info.HasReadableButton(), c.buttonValid);
}

// An axis name needs at least three characters, and a key code counts unless it is -1, so 0 is a
// valid button. The UTF-8 cases tell characters from bytes: two umlauts take four bytes and a
// four-byte character with a letter takes five, yet both are two characters and fail. The kind
// decides first, so an axis record with key code 331 still has no button.
INSTANTIATE_TEST_SUITE_P(
    Records, ValidityTest,
    ::testing::Values(
        ValidityCase{"AxisBound", ButtonAxis::Axis, -1, "JoystickX", true, false},
        ValidityCase{"AxisNameOfThreeCounts", ButtonAxis::Axis, -1, "Abc", true, false},
        ValidityCase{"AxisNameOfTwoIsNoAxis", ButtonAxis::Axis, -1, "Ab", false, false},
        ValidityCase{"AxisEmpty", ButtonAxis::Axis, -1, "", false, false},
        ValidityCase{"AxisKindIgnoresAKeyCode", ButtonAxis::Axis, 331, "", false, false},
        ValidityCase{"ButtonBound", ButtonAxis::Button, 331, "", false, true},
        ValidityCase{"ButtonMinusOneIsNoButton", ButtonAxis::Button, -1, "", false, false},
        ValidityCase{"ButtonKindIgnoresAnAxis", ButtonAxis::Button, -1, "JoystickX", false, false},
        ValidityCase{"ButtonAnyOtherCodeCounts", ButtonAxis::Button, 0, "", false, true},
        ValidityCase{"BothTakesEither", ButtonAxis::Both, 345, "3rdAxis", true, true},
        ValidityCase{"BothWithNeither", ButtonAxis::Both, -1, "", false, false},
        // Names are counted in characters, not UTF-8 bytes.
        ValidityCase{"TwoUmlautsAreTwoCharacters", ButtonAxis::Axis, -1, "\xC3\x84\xC3\x96", false, false},
        ValidityCase{"ThreeUmlautsAreThree", ButtonAxis::Axis, -1, "\xC3\x84\xC3\x96\xC3\x9C", true, false},
        ValidityCase{"TwoThreeByteCharacters", ButtonAxis::Axis, -1, "\xE6\x97\xA5\xE6\x9C\xAC", false, false},
        ValidityCase{"AFourByteCharacterAndALetter", ButtonAxis::Axis, -1, "\xF0\x9F\x8E\x84x", false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CharacterCount, CountsWellFormedSequencesAndEveryStrayByteAsOne) {
  EXPECT_EQ(yf::CharacterCount(""), 0u);
  EXPECT_EQ(yf::CharacterCount("JoystickX"), 9u);
  // C3 84 is one character and the x is the second. The letter x is no hex digit, so it ends the
  // escape before it.
  EXPECT_EQ(yf::CharacterCount("\xC3\x84x"), 2u);
  EXPECT_EQ(yf::CharacterCount("\xF0\x9F\x8E\x84"), 1u);
  EXPECT_EQ(yf::CharacterCount("\x80\x80\x80"), 3u);  // continuation bytes without a lead
  EXPECT_EQ(yf::CharacterCount("\xC3x"), 2u);           // a lead byte whose sequence is cut off
  // E6 announces three bytes but only two are left, so neither joins the other: a, b, E6 and 97
  // make 4. The count must not read past the end to find the third.
  EXPECT_EQ(yf::CharacterCount("ab\xE6\x97"), 4u);     // a sequence cut short by the end
  EXPECT_EQ(yf::CharacterCount("a\x80"), 2u);          // a plain character never takes a continuation byte
}

struct AxisCase {
  const char* label;
  float raw;
  float scaler;
  bool invert;
  float expected;
};

class ScaleAxisTest : public ::testing::TestWithParam<AxisCase> {};

// The raw value is multiplied by the scaler first, and a result smaller than 0.01 in size becomes
// 0. So 0.02 at 0.4 gives 0.008 and reads 0, while 0.005 at 4 gives 0.02 and passes although its
// raw value is smaller. Inversion changes the sign: 0.5 at 0.5 becomes -0.25.
TEST_P(ScaleAxisTest, ScalesInvertsAndAppliesTheDeadZoneToTheScaledValue) {
  const auto& c = GetParam();
  const ButtonInfo info(ButtonAxis::Axis, -1, "JoystickX", c.invert, c.scaler);
  // The comparison allows a few units of float rounding, which products such as 0.005 times 4
  // need.
  EXPECT_FLOAT_EQ(info.ScaleAxis(c.raw), c.expected);
}

// The edge itself belongs to the live range: 0.01 passes and -0.009 does not. A negative scaler
// flips the sign without the invert flag, so 0.5 at -2 gives -1.
INSTANTIATE_TEST_SUITE_P(
    Values, ScaleAxisTest,
    ::testing::Values(
        AxisCase{"SmallRawAtScaleOneReadsZero", 0.005f, 1.0f, false, 0.0f},
        AxisCase{"ScaledBelowDeadZoneReadsZero", 0.02f, 0.4f, false, 0.0f},
        AxisCase{"HalfAtHalfInverted", 0.5f, 0.5f, true, -0.25f},
        AxisCase{"SmallRawScaledUpPassesTheDeadZone", 0.005f, 4.0f, false, 0.02f},
        AxisCase{"NegativeBelowDeadZoneReadsZero", -0.009f, 1.0f, false, 0.0f},
        AxisCase{"AtTheDeadZoneEdgePasses", 0.01f, 1.0f, false, 0.01f},
        AxisCase{"FullNegativeInverted", -1.0f, 1.0f, true, 1.0f},
        AxisCase{"ZeroScaleReadsZero", 0.8f, 0.0f, false, 0.0f},
        AxisCase{"NegativeScaleFlips", 0.5f, -2.0f, false, -1.0f}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
