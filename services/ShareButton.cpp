/*
 * Shares in two stages: the click only queues a capture, and the callback later saves the picture,
 * fills the clipboard and opens the file. A failed stage ends the share, so the clipboard keeps
 * its content unless the picture was written.
 */
#include "services/ShareButton.h"

#include "engine/platform/Clipboard.h"
#include "engine/platform/FileOpener.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Png.h"
#include "engine/render/ScreenCapture.h"

const char* shareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Undetermined: return "Undetermined";
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
    }
    return "Undetermined";
}

std::string ShareButton::picturePath() { return engine::cacheDir() + "/" + kFileName; }

void ShareButton::ClickShareButton() {
    // The callback may run after the button is gone, so it holds a weak pointer and a copy of the
    // message instead of `this`.
    std::weak_ptr<int> alive = alive_;
    const std::string message = shareMessage;
    engine::captureAfterDraw([alive, message](const engine::Pixels* picture) {
        if (alive.expired()) return;
        shareScreenPicture(picture, message);
    });
}

void shareScreenPicture(const engine::Pixels* picture, const std::string& message) {
    if (!picture) {
        engine::logLine("Share not made: the screen could not be read");
        return;
    }
    const std::string path = ShareButton::picturePath();
    if (!engine::writePngRgb(path, *picture)) {
        engine::logLine("Share not made: cannot write " + path);
        return;
    }
    // The subject has nowhere to go on a desktop; the message waits on the clipboard.
    engine::setClipboardText(message);
    const std::string app = engine::openFile(path);
    // An empty app name means nothing opened the picture; Shared is never produced here.
    const ShareResult result = app.empty() ? ShareResult::NotShared : ShareResult::Undetermined;
    engine::logLine(std::string("Share result: ") + shareResultName(result) +
                    ", selected app: " + app);
}
