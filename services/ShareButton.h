#pragma once
// The share button: a picture of what the window shows, taken once the frame is drawn, written
// as "shared img.png" in the cache folder (24-bit, no alpha, the window's size in pixels; each
// share replaces the last) and handed to the desktop's share path. A desktop has no share
// sheet, so the picture goes to the system opener (the image viewer, from which the player
// passes it on) and the message to the clipboard, ready to paste beside it. The outcome is
// logged as "Share result: NAME, selected app: APP"; nothing in the game changes on any result.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
struct Pixels;
}

// How a share ended. The desktop cannot tell whether the player passed the picture on, so a
// share that reached an app is Undetermined; one that reached none is NotShared.
enum class ShareResult { Undetermined, Shared, NotShared };
const char* shareResultName(ShareResult result);

class ShareButton : public engine::Component {
  public:
    static constexpr const char* kSubject = "Puddle Panic";
    static constexpr const char* kFileName = "shared img.png";

    std::string shareMessage = "Default Share Message";  // the scene may set another

    // Bound to the button's click: asks for a picture of this frame and returns at once; the
    // rest happens after the frame is drawn. A share whose picture cannot be read or written
    // logs one line and goes no further.
    void ClickShareButton();

    // Where the picture goes: the cache folder joined with kFileName.
    static std::string picturePath();

  private:
    // Shares only while the button lives: a capture answered after it is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The part after the frame is drawn, for the button and its tests: writes `picture` (nullptr:
// none could be read) and hands it on with `message`.
void shareScreenPicture(const engine::Pixels* picture, const std::string& message);
