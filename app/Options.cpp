/*
 * Reads the command line into an Options value and holds the help text. The parser goes through
 * the arguments once from left to right, taking an option's value from the argument after it, and
 * stops at the first mistake with one line of explanation. Checks that involve two options wait
 * until all arguments are read, so their order doesn't matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/FloatText.h"

namespace {
template <class T>
bool number(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // No option means infinity or "not a number", and a range check lets NaN through.
        return engine::parseFloat(s, out) && std::isfinite(out);
    } else {
        // The whole text must be used, so "60s" fails, as does a number out of range for T. An
        // unsigned T also refuses a minus sign, which keeps "-1" from becoming a huge seed.
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}

// Splits at the first colon only, so the path may hold more of them: "30:a:b.png" is frame 30 and
// path "a:b.png". An empty frame or an empty path is refused.
bool frameAction(const std::string& v, FrameAction& out) {
    const auto colon = v.find(':');
    if (colon == std::string::npos || colon + 1 >= v.size()) return false;
    if (!number(v.substr(0, colon), out.frame) || out.frame < 0) return false;
    out.path = v.substr(colon + 1);
    return true;
}
}  // namespace

// Written by hand, apart from the parser: a new option or a changed default in Options has to be
// entered here as well.
std::string usage() {
    return "Usage: puddle-panic [options]\n"
           "  --headless             run without a window or sound, as fast as possible\n"
           "  --scene NAME           start in scene NAME (PP_Panic, PP_MainMenu, ...)\n"
           "  --seed N               make every random draw repeatable\n"
           "  --frames N             quit after N frames\n"
           "  --games N              quit after N finished games (logs each one's end)\n"
           "  --data-dir DIR         keep the save file in DIR\n"
           "  --input FILE           play a script of timed taps, drags and keys\n"
           "  --screenshot F:PATH    write a PNG of frame F (repeatable)\n"
           "  --dump F:PATH          write a JSON summary of frame F's objects (repeatable)\n"
           "  --autoplay             let the bot play\n"
           "  --autoplay-skill S     the bot's skill from 0 to 1 (default 0.8)\n"
           "  --size WxH             window or headless screen size (default 540x960)\n"
           "  --leaderboard-url URL  share scores on the online board at URL (https://, or\n"
           "                         http:// on this machine)\n"
           "  --help, --version\n";
}

// Values go into o as they are read, so after a false return it may be partly filled. When an
// option that holds one value is repeated, the last one wins. Help and version only set flags, and
// a bad argument after them still fails.
bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& v) {
            // A next argument starting with "--" counts as another option, so "--scene --headless"
            // reports a missing value instead of looking for a scene called "--headless". A single
            // dash passes, which lets "-1" reach the number checks and their clearer messages.
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = "option " + a + " needs a value (see --help)";
                return false;
            }
            // Moves the outer loop's index too, so the value isn't read again as an option.
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--seed") {
            uint64_t s;
            if (!value(v)) return false;
            // The comma sets the error first and then returns false; the checks below use the same
            // form.
            if (!number(v, s)) return error = "--seed needs a whole number, not '" + v + "'", false;
            o.seed = s;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!number(v, o.frames) || o.frames < 1)
                return error = "--frames needs a positive whole number, not '" + v + "'", false;
        } else if (a == "--games") {
            if (!value(v)) return false;
            if (!number(v, o.games) || o.games < 1)
                return error = "--games needs a positive whole number, not '" + v + "'", false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            // Empty would quietly mean the player's own folder, which a test run must not touch.
            if (o.dataDir.empty()) return error = "--data-dir needs a folder", false;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return false;
            if (o.inputFile.empty()) return error = "--input needs a file", false;
        } else if (a == "--leaderboard-url") {
            if (!value(v)) return false;
            o.leaderboardUrl = v;
        } else if (a == "--autoplay-skill") {
            if (!value(v)) return false;
            if (!number(v, o.autoplaySkill) || o.autoplaySkill < 0 || o.autoplaySkill > 1)
                return error = "--autoplay-skill needs a number from 0 to 1, not '" + v + "'",
                       false;
            // Giving a skill also turns the bot on, without a separate --autoplay.
            o.autoplay = true;
        } else if (a == "--screenshot" || a == "--dump") {
            // Made anew for each option, so a half-read action never reaches the lists.
            FrameAction fa;
            if (!value(v)) return false;
            if (!frameAction(v, fa))
                return error = a + " needs FRAME:PATH with a frame number from 0, not '" + v + "'",
                       false;
            (a == "--dump" ? o.dumps : o.screenshots).push_back(fa);
        } else if (a == "--size") {
            if (!value(v)) return false;
            // "540x960" splits into 540 and 960. Without an x the first test ends the check before
            // x + 1 could wrap round to 0, and "540x" fails on its empty height.
            const auto x = v.find('x');
            if (x == std::string::npos || !number(v.substr(0, x), o.width) ||
                !number(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 8192 || o.height > 8192)
                return error = "--size needs WIDTHxHEIGHT (64 to 8192), not '" + v + "'", false;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    // A picture of a frame the run never reaches would silently never be written.
    for (const auto& [name, list] :
         {std::pair{"--screenshot", &o.screenshots}, {"--dump", &o.dumps}})
        for (const FrameAction& fa : *list)
            if (o.frames >= 0 && fa.frame >= o.frames)
                return error = std::string(name) + " " + std::to_string(fa.frame) + ":" + fa.path +
                               " comes after the last frame (--frames " + std::to_string(o.frames) +
                               " runs frames 0 to " + std::to_string(o.frames - 1) + ")",
                       false;
    // Reached only when all arguments are valid and, if --frames is given, each picture and dump
    // falls within the run: with --frames 60, frame 59 passes and frame 60 is refused.
    return true;
}
