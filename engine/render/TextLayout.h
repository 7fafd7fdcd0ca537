#pragma once
// UTF-8 reading and line breaking for labels, independent of any font library.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes the code point at byte `i` and moves `i` past it; bad bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view text, size_t& i);

// True for Han, kana, Hangul and full-width forms, where lines may break between characters.
bool isCjk(char32_t c);

// Splits `text` into lines at '\n' and, when `maxWidth` > 0, wherever the next word (or CJK
// character) would make the line wider than `maxWidth` as `measure` reports it. Spaces at a
// break are dropped; a word wider than the box is split between characters.
std::vector<std::string> breakLines(std::string_view text, float maxWidth,
                                    const std::function<float(const std::string&)>& measure);

}  // namespace engine
