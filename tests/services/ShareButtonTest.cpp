// The share button, driven as the app's frame loop drives it: the click lands inside a frame,
// the frame is drawn off screen, and the drawn frame answers the capture. The desktop's opener
// and clipboard are recorded here, never started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileOpener.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "services/ShareButton.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 90, kHeight = 160;

// What the PNG header says: width, height, bits per channel and colour type (2: RGB, 6: RGBA).
struct PngHeader {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = -1;
};
PngHeader header(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[26] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    auto be = [&](int i) {
        return uint32_t(b[i]) << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3];
    };
    return {be(16), be(20), b[24], b[25]};
}

struct ShareTest : ::testing::Test {
    void SetUp() override {
        engine::screen().width = kWidth;
        engine::screen().height = kHeight;
        engine::appFolders().cacheDirOverride = engine::dataDir() + "/cache";
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
        engine::setFileOpener([this](const std::string& path) {
            opened.push_back(path);
            return openerApp;
        });
        engine::setClipboardWriter([this](const std::string& text) { clipboard.push_back(text); });
        scene.begin([this](engine::Scene& s) {
            camera = &s.createObject("Main Camera").addComponent<engine::Camera>();
            engine::GameObject& button = s.createObject("Share Button");
            share = &button.addComponent<ShareButton>();
            share->shareMessage = "Look at my duck!";
            // Clicks arrive from a handler inside the frame, as a button's do.
            button.addComponent<engine::Behaviour>().onUpdate = [this] {
                for (; clicks > 0; --clicks) share->ClickShareButton();
            };
        });
    }

    // One frame as the app runs it: update, draw, answer the captures, end.
    void frame(int clicksInIt = 0) {
        clicks = clicksInIt;
        scene.update(1.f / 60);
        if (engine::captureWanted()) {
            auto renderer =
                engine::Renderer::offscreen(engine::screen().width, engine::screen().height);
            engine::drawScene(scene, *renderer);
            engine::answerCapturesFrom(*renderer);
        }
        scene.endFrame();
    }

    std::vector<std::string> log, opened, clipboard;
    std::string openerApp = "image-viewer";
    int clicks = 0;
    engine::Scene scene{"PP_MainMenu"};
    engine::Camera* camera = nullptr;
    ShareButton* share = nullptr;
};

TEST_F(ShareTest, TheDrawnWindowIsWrittenAsAnOpaque24BitPngAndHandedOn) {
    camera->background = engine::Color::hex(0xe8402e);
    scene.update(1.f / 60);
    share->ClickShareButton();
    EXPECT_TRUE(engine::captureWanted());
    EXPECT_FALSE(engine::fileExists(ShareButton::picturePath())) << "taken before the drawing";
    EXPECT_TRUE(opened.empty());
    scene.endFrame();
    frame();  // this frame's drawing answers the click made before it

    const std::string path = engine::cacheDir() + "/shared img.png";
    EXPECT_EQ(ShareButton::picturePath(), path);
    ASSERT_TRUE(engine::fileExists(path));
    const PngHeader h = header(path);
    EXPECT_EQ(h.width, uint32_t(kWidth));
    EXPECT_EQ(h.height, uint32_t(kHeight));
    EXPECT_EQ(h.bitDepth, 8);
    EXPECT_EQ(h.colourType, 2) << "RGB without alpha";
    engine::Pixels px;
    ASSERT_TRUE(engine::readPng(path, px));
    EXPECT_EQ(px.at(kWidth / 2, kHeight / 2), 0xffe8402eu);

    EXPECT_EQ(opened, std::vector<std::string>{path}) << "the path as it is, once";
    EXPECT_EQ(clipboard, std::vector<std::string>{"Look at my duck!"});
    EXPECT_EQ(log,
              std::vector<std::string>{"Share result: Undetermined, selected app: image-viewer"});
    EXPECT_FALSE(engine::captureWanted()) << "answered once";
    frame();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ShareTest, TwoSharesInARowOverwriteOneFileWithTheSecondPicture) {
    camera->background = engine::Color::hex(0xe8402e);
    frame(1);
    engine::screen().width = kWidth * 2;  // the window was resized between the two
    camera->background = engine::Color::hex(0x2c78c6);
    frame(1);

    const std::string path = ShareButton::picturePath();
    EXPECT_EQ(opened, (std::vector<std::string>{path, path}));
    engine::Pixels px;
    ASSERT_TRUE(engine::readPng(path, px));
    EXPECT_EQ(px.width, kWidth * 2);
    EXPECT_EQ(px.at(kWidth, kHeight / 2), 0xff2c78c6u) << "the second picture";
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(engine::cacheDir())) {
        ++files;
        EXPECT_EQ(e.path().filename(), "shared img.png");
    }
    EXPECT_EQ(files, 1u);
}

// A cache folder that cannot exist (its parent is a file): one line, and nothing is opened,
// put on the clipboard or reported as a share.
TEST_F(ShareTest, AnUnwritablePictureLogsOneLineAndDoesNothingElse) {
    const std::string blocker = engine::dataDir() + "/not-a-folder";
    std::ofstream(blocker) << "x";
    engine::appFolders().cacheDirOverride = blocker + "/cache";
    frame(1);
    EXPECT_EQ(log, std::vector<std::string>{"Share not made: cannot write " + blocker +
                                            "/cache/shared img.png"});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(clipboard.empty());
    frame(1);  // and the next try fails the same way, no worse
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(opened.empty());
}

// The log line names the result and the app for every way the desktop takes the picture.
TEST_F(ShareTest, TheLogLineNamesTheResultAndTheApp) {
    const std::string path = ShareButton::picturePath();
    const struct {
        const char* name;
        bool headless;  // no opener installed, as in a --headless run
        const char* app;
        std::vector<std::string> lines;
    } cases[] = {
        {"viewer", false, "eog", {"Share result: Undetermined, selected app: eog"}},
        {"nothing started", false, "", {"Share result: NotShared, selected app: "}},
        {"headless", true, "", {"would open " + path, "Share result: NotShared, selected app: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        openerApp = c.app;
        if (c.headless) engine::setFileOpener(nullptr);
        frame(1);
        EXPECT_EQ(log, c.lines);
        EXPECT_TRUE(engine::fileExists(path));
    }
    EXPECT_EQ(shareResultName(ShareResult::Shared), std::string("Shared"));
}

// A frame that cannot be read back (nullptr) shares nothing; the button gone before its frame
// was drawn shares nothing either.
TEST_F(ShareTest, NoPictureOrNoButtonMeansNoShare) {
    share->ClickShareButton();
    engine::answerCaptures(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"Share not made: the screen could not be read"});
    EXPECT_FALSE(engine::fileExists(ShareButton::picturePath()));

    log.clear();
    share->ClickShareButton();
    scene.remove(share->gameObject());
    scene.endFrame();  // the removal takes effect; the capture is still waiting
    engine::Pixels px{4, 4, std::vector<uint32_t>(16, 0xff000000u)};
    engine::answerCaptures(&px);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(opened.empty());
}

}  // namespace
