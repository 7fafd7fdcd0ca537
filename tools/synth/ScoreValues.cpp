/*
 * Turns single words of a score into values and throws a ScoreError quoting the word when it does
 * not fit. parseNumber and parseLength wrap two small readers that answer just true or false, and
 * add the message themselves. A word must be used up to its last character to count. Lengths come
 * back as beats and seconds side by side, because no tempo is known here.
 */
#include "tools/synth/ScoreValues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "tools/synth/ScoreError.h"

namespace synth {
namespace {

std::string rangeText(double low, double high) {
    std::ostringstream out;
    out << low << " to " << high;
    return out.str();
}

// from_chars takes no leading '+', so that is skipped first. The fixed format leaves the "e3" of
// "1e3" unread, which the end test refuses. "inf" and "nan" do get read, hence isfinite: a NaN
// would pass the range test in parseNumber(), as it compares false with both bounds.
bool readDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    return ec == std::errc() && end == last && std::isfinite(value);
}

// One term of a length: "8", "4.", "16t", "100ms", "1.5s".
bool readLengthTerm(const std::string& term, Duration& out) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return term.size() > s.size() && term.compare(term.size() - s.size(), s.size(), s) == 0;
    };
    double value = 0.0;
    // Tested before "s", since "120ms" ends in that too and would leave "120m", which is not a
    // number.
    if (endsWith("ms")) {
        if (!readDouble(term.substr(0, term.size() - 2), value) || value <= 0) return false;
        out = Duration{0.0, value / 1000.0};
        return true;
    }
    if (endsWith("s")) {
        if (!readDouble(term.substr(0, term.size() - 1), value) || value <= 0) return false;
        out = Duration{0.0, value};
        return true;
    }
    std::size_t digits = 0;
    while (digits < term.size() && std::isdigit(static_cast<unsigned char>(term[digits]))) {
        ++digits;
    }
    // Three digits are enough for 256 and keep std::stoi from overflowing.
    if (digits == 0 || digits > 3) return false;
    const int division = std::stoi(term.substr(0, digits));
    if (division < 1 || division > 256) return false;
    // A whole note is 4 beats, so "8" is 0.5, "16t" is 0.25 * 2 / 3, about 0.167, and "4.." is 1 +
    // 0.5 + 0.25 = 1.75. The 't' has to come before the dots.
    double beats = 4.0 / division;
    std::size_t at = digits;
    if (at < term.size() && term[at] == 't') {
        beats *= 2.0 / 3.0;
        ++at;
    }
    // Each dot adds half of what the previous one added.
    double add = beats / 2.0;
    double total = beats;
    for (; at < term.size() && term[at] == '.'; ++at) {
        total += add;
        add /= 2.0;
    }
    if (at != term.size()) return false;
    out = Duration{total, 0.0};
    return true;
}

}  // namespace

double parseNumber(const std::string& word, int line, const char* what, double low, double high) {
    double value = 0.0;
    if (!readDouble(word, value)) {
        throw ScoreError(line, std::string(what) + " must be a number, not " + quote(word));
    }
    if (value < low || value > high) {
        throw ScoreError(line, std::string(what) + " " + word + " is out of range (" +
                                   rangeText(low, high) + ")");
    }
    return value;
}

int parseInteger(const std::string& word, int line, const char* what, int low, int high) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) {
        throw ScoreError(line, std::string(what) + " must be a whole number, not " + quote(word));
    }
    if (value < low || value > high) {
        throw ScoreError(line, std::string(what) + " " + word + " is out of range (" +
                                   rangeText(low, high) + ")");
    }
    return value;
}

// Adds beats to beats and seconds to seconds: "4+20ms" gives 1 beat and 0.02 s. A leading,
// trailing or doubled '+' leaves an empty term, which is refused.
Duration parseLength(const std::string& word, int line, const char* what) {
    Duration total;
    std::size_t from = 0;
    while (true) {
        const std::size_t plus = word.find('+', from);
        const std::string term = word.substr(from, plus == std::string::npos ? plus : plus - from);
        Duration part;
        if (!readLengthTerm(term, part)) {
            throw ScoreError(line, std::string(what) + " " + quote(word) +
                                       " is not a length (like 4, 8., 16t, 120ms, 0.5s)");
        }
        total += part;
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return total;
}

std::string quote(const std::string& word) {
    constexpr std::size_t kLongest = 32;
    std::string shown;
    for (char c : word.substr(0, kLongest)) {
        shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    if (word.size() > kLongest) shown += "...";
    return "'" + shown + "'";
}

bool looksLikePitch(const std::string& word) {
    return word.size() >= 2 && word[0] >= 'A' && word[0] <= 'G';
}

double parsePitch(const std::string& word, int line) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::size_t at = 0;
    if (word.empty() || word[0] < 'A' || word[0] > 'G') {
        throw ScoreError(line, quote(word) + " is not a note name (like C4, F#5, Bb3)");
    }
    int semitone = kSemitone[word[0] - 'A'];
    ++at;
    if (at < word.size() && (word[at] == '#' || word[at] == 'b')) {
        semitone += word[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one digit must remain, so octaves run from 0 to 9, and "C", "C10" and "C4x" are
    // refused.
    if (at + 1 != word.size() || !std::isdigit(static_cast<unsigned char>(word[at]))) {
        throw ScoreError(line, quote(word) + " is not a note name (like C4, F#5, Bb3)");
    }
    const int octave = word[at] - '0';
    // C4 is (4 + 1) * 12 + 0 = 60 and Bb3 is 4 * 12 + 11 - 1 = 58. The accidental may cross the
    // octave: Cb4 is 59, the same pitch as B3.
    return (octave + 1) * 12 + semitone;
}

}  // namespace synth
