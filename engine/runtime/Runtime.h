#pragma once
// The run's context: everything that lives as long as one run of the app (time, input, the
// screen, the scenes, the sprite, sound and font libraries, the audio device, the random
// source, the log sink, the address and file openers, the clipboard, the screen captures and
// the app's folders), and a slot for the game's own run-scoped objects. One runtime is current
// at a time, as Dear ImGui keeps one context; the engine's accessors (input(), time(),
// scenes(), ...) are one-line forwards to it. The app installs one for its run, and the tests a
// fresh one for each test.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileOpener.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Focus.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"

namespace engine {

class Button;
class FontLibrary;

// A game object that lives exactly as long as the run (the data assets, the kept services
// manager): owned by the runtime, one per type, and destroyed with it after the scene ends.
class RunService {
  public:
    virtual ~RunService() = default;
};

class Runtime {
  public:
    Runtime();  // a fresh run: default time scale, silent audio on first use, log to stderr
    // Ends the current scene first, then the run services (newest first), then the rest;
    // make it current while it ends so teardown code reaches it through the accessors.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The installed runtime; without one, the process's own (made on first use, never freed).
    static Runtime& current() { return current_ ? *current_ : processRuntime(); }
    // Makes `runtime` current (null: back to the process's own); returns the previous one.
    static Runtime* install(Runtime* runtime);

    // Declared first so they go last: whatever ends after them may still log or save.
    AppFolders folders;
    LogSink logSink;  // empty: standard error
    // Next, so it ends before the folders' lock and the sink: the run's last saves are on disk
    // (and their failures logged) before another copy may take the folder.
    BackgroundWriter writer{logSink};
    UrlOpener urlOpener;              // empty: web addresses are only logged
    FileOpener fileOpener;            // empty: files to open are only logged
    ClipboardWriter clipboardWriter;  // empty: the clipboard is left alone
    random::Engine random{random::kDefaultSeed};
    Time time;
    Input input;
    Screen screen;
    SpriteLibrary sprites;
    SoundLibrary sounds;
    SceneManager scenes;              // starts every scene with the touch dispatch and focus
    Button* pressedButton = nullptr;  // the button the finger went down on, if any
    uint64_t pressedScene = 0;        // the scene that dispatched touches last (Scene::serial)
    FocusState focus;                 // the keyboard and gamepad focus over the buttons
    ScreenCaptures screenCaptures;    // pictures asked for during the frame being made

    AudioDevice& audioDevice();  // the silent backend unless the app set one
    void setAudioDevice(std::unique_ptr<AudioDevice> device);
    FontLibrary& fonts();  // made on first use: looking up fonts costs a little

    // --- run-scoped game objects, at most one of each type T (a RunService)
    template <class T>
    T* find() const {
        for (const auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }
    // The run's T, default-made on first use.
    template <class T>
    T& service() {
        if (T* t = find<T>()) return *t;
        return set(std::make_unique<T>());
    }
    // Replaces the run's T (the old one is destroyed first).
    template <class T>
    T& set(std::unique_ptr<T> service) {
        drop<T>();
        T& ref = *service;
        services_.emplace_back(std::type_index(typeid(T)), std::move(service));
        return ref;
    }
    template <class T>
    void drop() {
        dropType(std::type_index(typeid(T)));
    }

  private:
    static Runtime& processRuntime();
    void dropType(std::type_index type);

    inline static Runtime* current_ = nullptr;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<FontLibrary> fonts_;
    std::vector<std::pair<std::type_index, std::unique_ptr<RunService>>> services_;
};

// Installs a fresh runtime for its lifetime and puts the previous one back after it.
class RuntimeScope {
  public:
    RuntimeScope();
    ~RuntimeScope();
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;
    Runtime& runtime() { return *runtime_; }

  private:
    std::unique_ptr<Runtime> runtime_;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
