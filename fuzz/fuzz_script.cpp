// libFuzzer target: every input is an --input script. It is parsed as the command line's file
// is, and a parsed script is played into a small scene's input for its first frames, as the
// runner does before each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/InputScript.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace {
constexpr long kFramesPlayed = 64;
engine::RuntimeScope* run = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    run = new engine::RuntimeScope;
    run->runtime().logSink = [](std::string_view) {};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    InputScript script;
    std::string error;
    if (!script.parse(text, "fuzz.txt", error)) return 0;
    engine::Scene scene("fuzz");
    scene.createObject("Play Button");
    engine::Input input;
    for (long frame = 0; frame < kFramesPlayed; ++frame) {
        script.apply(frame, scene, input);
        input.nextFrame();
    }
    return 0;
}
