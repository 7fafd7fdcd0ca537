#pragma once
// The JSON reader and writer. ordered_json keeps members in the order they were written, which
// the save file's layout depends on.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
