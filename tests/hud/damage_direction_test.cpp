// Where a hit came from as the player sees it from above, and the readable names and notice
// texts of the HUD's kill notices.
#include "hud/damage_direction.h"

#include <gtest/gtest.h>

#include "combat/readable_name.h"
#include "hud/kill_feed.h"

namespace {

using engine::Vec3;

// The bearing runs clockwise from the player's heading as seen from above, with the player at {0,
// 1, 0}. Facing +z, a source at {3, 1, 3} gives 45; facing +x, a source on +z lies to the left and
// gives 270. Height plays no part unless the horizontal offset is zero, which sets `overhead`.
TEST(DamageDirectionTest, BearingInThePlayersViewFrame) {
  struct Case {
    const char* name;
    Vec3 forward, source;
    float bearing;
    bool overhead;
  };
  const Vec3 ahead{0, 0, 1};
  for (const Case& c : {
           Case{"front", ahead, {0, 1, 5}, 0, false},
           Case{"right", ahead, {5, 1, 0}, 90, false},
           Case{"behind", ahead, {0, 1, -5}, 180, false},
           Case{"left", ahead, {-5, 1, 0}, 270, false},
           Case{"front right", ahead, {3, 1, 3}, 45, false},
           Case{"above and behind: its horizontal bearing", ahead, {0, 12, -3}, 180, false},
           Case{"below and to the left", ahead, {-4, -6, 0}, 270, false},
           Case{"straight above", ahead, {0, 9, 0}, 0, true},
           Case{"at the player's own place", ahead, {0, 1, 0}, 0, true},
           Case{"turned right, the world's ahead is on the left", {1, 0, 0}, {0, 1, 5}, 270, false},
           Case{"turned round, the world's ahead is behind", {0, 0, -1}, {0, 1, 5}, 180, false},
           Case{"looking down keeps the heading", {0, -0.95f, 0.3f}, {5, 1, 0}, 90, false},
           Case{"looking straight up: the world's ahead", {0, 1, 0}, {0, 1, -5}, 180, false},
       }) {
    SCOPED_TRACE(c.name);
    const yf::DamageDirection d = yf::DirectionOfHit({0, 1, 0}, c.forward, c.source);
    EXPECT_EQ(d.overhead, c.overhead);
    // An overhead hit has no meaningful bearing, so it is not checked. Otherwise the range is half
    // open: a full turn must come back as 0, not 360.
    if (!c.overhead) {
      EXPECT_NEAR(d.bearing, c.bearing, 0.01f);
      EXPECT_GE(d.bearing, 0);
      EXPECT_LT(d.bearing, 360);
    }
  }
}

// A capital after a small letter starts a word, while in a run of capitals only the last one does,
// hence "UFO Saucer". Trailing numbers and "(Clone)" are dropped, and a name with nothing left,
// such as "42", becomes "Target".
TEST(ReadableNameTest, ObjectNamesReadAsWords) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"SnowBrute", "Snow Brute"}, Case{"SnowBrute 3", "Snow Brute"},
                        Case{"IceBlock(Clone)", "Ice Block"}, Case{"PresentRed #2", "Present Red"},
                        Case{"fuel_barrel_7", "Fuel Barrel"}, Case{"Snowman12", "Snowman"},
                        Case{"UFOSaucer", "UFO Saucer"}, Case{"", "Target"}, Case{"42", "Target"}}) {
    EXPECT_EQ(yf::ReadableName(c.in), c.out) << c.in;
  }
}

// Only a positive score needs a plus sign added; a negative one brings its own minus, and zero
// leaves the name alone.
TEST(KillFeedTest, NoticeNamesWhatDiedAndItsPoints) {
  EXPECT_EQ(yf::KillFeed::NoticeText("Snow Brute", 10), "Snow Brute +10");
  EXPECT_EQ(yf::KillFeed::NoticeText("Gift", 0), "Gift");
  EXPECT_EQ(yf::KillFeed::NoticeText("Gift", -2), "Gift -2");
}

}  // namespace
