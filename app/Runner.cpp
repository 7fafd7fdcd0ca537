#include "app/Runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/AppFolders.h"
#include "app/Autoplay.h"
#include "app/Dump.h"
#include "app/FrameLoop.h"
#include "app/InputScript.h"
#include "app/QuitSignal.h"
#include "app/ShippedFiles.h"
#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileOpener.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Focus.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/SdlPlatform.h"
#include "scenes/Scenes.h"
#include "services/GamesServiceClient.h"
#include "services/OnlineSettings.h"
#include "services/PlayGamesServices.h"
#include "ui/Palette.h"

namespace {
constexpr float kHeadlessFrame = 1.f / 60.f;

bool due(const std::vector<FrameAction>& list, long frame) {
    for (const FrameAction& a : list)
        if (a.frame == frame) return true;
    return false;
}

// The process's resident memory in kilobytes, 0 where the system does not say.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Counts the games that end, by the record's death count: every game end adds one to it before
// it saves. A scene start reads that count back from the file, so it only falls when a save
// failed; the count then goes on from there.
class GameCounter {
  public:
    explicit GameCounter(long stopAfter) : stopAfter_(stopAfter) {}
    // After each frame: logs each game that ended in it; true once the last one wanted has.
    bool frameEnded(long frame) {
        if (stopAfter_ < 0) return false;
        const int32_t deaths = data::assets().inventory().deathCount;
        if (seen_ && deaths > last_)
            for (int32_t d = last_; d < deaths && ended_ < stopAfter_; ++d)
                engine::logLine("game " + std::to_string(++ended_) + " ended at frame " +
                                std::to_string(frame) + ", resident memory " +
                                std::to_string(residentKb()) + " kB");
        last_ = deaths;
        seen_ = true;
        return ended_ >= stopAfter_;
    }

  private:
    long stopAfter_;
    long ended_ = 0;
    int32_t last_ = 0;
    bool seen_ = false;
};

// One run of the game, from its start to its end, a frame at a time (see app/FrameLoop.h).
class GameRun : public FrameLoopBody {
  public:
    explicit GameRun(const Options& o) : o_(o), games_(o.games) {}
    // Everything before the first frame; false when the run cannot start (exitCode() says how).
    bool start();
    bool frame() override;
    int finish() override;
    bool shown() const override { return window_ != nullptr; }
    int exitCode() const { return exitCode_; }

