#pragma once
// An object by its path of names below `root` ("Rows/Row 1/Score"), as the tests name the parts
// of a screen; null when a step is missing.
#include <string>

#include "engine/core/GameObject.h"

namespace test_support {

inline engine::GameObject* objectAt(engine::GameObject* root, const std::string& path) {
    engine::GameObject* o = root;
    size_t start = 0;
    while (o) {
        const size_t slash = path.find('/', start);
        o = o->findChild(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return o;
}

}  // namespace test_support
