#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

char32_t nextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xe0) == 0xc0) {
        extra = 1, c = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2, c = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3, c = lead & 0x07;
    } else {
        ++i;
        return 0xfffd;
    }
    if (i + extra >= text.size()) {
        i = text.size();
        return 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            i += k;
            return 0xfffd;
        }
        c = c << 6 | (byte(i + k) & 0x3f);
    }
    i += extra + 1;
    return c;
}

bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0x9fff) ||
           (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) ||
           (c >= 0x20000 && c <= 0x3ffff);
}

namespace {

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool noLineStart(char32_t c) {
    static constexpr std::u32string_view set =
        U"、。，．・：；？！ー）」』】〕〉》｝…‥々ゝゞ〜"
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U"！？），．：；％),.!?:;%]}";
    return set.find(c) != std::u32string_view::npos;
}

bool noLineEnd(char32_t c) {
    static constexpr std::u32string_view set = U"（「『【〔〈《｛([{";
    return set.find(c) != std::u32string_view::npos;
}

bool canBreakBetween(char32_t a, char32_t b) {
    return (isCjk(a) || isCjk(b)) && !noLineStart(b) && !noLineEnd(a);
}

struct Unit {
    std::string text;
    std::string space;  // spaces after it, dropped when the line breaks there
};

std::vector<Unit> splitUnits(std::string_view para) {
    std::vector<Unit> units;
    Unit cur;
    char32_t prev = 0;
    for (size_t i = 0; i < para.size();) {
        const size_t start = i;
        const char32_t c = nextCodepoint(para, i);
        const std::string_view bytes = para.substr(start, i - start);
        if (c == ' ' || c == '\t') {
            cur.space += bytes;
            continue;
        }
        if (!cur.space.empty() || (prev && canBreakBetween(prev, c))) {
            units.push_back(std::move(cur));
            cur = {};
        }
        cur.text += bytes;
        prev = c;
    }
    if (!cur.text.empty() || !cur.space.empty()) units.push_back(std::move(cur));
    return units;
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, float maxWidth,
                                    const std::function<float(const std::string&)>& measure) {
    std::vector<std::string> lines;
    size_t paraStart = 0;
    while (true) {
        const size_t nl = text.find('\n', paraStart);
        const std::string_view para =
            text.substr(paraStart, nl == std::string_view::npos ? nl : nl - paraStart);
        if (maxWidth <= 0) {
            lines.emplace_back(para);
        } else {
            std::string line, pending;
            // Splits an over-wide `line` between characters, keeping the unfinished tail.
            auto splitLong = [&] {
                while (measure(line) > maxWidth) {
                    size_t fit = 0;
                    for (size_t i = 0; i < line.size();) {
                        nextCodepoint(line, i);
                        if (fit && measure(line.substr(0, i)) > maxWidth) break;
                        fit = i;
                    }
                    if (fit >= line.size()) break;
                    lines.push_back(line.substr(0, fit));
                    line.erase(0, fit);
                }
            };
            for (Unit& u : splitUnits(para)) {
                std::string candidate = line + pending + u.text;
                if (line.empty() || measure(candidate) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    lines.push_back(std::move(line));
                    line = std::move(u.text);
                }
                pending = std::move(u.space);
                splitLong();
            }
            lines.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        paraStart = nl + 1;
    }
    return lines;
}

}  // namespace engine
