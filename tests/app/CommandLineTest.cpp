/*
 * Checks how options are read from a program's arguments and from a page's address, which share
 * option names and error texts but differ in what they accept. Both parsers return the options
 * together with an error, and an empty error means that all was accepted. The tests therefore look
 * at the error first and then at the options, while tables of faulty input pin the exact wording
 * shown to the user.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::parseCommandLine;
using app::parseQuery;

TEST(CommandLineTest, ScriptedRunsAndScreenshots) {
  // A repeated --press adds to the list instead of replacing the earlier one, and the order given
  // is kept. The value splits at the @: the button's name before it, the time in seconds after it.
  const auto r = parseCommandLine({"--scene", "GamePlay", "--level", "3", "--press", "OkObjectiveButton@1.5",
                                   "--press", "PauseButton@4", "--screenshot", "out.png", "--seconds", "5",
                                   "--size", "640x360"});
  // An assertion that ends the test here, and again at the size below, keeps a failed parse from
  // leading to reads past the end of an empty list.
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scene, "GamePlay");
  EXPECT_EQ(r.options.level, 3);
  ASSERT_EQ(r.options.presses.size(), 2u);
  EXPECT_EQ(r.options.presses[0].button, "OkObjectiveButton");
  EXPECT_DOUBLE_EQ(r.options.presses[0].seconds, 1.5);
  EXPECT_EQ(r.options.presses[1].button, "PauseButton");
  EXPECT_EQ(r.options.screenshot, "out.png");
  EXPECT_EQ(r.options.width, 640);
  EXPECT_EQ(r.options.height, 360);
  // The file stands in for a numbered level, so it is given along with --level; on its own it is
  // refused, as the table in the next test shows.
  EXPECT_EQ(parseCommandLine({"--level", "3", "--level-file", "trial.json"}).options.levelFile, "trial.json");
}

TEST(CommandLineTest, BadValuesAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // The values sit just past what is allowed: 0 and 11 on either side of 1 to 10, "2x" with a
  // digit that parses and a letter left over, "@3" with no name, and "nan", which a number parser
  // may accept but which lies in no range. In the --ads row the first value is good and the line
  // break in the second is what gets refused.
  const Case cases[] = {
      {{"--level", "0"}, "--level takes a level from 1 to 10, not \"0\""},
      {{"--level", "11"}, "--level takes a level from 1 to 10, not \"11\""},
      {{"--level", "2x"}, "--level takes a level from 1 to 10, not \"2x\""},
      {{"--press", "OkButton"}, "--press takes ButtonName@seconds, not \"OkButton\""},
      {{"--press", "@3"}, "--press takes ButtonName@seconds, not \"@3\""},
      {{"--press", "Ok@-1"}, "--press takes ButtonName@seconds, not \"Ok@-1\""},
      {{"--size", "big"}, "--size takes WIDTHxHEIGHT in pixels, like 1280x720, not \"big\""},
      {{"--seconds", "nan"}, "--seconds takes a number of seconds from 0 to 10000000, not \"nan\""},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--fly"}, "unknown option \"--fly\""},
      {{"--ads", "seed=3", "--ads", "#\nfill_rate=1"}, "--ads takes key=value,... on one line"},
      {{"--level-file", "my.json"}, "--level-file needs --level N, the level it stands in for"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error) << c.args[0];
}

// An empty value would quietly stand for the default (the real data folder, the splash, no picture).
TEST(CommandLineTest, EveryOptionThatTakesAValueRefusesAnEmptyOne) {
  for (const char* name :
       {"--data-dir", "--scene", "--screenshot", "--seconds", "--level", "--press", "--size", "--ads", "--level-file"}) {
    // The empty value has good options on both sides, so the error must come from it alone. For
    // --seconds the option appears twice, and the good value that follows must not hide the empty
    // one. The text also differs from the plain "needs a value" given when the arguments end after
    // the name.
    const auto r = parseCommandLine({"--headless", name, "", "--seconds", "1"});
    EXPECT_EQ(r.error, std::string(name) + " needs a value, not an empty one");
    EXPECT_TRUE(r.options.presses.empty());
  }
  EXPECT_EQ(parseQuery("?scene=&level=2").error, "--scene needs a value, not an empty one");
  // Decoded, the second value is "#", a line break and "fill_rate=1". The check has to work on the
  // decoded text, since the escaped form has no line break in it.
  EXPECT_EQ(parseQuery("?ads=seed%3D3&ads=%23%0Afill_rate%3D1").error, "--ads takes key=value,... on one line");
}

TEST(CommandLineTest, ThePageAddressTakesTheSameOptions) {
  const auto r = parseQuery("?scene=GamePlay&level=3&press=OkObjectiveButton%401.5&press=Pause+Button@2");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scene, "GamePlay");
  EXPECT_EQ(r.options.level, 3);
  ASSERT_EQ(r.options.presses.size(), 2u);
  EXPECT_EQ(r.options.presses[0].button, "OkObjectiveButton");
  EXPECT_EQ(r.options.presses[1].button, "Pause Button");
  // What means nothing in a page is left out rather than refused.
  EXPECT_EQ(parseQuery("?screenshot=a.png&data-dir=/x").options.screenshot, "");
  // The message names the option with its dashes, as on the command line, though the address
  // writes it without them.
  EXPECT_EQ(parseQuery("?level=12").error, "--level takes a level from 1 to 10, not \"12\"");
}

// Only a page's tests step the game themselves; a program has its own clock.
TEST(CommandLineTest, OnlyThePageAddressTakesTheSteppedClock) {
  // A bare name and the value 1 both switch it on, wherever it stands among the other options.
  for (const char* query : {"?scene=GamePlay&stepped", "?stepped=1&level=1"}) {
    const auto r = parseQuery(query);
    EXPECT_EQ(r.error, "") << query;
    EXPECT_TRUE(r.options.stepped) << query;
  }
  EXPECT_FALSE(parseQuery("?scene=GamePlay&level=1").options.stepped);
  EXPECT_EQ(parseQuery("?stepped=yes").error, "--stepped takes nothing or 1, not \"yes\"");
  EXPECT_EQ(parseCommandLine({"--headless", "--stepped"}).error, "unknown option \"--stepped\"");
}

TEST(CommandLineTest, KeysAndAxesAreHeldForTheirSpansAndTheSummaryAsked) {
  // W@2+3.5 reads as key, start and duration: W goes down at 2 s and is held for 3.5 s, until 5.5
  // s. An axis puts its value before the @, so Horizontal stays at -0.5 from 1 s to 3 s. A
  // duration of 0 is accepted too, and an axis name may contain a space.
  const auto r = parseCommandLine({"--hold", "W@2+3.5", "--hold", "Space@0+0.25", "--axis", "Horizontal=-0.5@1+2",
                                   "--axis", "Mouse X=1@4+0", "--summary", "--timings"});
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.options.holds.size(), 2u);
  EXPECT_EQ(r.options.holds[0].key, platform::Key::W);
  EXPECT_DOUBLE_EQ(r.options.holds[0].seconds, 2.0);
  EXPECT_DOUBLE_EQ(r.options.holds[0].duration, 3.5);
  EXPECT_EQ(r.options.holds[1].key, platform::Key::Space);
  ASSERT_EQ(r.options.axes.size(), 2u);
  EXPECT_EQ(r.options.axes[0].axis, "Horizontal");
  EXPECT_FLOAT_EQ(r.options.axes[0].value, -0.5f);
  EXPECT_DOUBLE_EQ(r.options.axes[0].seconds, 1.0);
  EXPECT_DOUBLE_EQ(r.options.axes[0].duration, 2.0);
  EXPECT_EQ(r.options.axes[1].axis, "Mouse X");
  EXPECT_TRUE(r.options.summary);
  EXPECT_TRUE(r.options.timings);
  // The two flags are independent: asking for the summary does not switch the timings on.
  EXPECT_FALSE(parseCommandLine({"--summary"}).options.timings);

  // The hold is fully escaped and decodes to Up@2+1. The axis keeps a bare +, which decodes to a
  // space, so the parser sees "Vertical=1@0 2" and must still find the duration of 2.
  const auto page = parseQuery("?hold=Up%402%2B1&axis=Vertical%3D1@0+2&summary");
  ASSERT_EQ(page.error, "") << "a '+' left unescaped in the address reads as a space, and still works";
  ASSERT_EQ(page.options.holds.size(), 1u);
  ASSERT_EQ(page.options.axes.size(), 1u);
  EXPECT_DOUBLE_EQ(page.options.axes[0].duration, 2.0);
  EXPECT_EQ(page.options.holds[0].key, platform::Key::Up);
  EXPECT_DOUBLE_EQ(page.options.holds[0].duration, 1.0);
  EXPECT_FALSE(page.options.summary) << "a page has no last line to print";

  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // One part is wrong at a time where it can be: no duration, a name that is no key, a negative
  // duration, a value beyond 1, an unknown axis, an empty value. The whole argument is quoted
  // back, so the user can tell which of several was refused.
  const Case bad[] = {
      {{"--hold", "Q@1"}, "--hold takes KEY@SECONDS+DURATION (a key such as W, Up, F or Space), not \"Q@1\""},
      {{"--hold", "Jump@1+2"}, "--hold takes KEY@SECONDS+DURATION (a key such as W, Up, F or Space), not \"Jump@1+2\""},
      {{"--hold", "W@1+-2"}, "--hold takes KEY@SECONDS+DURATION (a key such as W, Up, F or Space), not \"W@1+-2\""},
      {{"--axis", "Vertical=2@1+1"},
       "--axis takes NAME=VALUE@SECONDS+DURATION (Horizontal, Vertical or Mouse X; -1 to 1), not \"Vertical=2@1+1\""},
      {{"--axis", "Sideways=1@1+1"},
       "--axis takes NAME=VALUE@SECONDS+DURATION (Horizontal, Vertical or Mouse X; -1 to 1), not \"Sideways=1@1+1\""},
      {{"--axis", "Vertical=@1+1"},
       "--axis takes NAME=VALUE@SECONDS+DURATION (Horizontal, Vertical or Mouse X; -1 to 1), not \"Vertical=@1+1\""},
      {{"--hold"}, "--hold needs a value"},
  };
  for (const auto& c : bad) EXPECT_EQ(parseCommandLine(c.args).error, c.error) << c.args[0];
}

// The value of --autoplay is optional, so the parser has to tell "all" from a following option: in
// "--autoplay --level 4" the next word must remain an option and still set the level.
TEST(CommandLineTest, AutoplayPlaysOneLevelOrAllOfThemAndNeverWithAReplay) {
  struct Case {
    std::vector<std::string> args;
    app::Autoplay autoplay;
    int level;
  };
  // A level of 0 means that none was given, which cannot be mistaken for a choice because --level
  // refuses 0. The last two rows swap the order and must give the same result.
  const Case cases[] = {
      {{"--headless"}, app::Autoplay::Off, 0},
      {{"--headless", "--autoplay"}, app::Autoplay::OneLevel, 0},
      {{"--autoplay", "--level", "4"}, app::Autoplay::OneLevel, 4},
      {{"--autoplay", "all", "--level", "2"}, app::Autoplay::AllLevels, 2},
      {{"--level", "2", "--autoplay", "all"}, app::Autoplay::AllLevels, 2},
  };
  for (const auto& c : cases) {
    const auto r = parseCommandLine(c.args);
    ASSERT_EQ(r.error, "") << c.args.back();
    EXPECT_EQ(r.options.autoplay, c.autoplay) << c.args.back();
    EXPECT_EQ(r.options.level, c.level) << c.args.back();
  }
  // In an address, 1 stands for the bare option.
  EXPECT_EQ(parseQuery("?autoplay=1&level=2").options.autoplay, app::Autoplay::OneLevel);
  EXPECT_EQ(parseQuery("?autoplay=all").options.autoplay, app::Autoplay::AllLevels);
  EXPECT_EQ(parseQuery("?autoplay=2").error, "--autoplay takes nothing, 1 or all, not \"2\"");
  // Each option is good by itself here; it is the pair that is refused.
  EXPECT_EQ(parseCommandLine({"--headless", "--autoplay", "--replay", "run.txt"}).error,
            "--autoplay and --replay do not go together");
}
