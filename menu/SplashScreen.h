#pragma once
// The app's first scene: a returning player sees the splash page fade in and out, then the
// loading text, and the menu scene is loaded. With no save file yet the language page comes
// first and waits for one of its four buttons. Everything on screen is revealed and covered by
// one full-screen overlay image.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct Color;
}  // namespace engine
class InventoryObject;

class SplashScreen : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;            // scene-set
    float secondsBeforeFade = 0.5f;                  // pause before the first fade of each sequence
    engine::Image* fadeTransition = nullptr;         // the full-screen overlay; scene-set
    float fadeTransitionTime = 1;                    // seconds of each overlay fade
    engine::GameObject* splashScreenMenu = nullptr;  // the splash page; scene-set
    float splashTime = 1.5f;  // from the start of the page's reveal to the start of its cover
    engine::Text* loading = nullptr;             // the loading text; scene-set
    float loadingTextTransitionTime = 0.5f;      // its fade-in, and the wait before the menu loads
    engine::GameObject* languagePage = nullptr;  // the page with the four buttons; scene-set
    std::vector<engine::Image*> buttons;         // the four language buttons' images

    // The scene the splash hands over to.
    std::string menuScene = "PP_MainMenu";

    // The language buttons call this after storing the choice: the page fades away and the
    // splash follows. The buttons stop catching touches, so no second choice can be made.
    void StartSplashFromLanguage();

    // Hides both pages and the loading text, then picks the way through the scene: the
    // language page only when there is no save file.
    void start() override;

  private:
    engine::Sequence _LanguageOptions();
    engine::Sequence _FromLanguage();
    engine::Sequence _Splash();
    // Runs the alpha of `color` from `from` to `to` over `seconds` of game time, one step a
    // frame. With `overlay` set, that image catches touches whenever it shows at all.
    engine::Sequence _Fade(engine::Color* color, float from, float to, float seconds,
                           engine::Image* overlay);
    void fadeOverlay(bool in);
};