  private:
    using clock = std::chrono::steady_clock;
    const Options o_;
    // Everything of the run (scenes, services, assets) ends with this, after the rest.
    engine::RuntimeScope run_;
    // The shared board's client, when an address is set; it ends before the run's scenes.
    std::unique_ptr<GamesServiceClient> onlineBoard_;
    InputScript script_;
    std::unique_ptr<engine::SdlPlatform> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<Autoplay> bot_;
    GameCounter games_;
    clock::time_point last_;
    // When PP_SLOW_FRAMES names a file, each window frame begun over 20 ms after the one before
    // is added to it as "frame milliseconds": where a stutter is, and how long.
    std::string slowFrames_;
    long frame_ = 0;
    int exitCode_ = 0;
};

bool GameRun::start() {
    const Options& o = o_;
    run_.runtime().folders = puddlePanicFolders();
    if (!o.dataDir.empty()) engine::setDataDirOverride(o.dataDir);
    // A half-removed install would otherwise play on with blank sprites and no sound.
    const std::string missing = shippedFilesProblem(engine::assetDir(), engine::soundDir());
    if (!missing.empty()) {
        std::fprintf(stderr, "puddle-panic: %s\n", missing.c_str());
        return exitCode_ = 1, false;
    }
    // Before anything loads or saves: a second copy on the same folder plays without saving.
    engine::lockDataDir();
    engine::random::seed(o.seed ? *o.seed : static_cast<uint64_t>(std::random_device{}()));
    registerScenes();
    // With an online board the scores go there too; without one they stay on this computer.
    onlineBoard_ = online::openBoard(o.leaderboardUrl, engine::dataDir());
    if (onlineBoard_) PlayGamesServices::useClient(onlineBoard_.get());
    // The focus ring: a gold band in the game's own ink, as its outlines are drawn.
    engine::FocusNavigator::ringEdge = palette::ink;
    engine::FocusNavigator::ringBand = palette::sparkleYellow;

    const std::string first = o.scene.empty() ? firstSceneName() : o.scene;
    if (!engine::scenes().has(first)) {
        std::fprintf(stderr, "puddle-panic: unknown scene '%s'\n", first.c_str());
        return exitCode_ = 2, false;
    }
    if (!o.inputFile.empty()) {
        std::string error;
        if (!script_.load(o.inputFile, error)) {
            std::fprintf(stderr, "puddle-panic: %s\n", error.c_str());
            return exitCode_ = 2, false;
        }
    }

    if (!o.headless) {
        std::string error;
        const engine::WindowLook look{"Puddle Panic", PP_APP_ID, engine::assetDir() + "/icon.svg"};
        window_ = engine::SdlPlatform::init(o.width, o.height, look, engine::input(),
                                            engine::screen(), error);
        if (!window_) {
            std::fprintf(stderr,
                         "puddle-panic: cannot open a window (%s); to play without a display run: "
                         "puddle-panic --headless --autoplay --frames 3600\n",
                         error.c_str());
            return exitCode_ = 1, false;
        }
        window_->onFocus = [](bool focused) {
            engine::scenes().current()->broadcastFocus(focused);
        };
        // Opening the sound device (OpenAL's backends and mixer) takes a few milliseconds that
        // the renderer's start, far longer and mostly the software GL loading itself, covers.
        std::unique_ptr<engine::AudioDevice> sound;
        if constexpr (engine::kThreads) {
            std::thread opening([&sound] { sound = engine::AudioDevice::open(true); });
            renderer_ = window_->createRenderer();
            opening.join();
        } else {
            renderer_ = window_->createRenderer();
            sound = engine::AudioDevice::open(true);
        }
        engine::setAudioDevice(std::move(sound));
        if (engine::kInBrowser) {
            // The page is the browser build's desktop: addresses open in a tab of their own,
            // and a shared picture is offered as a download or to the share sheet.
            engine::setUrlOpener([](const std::string& url) { engine::openInNewTab(url); });
            engine::setFileOpener([](const std::string& path) {
                return engine::offerPicture(path) ? std::string("the browser") : std::string();
            });
        } else {
            // Only a windowed run opens the browser; headless ones log the address instead.
            engine::setUrlOpener([](const std::string& url) { engine::spawnSystemOpener(url); });
            // Likewise files go to the desktop's opener and text to its clipboard only here.
            engine::setFileOpener(engine::openWithSystemOpener);
        }
        engine::SdlPlatform* platform = window_.get();
        engine::setClipboardWriter(
            [platform](const std::string& text) { platform->setClipboardText(text); });
    } else {
        engine::screen().width = o.width;
        engine::screen().height = o.height;
        engine::setAudioDevice(engine::AudioDevice::open(false));
    }

    if (o.autoplay) bot_ = std::make_unique<Autoplay>(o.autoplaySkill);

    engine::scenes().load(first);
    engine::scenes().applyPending();
    if (const char* log = std::getenv("PP_SLOW_FRAMES")) slowFrames_ = log;
    last_ = clock::now();
    return true;
}

bool GameRun::frame() {
    const Options& o = o_;
    const long frame = frame_++;
    engine::Input& input = engine::input();
    // A quit signal ends the run here, between two whole frames.
    if (quitSignalled()) return false;
    engine::Scene& scene = *engine::scenes().current();
    float dt = kHeadlessFrame;
    if (window_) {
        const bool open = window_->newFrame();
        const auto now = clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        if (ms > 20 && !slowFrames_.empty())
            if (std::FILE* log = std::fopen(slowFrames_.c_str(), "a")) {
                std::fprintf(log, "%ld %.1f\n", frame, ms);
                std::fclose(log);
            }
        dt = std::min(0.1f, std::chrono::duration<float>(now - last_).count());
        last_ = now;
        if (!open) return false;
    }
    script_.apply(frame, scene, input);
    if (bot_) bot_->act(scene, input);

    scene.update(dt);

    // A capture asked for during this frame is a picture of this frame, so it too makes a
    // headless run draw.
    const bool capture = engine::captureWanted();
    const bool shoot = due(o.screenshots, frame);
    if (window_) {
        engine::drawScene(scene, *renderer_);
    } else if (shoot || capture) {
        if (!renderer_) renderer_ = engine::Renderer::offscreen(o.width, o.height);
        engine::drawScene(scene, *renderer_);
    }
    if (shoot)
        for (const FrameAction& a : o.screenshots)
            if (a.frame == frame && !renderer_->savePng(a.path)) exitCode_ = 1;
    if (capture) engine::answerCapturesFrom(*renderer_);

    scene.endFrame();
    for (const FrameAction& a : o.dumps)
        if (a.frame == frame && !engine::writeFileAtomic(a.path, dumpScene(scene, frame)))
            exitCode_ = 1;

    input.nextFrame();
    engine::audioDevice().update(dt);
    engine::scenes().applyPending();
    bool running = true;
    if (o.frames > 0 && frame + 1 >= o.frames) running = false;
    if (games_.frameEnded(frame)) running = false;
    return running;
}

int GameRun::finish() {
    if (engine::Scene* s = engine::scenes().current()) s->broadcastApplicationQuit();
    engine::scenes().unload();
    // What the quit saved, and every save before it, is on disk before the run lets go of the
    // data folder: a window close, a quit signal and a --frames end all come this way.
    engine::backgroundWriter().wait();
    engine::screenCaptures().waiting.clear();  // nobody is left to take them
    engine::setClipboardWriter(nullptr);       // it points at the window, which goes next
    renderer_.reset();
    engine::setAudioDevice(nullptr);
    return exitCode_;
}
}  // namespace

int runGame(const Options& o) {
    auto run = std::make_unique<GameRun>(o);
    if (!run->start()) return run->exitCode();
    return runFrameLoop(std::move(run));
}
