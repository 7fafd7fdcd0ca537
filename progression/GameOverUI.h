#pragma once
// The screen that comes up when a game ends: fades in, counts the score up (marking and storing
// a new best), hands the score to the level system, then brings up the buttons, the game-over
// music and a save. It also offers the advertisement that doubles the next experience count.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "menu/Language.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class AdManager;
class ButtonSpriteStateSwitcher;
class InventoryObject;
class LevelSystemScript;
class gameOver;
class scoreHandler;

class GameOverUI : public engine::Component {
  public:
    engine::GameObject* gameOverObject = nullptr;      // carries gameOver
    engine::GameObject* gameOverBackground = nullptr;  // image with "Fade In" / "Fade Out"
    engine::GameObject* buttons = nullptr;
    engine::GameObject* counters = nullptr;     // score, best score and gems
    engine::GameObject* scoreObject = nullptr;  // carries scoreHandler
    InventoryObject* inventory = nullptr;
    engine::Button* expButton = nullptr;  // the advertisement button
    ButtonSpriteStateSwitcher* expButtonSpriteStateSwitcher = nullptr;
    engine::GameObject* finalScoreObject = nullptr;
    engine::GameObject* highScoreObject = nullptr;
    engine::Text* bestText = nullptr;
    engine::GameObject* totalGemsObject = nullptr;
    engine::Text* gameOverTextObject = nullptr;  // the title
    language::LocalizedText gameOverText;        // the title, by the record's language
    LevelSystemScript* levelSystemScript = nullptr;
    engine::AudioSource* counterBlip = nullptr;
    float timeBeforeButtonsAppear = 0.5f;
    float timeBeforeScoreAppears = 0.5f;
    float timeBeforeExpIncrease = 0.1f;
    float counterTimer = 0.1f;  // seconds per step of the score count
    engine::Color newHighScoreColor;
    engine::GameObject* sparklesLeft = nullptr;
    engine::GameObject* sparklesRight = nullptr;
    float sparkles9Position = 0;              // sparkles' local x distance for a one-digit score
    float sparkles99Position = 0;             // two digits
    float sparkles999Position = 0;            // longer
    engine::Button* expMultButton = nullptr;  // made touchable when the experience count starts
    ButtonSpriteStateSwitcher* gameOverButtonSpriteStateSwitch = nullptr;
    engine::Text* expMultText = nullptr;  // the offer's text; its font follows the language
    engine::FontFace engFont = engine::FontFace::Latin;
    engine::FontFace freFont = engine::FontFace::Latin;
    engine::FontFace japFont = engine::FontFace::Japanese;
    engine::FontFace chiFont = engine::FontFace::Chinese;
    AdManager* adManager = nullptr;

    // Called by gameOver when a game ends: fills in the screen and shows it.
    void GameOver();
    // Called by gameOver when the next game starts from this screen: hides it.
    void RestartGame();
    // Bound to the advertisement button; nothing happens while a doubling is pending.
    void PlayExpMultAdvert();
    // Bound to a button: the offer's second button takes its pressed look.
    void ExpMultButtonActive();

    void start() override;
    void update() override;

    bool scoreCountFinished() const { return scoreTotalled; }

  private:
    engine::Sequence ShowGameOverUI();
    engine::Sequence IncreaseScoreCounter(int32_t number);
    engine::Sequence HideGameOverUI();
    void setCounterColours(engine::Color c);
    // The gem total beside the best score: the wallet as it is now.
    void showWallet();

    gameOver* gameOverScript = nullptr;
    scoreHandler* score = nullptr;
    engine::Text* finalScoreText = nullptr;
    engine::Text* highScoreText = nullptr;
    engine::Text* totalGemsText = nullptr;
    engine::Color originalTextColor;
    bool scoreTotalled = false;
    engine::Image* background = nullptr;
    engine::Animator* backgroundAnimator = nullptr;
    engine::Color backgroundColor;
};
