#include "engine/runtime/Runtime.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Focus.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Graphics.h"

namespace engine {

Runtime::Runtime() {
    // Touches first: a finger going down this frame hides the focus before the keys move it.
    scenes.beforeFrameHooks = [](Scene& scene) {
        // A new scene: the button a finger went down on in the old one is gone with it.
        Runtime& run = current();
        if (scene.serial() != run.pressedScene) run.pressedButton = nullptr;
        run.pressedScene = scene.serial();
        UiEvents::dispatch(scene);
        FocusNavigator::navigate(scene);
    };
}

Runtime::~Runtime() {
    Runtime* previous = install(this);
    scenes.unload();
    // Newest first, each taken out before it dies, so one that looks up another still can.
    while (!services_.empty()) {
        std::unique_ptr<RunService> last = std::move(services_.back().second);
        services_.pop_back();
        last.reset();
    }
    fonts_.reset();
    audio_.reset();
    install(previous == this ? nullptr : previous);
}

Runtime& Runtime::processRuntime() {
    // Never freed: it may be reached from other objects' teardown at exit.
    static Runtime* const process = new Runtime;
    current_ = process;
    return *process;
}

Runtime* Runtime::install(Runtime* runtime) {
    Runtime* previous = current_;
    current_ = runtime;
    return previous;
}

AudioDevice& Runtime::audioDevice() {
    if (!audio_) audio_ = AudioDevice::open(false);
    return *audio_;
}

void Runtime::setAudioDevice(std::unique_ptr<AudioDevice> device) { audio_ = std::move(device); }

FontLibrary& Runtime::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
    return *fonts_;
}

void Runtime::dropType(std::type_index type) {
    for (auto it = services_.begin(); it != services_.end(); ++it)
        if (it->first == type) {
            std::unique_ptr<RunService> gone = std::move(it->second);
            services_.erase(it);
            return;  // `gone` dies here, after the slot is free
        }
}

RuntimeScope::RuntimeScope() : runtime_(std::make_unique<Runtime>()) {
    previous_ = Runtime::install(runtime_.get());
}

RuntimeScope::~RuntimeScope() {
    runtime_.reset();  // current while it ends
    Runtime::install(previous_);
}

// ---- the engine's accessors: the current run's parts

AppFolders& appFolders() { return Runtime::current().folders; }
LogSink& currentLogSink() { return Runtime::current().logSink; }
BackgroundWriter& backgroundWriter() { return Runtime::current().writer; }
UrlOpener& currentUrlOpener() { return Runtime::current().urlOpener; }
FileOpener& currentFileOpener() { return Runtime::current().fileOpener; }
ClipboardWriter& currentClipboardWriter() { return Runtime::current().clipboardWriter; }
ScreenCaptures& screenCaptures() { return Runtime::current().screenCaptures; }
random::Engine& random::generator() { return Runtime::current().random; }
Time& time() { return Runtime::current().time; }
Input& input() { return Runtime::current().input; }
Screen& screen() { return Runtime::current().screen; }
SceneManager& scenes() { return Runtime::current().scenes; }
SpriteLibrary& sprites() { return Runtime::current().sprites; }
SoundLibrary& sounds() { return Runtime::current().sounds; }
AudioDevice& audioDevice() { return Runtime::current().audioDevice(); }
void setAudioDevice(std::unique_ptr<AudioDevice> device) {
    Runtime::current().setAudioDevice(std::move(device));
}
FontLibrary& fonts() { return Runtime::current().fonts(); }
Button*& UiEvents::pressed() { return Runtime::current().pressedButton; }
FocusState& FocusNavigator::state() { return Runtime::current().focus; }

}  // namespace engine
