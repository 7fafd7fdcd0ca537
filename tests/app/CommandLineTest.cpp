// The command line and the input script: good forms parse, bad ones say what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace {
// Puts a program name in front, as argv has it, so the cases list only the options. The list is
// taken by value, which leaves the caller's table as it was.
bool parse(std::vector<const char*> args, Options& o, std::string& error) {
    args.insert(args.begin(), "puddle-panic");
    return parseOptions(static_cast<int>(args.size()), args.data(), o, error);
}
}  // namespace

TEST(Options, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(
        parse({"--headless", "--scene",      "PP_Panic", "--seed",  "7",        "--frames",
               "300",        "--data-dir",   "/tmp/x",   "--games", "12",       "--screenshot",
               "10:a.png",   "--screenshot", "20:b.png", "--dump",  "5:d.json", "--autoplay-skill",
               "0.3",        "--size",       "1080x1920"},
              o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "PP_Panic");
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.games, 12);
    // An option given twice adds to the list, in the order of the command line, and does not
    // replace the first one.
    EXPECT_EQ(o.screenshots.size(), 2u);
    // "20:b.png" splits at the colon into frame 20 and path b.png.
    EXPECT_EQ(o.screenshots[1].frame, 20);
    EXPECT_EQ(o.dumps[0].path, "d.json");
    // --autoplay itself is not among the arguments: giving a skill is enough to turn the bot on.
    EXPECT_TRUE(o.autoplay);
    EXPECT_FLOAT_EQ(o.autoplaySkill, 0.3f);
    EXPECT_EQ(o.width, 1080);
}

TEST(Options, TheOnlineBoardsAddressIsTakenAsWrittenOrLeftToTheDataFolder) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--leaderboard-url", "https://b.example/pp"}, o, error)) << error;
    EXPECT_EQ(o.leaderboardUrl, "https://b.example/pp");  // checked where it is used
    // With no option the address stays unset, which a caller can tell from one that was given.
    EXPECT_FALSE(Options{}.leaderboardUrl);
    // The option is the last argument here, so there is nothing after it to take as its value.
    EXPECT_FALSE(parse({"--leaderboard-url"}, o, error));
    EXPECT_EQ(error, "option --leaderboard-url needs a value (see --help)");
}

