#pragma once
// UTF-8 reading and line breaking for labels, independent of any font library.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes the code point at byte `i` and moves `i` past it; bad bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view text, size_t& i);

// True for Han, kana, Hangul and full-width forms.
bool isCjk(char32_t c);

// True for the punctuation that rides along with a word: stops, commas, brackets, quotes, the
// ellipsis, in their ASCII, general and CJK forms.
bool isPunctuation(char32_t c);

// Splits `text` into lines at '\n' and, when `maxWidth` > 0, wherever the next piece would make
// the line wider than `maxWidth` as `measure` reports it. Pieces end where the Unicode
// line-breaking rules allow a break in `lang` (an ISO 639 code such as "ja" or "zh", or null
// for none in particular): so closing punctuation never starts a line, a French "!" after a
// no-break space stays on its word, and CJK text breaks between characters. Spaces at a break
// are dropped; a piece wider than the box is split between characters. When the last line of
// a paragraph would hold a single letter, the line above gives it company if it can.
std::vector<std::string> breakLines(std::string_view text, float maxWidth,
                                    const std::function<float(const std::string&)>& measure,
                                    const char* lang = nullptr);

// True when a paragraph's last line is one letter with at most punctuation beside it.
bool isLoneLine(std::string_view line);

}  // namespace engine
