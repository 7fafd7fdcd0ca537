#include "engine/render/TextLayout.h"

#include <linebreak.h>

#include <algorithm>
#include <iterator>
#include <mutex>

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

bool isPunctuation(char32_t c) {
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2f) || (c >= 0x3a && c <= 0x40) || (c >= 0x5b && c <= 0x60) ||
               (c >= 0x7b && c <= 0x7e);
    return c == 0xa1 || c == 0xab || c == 0xbb || c == 0xbf || (c >= 0x2010 && c <= 0x205e) ||
           (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) ||
           (c >= 0x3014 && c <= 0x301f) || c == 0x30fb || (c >= 0xff01 && c <= 0xff0f) ||
           (c >= 0xff1a && c <= 0xff20) || (c >= 0xff3b && c <= 0xff40) ||
           (c >= 0xff5b && c <= 0xff65);
}

namespace {

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// `s` without the blanks at its end (a full-width space included).
std::string_view trimEnd(std::string_view s) {
    size_t end = 0;
    for (size_t i = 0; i < s.size();)
        if (!isBlank(nextCodepoint(s, i))) end = i;
    return s.substr(0, end);
}

size_t skipBlanks(std::string_view s, size_t at) {
    while (at < s.size()) {
        size_t next = at;
        if (!isBlank(nextCodepoint(s, next))) break;
        at = next;
    }
    return at;
}

// Byte offsets inside `para` after which a line may end, by the Unicode rules for `lang`,
// each with whether the break is mandatory; the paragraph's end comes last.
struct Break {
    size_t at;
    bool forced;
};

// The small kana and the prolonged sound mark: Japanese never starts a line with one (the
// Unicode rules leave them breakable in their default, loose reading).
bool smallKana(char32_t c) {
    static constexpr char32_t kSmall[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083,
                                          0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3,
                                          0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7,
                                          0x30EE, 0x30F5, 0x30F6, 0x30FC};
    return std::find(std::begin(kSmall), std::end(kSmall), c) != std::end(kSmall) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
}

std::vector<Break> breakOpportunities(std::string_view para, const char* lang) {
    static std::once_flag ready;
    std::call_once(ready, [] { init_linebreak(); });
    std::vector<Break> out;
    if (para.empty()) return out;
    std::vector<char> brks(para.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(para.data()), para.size(), lang,
                        brks.data());
    for (size_t i = 0; i < para.size();) {
        const size_t start = i;
        if (smallKana(nextCodepoint(para, i)) && start > 0 &&
            brks[start - 1] == LINEBREAK_ALLOWBREAK)
            brks[start - 1] = LINEBREAK_NOBREAK;
    }
    for (size_t i = 0; i + 1 < para.size(); ++i) {
        if (brks[i] == LINEBREAK_ALLOWBREAK) out.push_back({i + 1, false});
        if (brks[i] == LINEBREAK_MUSTBREAK) out.push_back({i + 1, true});
    }
    out.push_back({para.size(), true});
    return out;
}

struct Range {
    size_t begin, end;
};

// One paragraph broken greedily at its opportunities; ranges index into `para`. Each line ends
// at the last opportunity that fits, found by halving (a line grows with every opportunity it
// takes in), so a long CJK text costs a few measurements a line rather than one a character.
std::vector<Range> breakParagraph(std::string_view para, float maxWidth,
                                  const std::function<float(const std::string&)>& measure,
                                  const std::vector<Break>& breaks) {
    std::vector<Range> lines;
    auto fits = [&](size_t from, size_t to) {
        return measure(std::string(trimEnd(para.substr(from, to - from)))) <= maxWidth;
    };
    size_t start = 0, k = 0;
    while (k < breaks.size()) {
        // The opportunities from k up to the next mandatory break are this line's candidates.
        size_t forced = k;
        while (!breaks[forced].forced) ++forced;
        size_t end = std::string_view::npos;
        size_t next = forced + 1;
        if (fits(start, breaks[forced].at)) {
            end = breaks[forced].at;
        } else if (fits(start, breaks[k].at)) {
            size_t lo = k, hi = forced;  // breaks[lo] fits, breaks[hi] does not
            while (hi - lo > 1) {
                const size_t mid = (lo + hi) / 2;
                (fits(start, breaks[mid].at) ? lo : hi) = mid;
            }
            end = breaks[lo].at;
            next = lo + 1;
        }
        if (end != std::string_view::npos) {
            lines.push_back({start, end});
            start = skipBlanks(para, end);
            k = next;
            while (k < breaks.size() && breaks[k].at <= start && start < para.size()) ++k;
            continue;
        }
        // One piece wider than the box: as many characters as fit, at least one.
        size_t fit = 0;
        for (size_t i = start; i < breaks[k].at;) {
            nextCodepoint(para, i);
            if (fit && !fits(start, i)) break;
            fit = i;
        }
        lines.push_back({start, fit});
        start = fit;
        while (k < breaks.size() && breaks[k].at <= start && start < para.size()) ++k;
    }
    if (lines.empty()) lines.push_back({0, 0});
    return lines;
}

// When the last line is a lone letter, ends the line above at an earlier opportunity, the
// latest that leaves the last line fitting and no longer alone.
void keepLastLineCompany(std::vector<Range>& lines, std::string_view para, float maxWidth,
                         const std::function<float(const std::string&)>& measure,
                         const std::vector<Break>& breaks) {
    if (lines.size() < 2) return;
    Range& above = lines[lines.size() - 2];
    Range& last = lines.back();
    if (!isLoneLine(trimEnd(para.substr(last.begin, last.end - last.begin)))) return;
    for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
        if (it->at >= last.begin) continue;
        if (it->at <= above.begin) break;
        const size_t from = skipBlanks(para, it->at);
        const std::string_view tail = trimEnd(para.substr(from, last.end - from));
        if (measure(std::string(tail)) > maxWidth) break;
        if (isLoneLine(tail)) continue;
        above.end = it->at;
        last.begin = from;
        return;
    }
}

}  // namespace

bool isLoneLine(std::string_view line) {
    int letters = 0;
    for (size_t i = 0; i < line.size();) {
        const char32_t c = nextCodepoint(line, i);
        if (!isBlank(c) && !isPunctuation(c) && c != 0xa0 && c != 0x202f) ++letters;
    }
    return letters == 1;
}

std::vector<std::string> breakLines(std::string_view text, float maxWidth,
                                    const std::function<float(const std::string&)>& measure,
                                    const char* lang) {
    std::vector<std::string> lines;
    size_t paraStart = 0;
    while (true) {
        const size_t nl = text.find('\n', paraStart);
        const std::string_view para =
            text.substr(paraStart, nl == std::string_view::npos ? nl : nl - paraStart);
        if (maxWidth <= 0 || para.empty()) {
            lines.emplace_back(para);
        } else {
            const std::vector<Break> breaks = breakOpportunities(para, lang);
            std::vector<Range> ranges = breakParagraph(para, maxWidth, measure, breaks);
            keepLastLineCompany(ranges, para, maxWidth, measure, breaks);
            for (const Range& r : ranges)
                lines.emplace_back(trimEnd(para.substr(r.begin, r.end - r.begin)));
        }
        if (nl == std::string_view::npos) break;
        paraStart = nl + 1;
    }
    return lines;
}

}  // namespace engine
