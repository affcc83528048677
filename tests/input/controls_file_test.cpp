// The controls file's line rules, read over a table that already holds bindings, and the
// written form read back.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/storage/scratch_dir.h"
#include "input/controls_file.h"

namespace {

using yf::ButtonAxis;
using yf::ButtonInfo;

// Bindings already in force before a line is read, so a skipped line shows as "unchanged".
yf::BindingTable TableInForce() {
  // The two presets differ from the defaults and from what the cases write. A line that was
  // skipped, one that was applied and one that reset the record can so be told apart.
  yf::BindingTable table = yf::DefaultBindingTable();
  table.Replace("Fire", ButtonInfo(ButtonAxis::Button, 335, "", false, 1));
  // An axis record carries -1 as its key code, the mark for no button.
  table.Replace("LookHorizontal", ButtonInfo(ButtonAxis::Axis, -1, "JoystickY", false, 1));
  return table;
}

// A single line, and the record its action should hold afterwards.
struct LineCase {
  const char* label;
  std::string line;
  const char* action;  // the record looked at afterwards
  int keyCode;
  const char* axis;
  bool invert;
  float scaler;
  // True for a line of the right shape and a known action whose number can't be read. Lines with
  // the wrong shape or an unknown action are skipped in silence.
  bool warns;
};

// Must equal the key code that TableInForce gives to Fire, where the number is written out a
// second time.
constexpr int kFireInForce = 335;

// Cases of lines that leave the preset "Fire" or "LookHorizontal" record as it was.
LineCase FireKept(const char* label, std::string line, bool warns) {
  // The expected fields are those of the preset, so the case fails if the line changed even one of
  // them.
  return {label, std::move(line), "Fire", kFireInForce, "", false, 1.0f, warns};
}
// The counterpart for an axis action, used where the line has a bad scaler.
LineCase LookKept(const char* label, std::string line, bool warns) {
  return {label, std::move(line), "LookHorizontal", -1, "JoystickY", false, 1.0f, warns};
}

// The log is shared by the whole program, so it is emptied before each case. Echo is off while a
// case runs, and TearDown turns it on again for the tests that follow.
class ControlsLineTest : public ::testing::TestWithParam<LineCase> {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_P(ControlsLineTest, ReadsOrSkipsTheLine) {
  const auto& c = GetParam();
  yf::BindingTable table = TableInForce();
  // Taken before reading, because no line may change the kind of an action.
  const ButtonAxis kindBefore = table.Find(c.action)->type();
  // The path serves the message text; the lines are passed in directly, so no such file has to
  // exist.
  yf::ReadControlsLines({c.line}, table, "/data/Pad1.ini");
  const ButtonInfo& r = *table.Find(c.action);
  EXPECT_EQ(r.type(), kindBefore);
  EXPECT_EQ(r.buttonKeyCode, c.keyCode);
  EXPECT_EQ(r.joystickAxis, c.axis);
  EXPECT_EQ(r.invertAxis, c.invert);
  EXPECT_FLOAT_EQ(r.scaler, c.scaler);
  if (c.warns) {
    // Fatal, since the entry is indexed next. It also shows that a line with two bad numbers, such
    // as "Fire=,,,", is reported once.
    ASSERT_EQ(engine::Log::Entries().size(), 1u);
    EXPECT_NE(engine::Log::Entries()[0].message.find("/data/Pad1.ini, line 1"), std::string::npos)
        << engine::Log::Entries()[0].message;
  } else {
    // The message is built only when the check fails, which is when the log has an entry to index.
    EXPECT_TRUE(engine::Log::Entries().empty()) << engine::Log::Entries()[0].message;
  }
}

// "Fire = 331" fails because its action is "Fire " with the blank, whereas in "Fire= 331" the
// blank belongs to the key code, and numbers may have blanks around them. "0,5" splits into two
// fields, making five, so it is a silent shape error and not a bad number. 2147483648 is one more
// than a 32-bit int holds, and 1e39 is beyond the largest float, about 3.4e38; both warn.
INSTANTIATE_TEST_SUITE_P(
    Lines, ControlsLineTest,
    ::testing::Values(
        // Well-formed lines as the menu writes them.
        LineCase{"FireButton", "Fire=331,,False,1", "Fire", 331, "", false, 1, false},
        LineCase{"InvertedHalfLook", "LookHorizontal=-1,JoystickX,True,0.5", "LookHorizontal", -1, "JoystickX", true, 0.5f, false},
        LineCase{"SevenDigitScaler", "LookHorizontal=-1,3rdAxis,False,0.7254902", "LookHorizontal",
                 -1, "3rdAxis", false, 0.7254902f, false},
        // Shape: exactly one "=" and exactly four fields.
        FireKept("BlanksAroundEquals", "Fire = 331,,False,1", false),
        LineCase{"BlankAfterEqualsOnlyIsFine", "Fire= 331,,False,1", "Fire", 331, "", false, 1,
                 false},
        FireKept("TwoEquals", "Fire=331,,False,1=", false),
        FireKept("NoEquals", "Fire331,,False,1", false),
        FireKept("ThreeFields", "Fire=331,,False", false),
        FireKept("FiveFields", "Fire=331,,False,1,", false),
        FireKept("NothingAfterEquals", "Fire=", false),
        FireKept("EmptyLine", "", false),
        // Action names: exact keys only.
        FireKept("UnknownAction", "Jump=331,,False,1", false),
        FireKept("ActionInLowerCase", "fire=331,,False,1", false),
        FireKept("LeadingBlankBeforeAction", " Fire=331,,False,1", false),
        // Empty fields: the axis and invert fields may be empty; the numbers may not.
        LineCase{"EmptyAxisAndInvert", "Fire=332,,,1", "Fire", 332, "", false, 1, false},
        FireKept("EmptyKeyCode", "Fire=,,False,1", true),
        FireKept("EmptyScaler", "Fire=331,,False,", true),
        FireKept("AllFieldsEmpty", "Fire=,,,", true),
        // The invert field: "True" anywhere, case-sensitive.
        LineCase{"TrueInsideOtherText", "LookHorizontal=-1,JoystickX,NotTrueAtAll,1",
                 "LookHorizontal", -1, "JoystickX", true, 1, false},
        LineCase{"TrueWithBlanks", "LookHorizontal=-1,JoystickX, True ,1", "LookHorizontal", -1,
                 "JoystickX", true, 1, false},
        LineCase{"LowerCaseTrueIsFalse", "LookHorizontal=-1,JoystickX,true,1", "LookHorizontal", -1,
                 "JoystickX", false, 1, false},
        LineCase{"UpperCaseTrueIsFalse", "LookHorizontal=-1,JoystickX,TRUE,1", "LookHorizontal",
                 -1, "JoystickX", false, 1, false},
        // The axis name is taken unchanged.
        LineCase{"AxisNameNotTrimmed", "LookHorizontal=-1, JoystickX ,False,1", "LookHorizontal",
                 -1, " JoystickX ", false, 1, false},
        LineCase{"UnknownAxisNameKept", "LookHorizontal=-1,Throttle,False,1", "LookHorizontal", -1,
                 "Throttle", false, 1, false},
        // Key codes: decimal, optional sign, surrounding blanks; any integer.
        LineCase{"PaddedKeyCode", "Fire=  331\t,,False,1", "Fire", 331, "", false, 1, false},
        LineCase{"PlusSignedKeyCode", "Fire=+340,,False,1", "Fire", 340, "", false, 1, false},
        LineCase{"NegativeKeyCode", "Fire=-7,,False,1", "Fire", -7, "", false, 1, false},
        LineCase{"KeyCodeOutsideControllerRange", "Fire=32,,False,1", "Fire", 32, "", false, 1,
                 false},
        FireKept("KeyCodeWithLetters", "Fire=33l,,False,1", true),
        FireKept("KeyCodeWithFraction", "Fire=331.0,,False,1", true),
        FireKept("KeyCodeHex", "Fire=0x14B,,False,1", true),
        FireKept("KeyCodeDoubleSign", "Fire=+-331,,False,1", true),
        FireKept("KeyCodeBlankInside", "Fire=3 31,,False,1", true),
        FireKept("KeyCodeTooBigForInt", "Fire=2147483648,,False,1", true),
        LineCase{"KeyCodeLargestInt", "Fire=2147483647,,False,1", "Fire", 2147483647, "", false, 1,
                 false},
        // Scalers: "." separator, sign, exponent, surrounding blanks.
        LineCase{"PaddedScaler", "LookHorizontal=-1,JoystickX,False, 0.25 ", "LookHorizontal", -1,
                 "JoystickX", false, 0.25f, false},
        LineCase{"SignedScalers", "LookHorizontal=-1,JoystickX,False,+1.5", "LookHorizontal", -1,
                 "JoystickX", false, 1.5f, false},
        LineCase{"NegativeScaler", "LookHorizontal=-1,JoystickX,False,-0.5", "LookHorizontal", -1,
                 "JoystickX", false, -0.5f, false},
        LineCase{"ExponentScaler", "LookHorizontal=-1,JoystickX,False,2.5E-1", "LookHorizontal", -1,
                 "JoystickX", false, 0.25f, false},
        LineCase{"LeadingDotScaler", "LookHorizontal=-1,JoystickX,False,.75", "LookHorizontal", -1,
                 "JoystickX", false, 0.75f, false},
        LookKept("CommaDecimalIsFiveFields", "LookHorizontal=-1,JoystickX,False,0,5", false),
        LookKept("ScalerWord", "LookHorizontal=-1,JoystickX,False,half", true),
        LookKept("ScalerInfinity", "LookHorizontal=-1,JoystickX,False,inf", true),
        LookKept("ScalerNaN", "LookHorizontal=-1,JoystickX,False,NaN", true),
        LookKept("ScalerOverflow", "LookHorizontal=-1,JoystickX,False,1e39", true),
        LookKept("ScalerTrailingText", "LookHorizontal=-1,JoystickX,False,1.5x", true),
        // The kind is not stored: a file cannot turn a button action into an axis.
        LineCase{"ButtonActionGivenAnAxis", "Fire=-1,JoystickX,False,1", "Fire", -1, "JoystickX",
                 false, 1, false},
        LineCase{"AxisActionGivenAButton", "LookHorizontal=333,,False,1", "LookHorizontal", 333, "",
                 false, 1, false}),
    [](const auto& info) { return std::string(info.param.label); });

// Reading goes by the kind of the action, not by which fields are filled. Fire stays a button with
// code -1, so it has no button to read, and the axis name it now carries doesn't make it an axis.
TEST(ControlsLines, AButtonActionGivenAnAxisStaysAButtonWithNoButton) {
  yf::BindingTable table = TableInForce();
  yf::ReadControlsLines({"Fire=-1,JoystickX,False,1"}, table, "f");
  EXPECT_EQ(table.Find("Fire")->type(), ButtonAxis::Button);
  EXPECT_FALSE(table.Find("Fire")->HasReadableButton());
  EXPECT_FALSE(table.Find("Fire")->HasReadableAxis());
}

// The same handling of the shared log as in ControlsLineTest, for tests that read several lines at
// once.
class ControlsFileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(ControlsFileReadTest, LinesInAnyOrderMissingAndExtraOnesTheLastOfAnActionWins) {
  yf::BindingTable table = TableInForce();
  // "# a note" is passed over because it has no "=", not because of a comment syntax. The Bogus
  // line has the right shape and readable numbers but names no action. Neither one warns.
  yf::ReadControlsLines({"Pause=339,,False,1", "# a note", "MoveVertical=-1,JoystickY,True,1",
                         "Pause=338,,False,1", "Bogus=1,2,3,4"},
                        table, "f");
  // Pause is given as 339 and then 338; lines are applied in order, so the later one replaces the
  // earlier.
  EXPECT_EQ(table.Find("Pause")->buttonKeyCode, 338);
  EXPECT_EQ(table.Find("MoveVertical")->joystickAxis, "JoystickY");
  EXPECT_TRUE(table.Find("MoveVertical")->invertAxis);
  // Not mentioned: kept as in force, not reset to the defaults.
  EXPECT_EQ(table.Find("Fire")->buttonKeyCode, kFireInForce);
  EXPECT_EQ(table.Find("LookHorizontal")->joystickAxis, "JoystickY");
  EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(ControlsFileReadTest, ANumberThatIsNotANumberSkipsOnlyItsLineAndNamesFileAndLine) {
  // Starts from the defaults, so a skipped line shows up as key code -1 or an empty axis name.
  yf::BindingTable table = yf::DefaultBindingTable();
  yf::ReadControlsLines({"Fire=331,,False,1", "SwitchWeapons=three,,False,1",
                         "LookVertical=-1,JoystickY,False,fast", "Pause=339,,False,1"},
                        table, "/data/Pad1.ini");
  EXPECT_EQ(table.Find("Fire")->buttonKeyCode, 331);
  EXPECT_EQ(table.Find("SwitchWeapons")->buttonKeyCode, -1);
  // The axis name in this line was fine and only the scaler was bad. The record is still
  // untouched, so a line is applied whole or not at all.
  EXPECT_EQ(table.Find("LookVertical")->joystickAxis, "");
  EXPECT_EQ(table.Find("Pause")->buttonKeyCode, 339);  // read on after the bad lines
  // Lines are counted from 1, and each bad one gets its own entry in file order.
  ASSERT_EQ(engine::Log::Entries().size(), 2u);
  EXPECT_EQ(engine::Log::Entries()[0].message,
            "Controls file /data/Pad1.ini, line 2: key code \"three\" is not a number; line skipped");
  EXPECT_EQ(engine::Log::Entries()[1].message,
            "Controls file /data/Pad1.ini, line 3: scaler \"fast\" is not a number; line skipped");
}

// Switches the C library to a locale whose decimal separator is ",": an installed German one, or
// one compiled for the test from the system's locale sources. False when neither can be had.
bool UseCommaDecimalLocale() {
  // setlocale returns null and leaves the locale as it was when the name can't be loaded, so a
  // failed try changes nothing.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  static const yftest::ScratchDir dir;  // kept for the test program's life: the locale stays loaded
  // Quoted so that a blank in the scratch path doesn't split the argument. The output is thrown
  // away, and the exit status alone tells whether it worked.
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
  // The empty path is tested first, which keeps the command from running without a folder to write
  // to.
  if (dir.path().empty() || std::system(command.c_str()) != 0) return false;
  // glibc looks in LOCPATH for compiled locales, which is how the next setlocale finds the one
  // just built. It is unset again directly afterwards, so later lookups use the system's own
  // folders.
  setenv("LOCPATH", dir.path().c_str(), 1);
  const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return ok;
}

TEST_F(ControlsFileReadTest, DecimalPointReadsAndWritesTheSameUnderACommaLocale) {
  // Passing null asks for the current locale without changing it. The answer is copied because the
  // C library may overwrite its own string on the next setlocale call.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  // Nothing has to be restored when skipping here, since the failed attempts left the locale
  // alone.
  if (!UseCommaDecimalLocale()) GTEST_SKIP() << "no comma-decimal locale can be had here";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);  // shows the locale really took hold
  yf::BindingTable table = yf::DefaultBindingTable();
  yf::ReadControlsLines({"LookVertical=-1,JoystickY,False,0.5"}, table, "f");
  // Called while the comma locale is still in force; the result is kept and checked later.
  const std::string written = yf::FormatScaler(0.25f);
  // Put back before the checks and before the test ends, so later tests don't run with a comma as
  // the separator.
  std::setlocale(LC_ALL, before.c_str());
  // If this fails, the two checks below prove nothing, because the number code would have run
  // under a point locale.
  EXPECT_STREQ(probe, "0,5");
  EXPECT_FLOAT_EQ(table.Find("LookVertical")->scaler, 0.5f);
  EXPECT_EQ(written, "0.25");
}

// A scaler and the exact text it should have in a controls file.
struct ScalerCase {
  float value;
  const char* written;
};

class FormatScalerTest : public ::testing::TestWithParam<ScalerCase> {};

// Trailing zeros and a needless point are dropped, so 1.0 becomes "1".
TEST_P(FormatScalerTest, GeneralNotationWithAtMostSevenDigits) {
  EXPECT_EQ(yf::FormatScaler(GetParam().value), GetParam().written);
}

// 185/255 is 0.72549019..., which rounds to "0.7254902" at seven digits. The limit also hides
// float noise: 0.1f is really about 0.100000001 and is written "0.1".
INSTANTIATE_TEST_SUITE_P(Values, FormatScalerTest,
                         ::testing::Values(ScalerCase{1.0f, "1"}, ScalerCase{0.5f, "0.5"},
                                           ScalerCase{0.7254902f, "0.7254902"},
                                           ScalerCase{185.0f / 255.0f, "0.7254902"},
                                           ScalerCase{0.755f, "0.755"}, ScalerCase{-2.0f, "-2"},
                                           ScalerCase{0.1f, "0.1"}, ScalerCase{0.0f, "0"}));

// Goes from table to text and back to a table, so a change to the written form that the reader
// doesn't follow fails here.
TEST(ControlsFileText, WritesEveryActionInTableOrderAndReadsBackTheSame) {
  // MoveHorizontal and SwitchWeapons are left at their defaults on purpose, to see how unbound
  // actions are written.
  yf::BindingTable written = yf::DefaultBindingTable();
  written.Replace("LookVertical", ButtonInfo(ButtonAxis::Axis, -1, "JoystickY", true, 0.7254902f));
  written.Replace("LookHorizontal", ButtonInfo(ButtonAxis::Axis, -1, "JoystickX", true, 0.5f));
  written.Replace("MoveVertical", ButtonInfo(ButtonAxis::Axis, -1, "4thAxis", false, 1));
  written.Replace("Fire", ButtonInfo(ButtonAxis::Button, 331, "", false, 1));
  written.Replace("Pause", ButtonInfo(ButtonAxis::Button, 349, "", false, 1));
  const std::string text = yf::ControlsFileText(written);
  // An unbound action still gets its line, with -1 and an empty axis field. Reading the file over
  // a table in force therefore clears that action, where a missing line would have kept the old
  // binding.
  EXPECT_EQ(text,
            "LookVertical=-1,JoystickY,True,0.7254902\n"
            "LookHorizontal=-1,JoystickX,True,0.5\n"
            "MoveVertical=-1,4thAxis,False,1\n"
            "MoveHorizontal=-1,,False,1\n"
            "Fire=331,,False,1\n"
            "SwitchWeapons=-1,,False,1\n"
            "Pause=349,,False,1\n");

  std::vector<std::string> lines;
  // Takes the text from start up to each "\n" and goes on behind it. Text after the last "\n"
  // would be dropped, but the string compared above ends in one.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // A fresh default table, so the five changed bindings can have come only from the text.
  yf::BindingTable read = yf::DefaultBindingTable();
  yf::ReadControlsLines(lines, read, "f");
  // Compares by position, which works because both tables come from DefaultBindingTable and
  // Replace is expected to keep an action in its place.
  for (size_t i = 0; i < written.size(); ++i) {
    const ButtonInfo& w = written.entries()[i].info;
    const ButtonInfo& r = read.entries()[i].info;
    // Names the action in a failure message, which would otherwise give just the differing values.
    SCOPED_TRACE(written.entries()[i].action);
    EXPECT_EQ(r.buttonKeyCode, w.buttonKeyCode);
    EXPECT_EQ(r.joystickAxis, w.joystickAxis);
    EXPECT_EQ(r.invertAxis, w.invertAxis);
    // Compared with float tolerance, because seven digits don't bring back the exact bits of every
    // float.
    EXPECT_FLOAT_EQ(r.scaler, w.scaler);
  }
}

}  // namespace