TEST(Options, BadValuesGiveOneClearLine) {
    // Some of these are bad only in combination. Frames count from 0, so a run of 10 frames ends
    // with frame 9 and a screenshot at frame 10 would never be taken; a dump at 20 in a run of 5
    // fails alike, whichever option comes first. In "--seed --headless" the next option must not
    // be swallowed as the value. "nan" needs its own case because it compares false with both ends
    // of a range.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames", "x"},
        {"--frames", "0"},
        {"--data-dir", ""},
        {"--input", ""},
        {"--frames", "10", "--screenshot", "10:x.png"},
        {"--dump", "20:d.json", "--frames", "5"},
        {"--seed", "-1"},
        {"--screenshot", "a"},
        {"--dump", "12"},
        {"--dump", "-3:x"},
        {"--size", "10x10"},
        {"--autoplay-skill", "2"},
        {"--scene"},
        {"--what"},
        {"--seed", "--headless"},
        {"--games", "0"},
        {"--games", "x"},
        {"--autoplay-skill", "nan"},
        {"--autoplay-skill", "inf"},
    };
    for (const auto& args : bad) {
        // New for each case, so that neither a value nor a message left by the case before can
        // make this one pass.
        Options o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(InputScript, AMalformedLineNamesFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# fine\n10 tap 1 2\nx tap 1 2\n", "s.txt:3: 'x' is not a frame number"},
        {"5 tap 10\n", "s.txt:1: tap needs X Y in screen pixels"},
        {"5 drag 0 0 9 9 0\n", "s.txt:1: drag needs a frame count N of at least 1"},
        {"5 key jump\n",
         "s.txt:1: unknown key 'jump' (left, right, up, down, escape, space, "
         "enter, tab, shift-tab, back)"},
        {"\n\n5 jump\n", "s.txt:3: unknown event 'jump'"},
        {"7\n", "s.txt:1: missing event after the frame number"},
        // Frames far past any run, whose following frames would not fit in a number.
        {"9223372036854775807 tap 1 2\n",
         "s.txt:1: frame 9223372036854775807 is past the last one a script can name (1000000000)"},
        {"1000000001 key left\n",
         "s.txt:1: frame 1000000001 is past the last one a script can name (1000000000)"},
        // A drag makes one event a frame: this one would take gigabytes before the first frame.
        {"0 drag 0 0 9 9 100000000\n", "s.txt:1: a drag lasts at most 3600 frames, not 100000000"},
        // No point on the screen.
        {"0 tap nan 5\n", "s.txt:1: tap needs X Y in screen pixels"},
        {"0 press 1 inf\n", "s.txt:1: press needs X Y in screen pixels"},
        {"0 drag 0 0 -inf 9 4\n", "s.txt:1: drag needs X1 Y1 X2 Y2 N"},
    };
    // A line of raw bytes is quoted whole, as text a terminal can show.
    {
        InputScript script;
        std::string error;
        // The length is given because the text holds a zero byte, where a plain C string would end
        // after two bytes. The 14 are five raw bytes up to the x, eight for " tap 1 2" and the
        // newline.
        EXPECT_FALSE(script.parse(std::string("\xff\xfe\0\x01x tap 1 2\n", 14), "s.txt", error));
        // 0xff and 0xfe cannot occur in UTF-8, so each turns into the replacement character, ef bf
        // bd. The zero and the 1 are spelled out as \x00 and \x01, and the x stays as it is.
        EXPECT_EQ(error, "s.txt:1: '\xef\xbf\xbd\xef\xbf\xbd\\x00\\x01x' is not a frame number");
    }
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // The good forms, up to the limits themselves: frame 1000000000 is still allowed, and a drag
    // of the full 3600 frames from 999996400 just reaches it, as 999996400 + 3600 = 1000000000. An
    // object's name may contain spaces, and a comment may follow an event.
    InputScript ok;
    std::string error;
    EXPECT_TRUE(
        ok.parse("0 tap 1 2 # comment\n3 tap-object Play Again Button\n"
                 "4 drag 0 0 100 0 5\n9 key escape\n1000000000 tap 1 2\n"
                 "999996400 drag 0 0 1 1 3600\n",
                 "s.txt", error))
        << error;
}

// Every key name of the script presses its key on its frame, and only then.
TEST(InputScript, KeyNamesPressTheirKeysOnTheirFrame) {
    const std::pair<const char*, engine::Key> cases[] = {{"left", engine::Key::Left},
                                                         {"right", engine::Key::Right},
                                                         {"up", engine::Key::Up},
                                                         {"down", engine::Key::Down},
                                                         {"escape", engine::Key::Escape},
                                                         {"space", engine::Key::Space},
                                                         {"enter", engine::Key::Enter},
                                                         {"tab", engine::Key::Tab},
                                                         {"shift-tab", engine::Key::ShiftTab},
                                                         {"back", engine::Key::Back}};
    for (const auto& [name, key] : cases) {
        SCOPED_TRACE(name);
        InputScript script;
        std::string error;
        ASSERT_TRUE(script.parse(std::string("2 key ") + name + "\n", "s.txt", error)) << error;
        engine::Scene scene("script");
        engine::Input in;
        // Frames 0 and 1 show that the key does not come early, frame 3 that it does not stay down
        // after its own frame.
        for (long frame = 0; frame < 4; ++frame) {
            script.apply(frame, scene, in);
            EXPECT_EQ(in.keyDown(key), frame == 2) << "frame " << frame;
            // Must come after the check: it moves the input on to the next frame, ending this
            // one's key press.
            in.nextFrame();
        }
    }
}
