#pragma once
// The JSON reader and writer. ordered_json keeps members in the order they were written, which
// the save file's layout depends on.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
using Json = nlohmann::ordered_json;

// What a careful parse of a text that may be damaged found. Paths are JSON pointers
// ("/list/2/name").
struct JsonParse {
    Json value;         // as much as was read; null when nothing was
    std::string error;  // empty when the whole text is JSON
    std::size_t errorByte = 0;
    // Members named again in the same object. Only the first occurrence is in `value`.
    std::vector<std::string> repeated;
    // Containers opened deeper than the limit: each is left out of `value` (its parent keeps
    // what came before it).
    std::vector<std::string> cut;
    // The text as written of numbers with a fraction or an exponent (1e30 reads as a double
    // that prints otherwise), for telling a person what the file held. The first few thousand.
    std::unordered_map<std::string, std::string> numberTexts;
};

// Parses without recursion and never builds a value nested deeper than `maxDepth` containers,
// so nothing that later copies, prints or destroys the value can run out of stack. Never
// throws for bad input.
JsonParse parseJsonBounded(std::string_view text, int maxDepth);

// Replaces every byte sequence that is not UTF-8 with U+FFFD (one per bad byte), so that a
// single damaged byte in a string does not make a whole document unreadable. Returns how many
// were replaced.
std::size_t replaceInvalidUtf8(std::string& text);

// "/list/2/name" -> "list[2].name", for log lines.
std::string readablePath(std::string_view pointer);
}  // namespace engine
