/*
 * Turns a text script into touch and key events and feeds them to the game's input frame by frame.
 * Parsing splits a line into words and expands taps at a point and drags into single presses,
 * moves and releases, tagged with the frame they are due. The events wait in one list, from which
 * apply picks those of the frame it is given. A tap on a named object is placed only when its
 * frame comes, because the object is looked up in the live scene.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <type_traits>

#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace {
// Past any real run (six months at 60 frames a second), and low enough that the frames an event
// adds after its own stay in range.
constexpr long kLastFrame = 1'000'000'000;
// A drag makes one event a frame; a minute is already a slow one.
constexpr long kLongestDrag = 3600;

template <class T>
bool number(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // "inf" and "nan" read as floats, but name no point on the screen.
        return engine::parseFloat(s, out) && std::isfinite(out);
    } else {
        // The number must take up the whole word: "12x" stops early and fails, and a value too
        // large for T fails through r.ec.
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}
}  // namespace

namespace {
// A script's own words, quoted in a message, as text a terminal shows whole: control bytes
// (a NUL would end the line where it stands) as \xNN, and bytes that are not UTF-8 replaced.
std::string printable(const std::string& text) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up, the parts of longer UTF-8 characters, don't compare as
    // negative and get escaped as control bytes.
    for (const unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        // Room for the backslash, the x, two hex digits and the closing NUL: a tab becomes \x09.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    }
    // Done on the finished text, since a UTF-8 character can span several bytes and can't be
    // judged one byte at a time.
    engine::replaceInvalidUtf8(out);
    return out;
}
}  // namespace

bool InputScript::load(const std::string& path, std::string& error) {
    auto text = engine::readFile(path);
    if (!text) {
        error = path + ": cannot read the input script";
        return false;
    }
    return parse(*text, path, error);
}

// Adds to the events already held. Reading stops at the first bad line, and the events of the
// lines before it stay in the list.
bool InputScript::parse(const std::string& text, const std::string& name, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut falls at the first '#' anywhere in the line, so an object name holding one can't
        // be written in a script.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNo) + ": " + printable(what);
            return false;
        };
        long frame;
        if (!number(w[0], frame) || frame < 0) return fail("'" + w[0] + "' is not a frame number");
        if (frame > kLastFrame)
            return fail("frame " + w[0] + " is past the last one a script can name (" +
                        std::to_string(kLastFrame) + ")");
        if (w.size() < 2) return fail("missing event after the frame number");
        const std::string& verb = w[1];
        // Reads `count` numbers from word `from` on; `words` is how many the event has in all.
        auto coords = [&](size_t from, size_t count, std::vector<float>& out, size_t words = 0) {
            // The word count is checked first, so the loop never reads past the end of w, and
            // extra words are an error too. Drag passes 7 because its frame count follows the four
            // coordinates.
            if (w.size() != (words ? words : from + count)) return false;
            for (size_t i = from; i < from + count; ++i) {
                float f;
                if (!number(w[i], f)) return false;
                out.push_back(f);
            }
            return true;
        };
        std::vector<float> c;
        if (verb == "tap" || verb == "press" || verb == "release") {
            if (!coords(2, 2, c)) return fail(verb + " needs X Y in screen pixels");
            const engine::Vec2 p{c[0], c[1]};
            // A tap becomes a press on its frame and a release on the next, at the same point;
            // press and release alone make one event each.
            if (verb != "release") events_.push_back({frame, Kind::Press, p, {}, {}});
            if (verb == "tap") events_.push_back({frame + 1, Kind::Release, p, {}, {}});
            if (verb == "release") events_.push_back({frame, Kind::Release, p, {}, {}});
        } else if (verb == "tap-object") {
            if (w.size() < 3) return fail("tap-object needs an object name");
            std::string obj = w[2];
            // The name was split at white space and is joined again with single spaces, so "Play
            // Button" in a script looks for "Play Button".
            for (size_t i = 3; i < w.size(); ++i) obj += " " + w[i];
            events_.push_back({frame, Kind::TapObject, {}, obj, {}});
        } else if (verb == "drag") {
            if (!coords(2, 4, c, 7)) return fail("drag needs X1 Y1 X2 Y2 N");
            long n;
            if (!number(w[6], n) || n < 1) return fail("drag needs a frame count N of at least 1");
            if (n > kLongestDrag)
                return fail("a drag lasts at most " + std::to_string(kLongestDrag) +
                            " frames, not " + w[6]);
            events_.push_back({frame, Kind::Press, {c[0], c[1]}, {}, {}});
            // Moves start one frame after the press and the last lands exactly on the end point.
            // "10 drag 0 0 100 0 4" presses at frame 10, moves to x 25, 50, 75 and 100 at frames
            // 11 to 14, and releases at frame 14, after that frame's move.
            for (long i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                events_.push_back({frame + i,
                                   Kind::Move,
                                   {c[0] + (c[2] - c[0]) * t, c[1] + (c[3] - c[1]) * t},
                                   {},
                                   {}});
            }
            events_.push_back({frame + n, Kind::Release, {c[2], c[3]}, {}, {}});
        } else if (verb == "key") {
            static const std::pair<const char*, engine::Key> names[] = {
                {"left", engine::Key::Left},
                {"right", engine::Key::Right},
                {"up", engine::Key::Up},
                {"down", engine::Key::Down},
                {"escape", engine::Key::Escape},
                {"space", engine::Key::Space},
                {"enter", engine::Key::Enter},
                {"tab", engine::Key::Tab},
                {"shift-tab", engine::Key::ShiftTab},
                {"back", engine::Key::Back}};
            std::string known;
            // The list in the messages is built from the same table as the lookup, so a key added
            // there shows up in both.
            for (const auto& [n, key] : names) known += std::string(known.empty() ? "" : ", ") + n;
            if (w.size() != 3) return fail("key needs one of " + known);
            const auto* hit = std::find_if(std::begin(names), std::end(names),
                                           [&](const auto& n) { return w[2] == n.first; });
            if (hit == std::end(names)) return fail("unknown key '" + w[2] + "' (" + known + ")");
            const engine::Key k = hit->second;
            events_.push_back({frame, Kind::Key, {}, {}, k});
        } else {
            return fail("unknown event '" + verb + "'");
        }
    }
    // Lines may come in any frame order. The sort must be stable: events of one frame keep the
    // order they were added, which puts a drag's last move before its release.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

void InputScript::apply(long frame, engine::Scene& scene, engine::Input& input) {
    std::vector<Event> later;  // releases of object taps, known only once the object is found
    for (const Event& e : events_) {
        // Only an exact match is fed, so apply has to be called for every frame in turn; the
        // events of a skipped frame are never delivered.
        if (e.frame != frame) continue;
        switch (e.kind) {
            case Kind::Press: input.pressTouch(touchId, e.at); break;
            case Kind::Move: input.moveTouch(touchId, e.at); break;
            case Kind::Release: input.releaseTouch(touchId, e.at); break;
            case Kind::Key:
                // Pressed and released within one frame, so a script can tap a key but not hold it
                // down.
                input.pressKey(e.key);
                input.releaseKey(e.key);
                break;
            case Kind::TapObject: {
                engine::GameObject* o = scene.find(e.name);
                if (!o) {
                    // A missing object is only logged. The run goes on, and no release is queued
                    // because nothing was pressed.
                    engine::logLine("input script: no shown object named '" + e.name +
                                    "' at frame " + std::to_string(frame));
                    break;
                }
                // An image is tapped at its centre on the screen: one at x 100 with width 40 is
                // pressed at x 120. Other objects are tapped at their own position, mapped through
                // the main camera if there is one and through the canvas if not.
                engine::Vec2 at;
                if (auto* img = o->getComponent<engine::Image>()) {
                    const engine::Rect r = img->screenRect();
                    at = {r.x + r.w / 2, r.y + r.h / 2};
                } else if (scene.mainCamera) {
                    at = scene.mainCamera->worldToScreen(o->position());
                } else {
                    at = engine::Canvas::toScreen(o->position());
                }
                input.pressTouch(touchId, at);
                // The release reuses the point of the press, even if the object has moved by the
                // next frame.
                later.push_back({frame + 1, Kind::Release, at, {}, {}});
                break;
            }
            case Kind::TapRelease: break;
        }
    }
    // Added only after the loop, since growing events_ inside it could move the list and leave the
    // loop and e pointing at freed memory. The list needs no new sort, as apply checks all events
    // for their frame.
    events_.insert(events_.end(), later.begin(), later.end());
}
