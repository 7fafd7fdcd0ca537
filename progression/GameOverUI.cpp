/*
 * Runs the game-over screen as a chain of timed sequences. GameOver sets up the texts and starts
 * ShowGameOverUI, which starts IncreaseScoreCounter and polls scoreTotalled until the count is
 * done. It then passes the score to the level system, polls expTotalled in the same way, and ends
 * with music, buttons and a save. RestartGame hides everything and clears both flags, which has to
 * happen before the screen is shown again.
 */
#include "progression/GameOverUI.h"

#include "data/InventoryObject.h"
#include "effects/ButtonSpriteStateSwitcher.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"
#include "progression/LevelSystemScript.h"
#include "services/AdManager.h"

namespace {
engine::Text* textOf(engine::GameObject* o) {
    return o ? o->getComponent<engine::Text>() : nullptr;
}

void setText(engine::Text* t, const std::string& value) {
    if (t) t->text = value;
}

void show(engine::GameObject* o, bool shown) {
    if (o) o->setShown(shown);
}

void takesTouches(engine::Button* b, bool on) {
    if (!b) return;
    // Switches whether the button's image takes touches and leaves the button itself shown; a
    // button without an image is left as it is.
    if (auto* image = b->gameObject().getComponent<engine::Image>()) image->raycastTarget = on;
}
}  // namespace

void GameOverUI::start() {
    finalScoreText = textOf(finalScoreObject);
    highScoreText = textOf(highScoreObject);
    totalGemsText = textOf(totalGemsObject);
    showWallet();

    if (expMultText && inventory) {
        // The faces stand in the same eng, fre, jap, chi order as the messages in GameOver, since
        // the language picks from both.
        const language::Variants<engine::FontFace> faces{engFont, freFont, japFont, chiFont};
        language::apply(faces, inventory->language, expMultText->face);
    }

    if (gameOverBackground) {
        background = gameOverBackground->getComponent<engine::Image>();
        backgroundAnimator = gameOverBackground->getComponent<engine::Animator>();
    }
    if (gameOverObject) gameOverScript = gameOverObject->getComponent<gameOver>();
    if (scoreObject) score = scoreObject->getComponent<scoreHandler>();
    if (background) {
        backgroundColor = background->color;
        // Only the alpha changes, so the background keeps its colour but starts out transparent.
        backgroundColor.a = 0;
        background->color = backgroundColor;
    }

    show(sparklesLeft, false);
    show(sparklesRight, false);
    scoreTotalled = false;
    // Taken from the final score text alone, yet setCounterColours later gives it to the high
    // score and best texts too.
    if (finalScoreText) originalTextColor = finalScoreText->color;
    show(buttons, false);
    show(counters, false);
}

void GameOverUI::GameOver() {
    if (adManager && adManager->text && inventory) {
        // The message and the face that has its glyphs, as the offer's label has.
        const language::LocalizedText message{
            {adManager->engDefaultMessage, adManager->freDefaultMessage,
             adManager->japDefaultMessage, adManager->chiDefaultMessage},
            {engFont, freFont, japFont, chiFont}};
        message.applyTo(adManager->text, inventory->language);
    }
    if (expButtonSpriteStateSwitcher) expButtonSpriteStateSwitcher->OriginalState();
    takesTouches(expButton, true);
    if (inventory) setText(highScoreText, engine::numberText(inventory->highScore));
    showWallet();
    startSequence(ShowGameOverUI());
}

void GameOverUI::update() {
    // Level-up gems count into the wallet while the screen is up: the total keeps in step.
    if (counters && counters->shownInHierarchy()) showWallet();
}

void GameOverUI::showWallet() {
    if (inventory) setText(totalGemsText, engine::numberText(inventory->gameCurrency));
}

void GameOverUI::RestartGame() { startSequence(HideGameOverUI()); }

void GameOverUI::PlayExpMultAdvert() {
    if (levelSystemScript && levelSystemScript->isMultiplied) return;
    if (adManager) adManager->PlayRewardedAd();
}

void GameOverUI::ExpMultButtonActive() {
    if (gameOverButtonSpriteStateSwitch) gameOverButtonSpriteStateSwitch->PressedState();
}

void GameOverUI::setCounterColours(engine::Color c) {
    if (finalScoreText) finalScoreText->color = c;
    if (highScoreText) highScoreText->color = c;
    if (bestText) bestText->color = c;
}

engine::Sequence GameOverUI::ShowGameOverUI() {
    // Takes back the newHighScoreColor that a new best in an earlier game may have left on the
    // texts.
    setCounterColours(originalTextColor);
    if (backgroundAnimator) backgroundAnimator->setTrigger("Fade In");
    co_await engine::Wait(timeBeforeScoreAppears);

    if (inventory) gameOverText.applyTo(gameOverTextObject, inventory->language);
    show(counters, true);
    // One copy serves both the count and AddExp, so the two agree even if the handler's score is
    // set back to 0 meanwhile.
    const int32_t finalScore = score ? score->score : 0;
    startSequence(IncreaseScoreCounter(finalScore));
    while (!scoreTotalled) co_await engine::NextFrame();
    co_await engine::Wait(timeBeforeExpIncrease);

    if (levelSystemScript) levelSystemScript->AddExp(finalScore);
    if (gameOverButtonSpriteStateSwitch) gameOverButtonSpriteStateSwitch->OriginalState();
    takesTouches(expMultButton, true);
    while (levelSystemScript && !levelSystemScript->expTotalled) co_await engine::NextFrame();
    co_await engine::Wait(timeBeforeButtonsAppear);

    if (gameOverScript) gameOverScript->PlayGameOverMusic();
    show(buttons, true);
    // One write for the new best, the experience and level, and the level-up gems.
    if (inventory) inventory->Save();
    co_await engine::NextFrame();
}

engine::Sequence GameOverUI::IncreaseScoreCounter(int32_t number) {
    bool newBest = false;
    // A score of 125 shows 0, 10, 20 and 30, then 31, 32 and so on up to 125. A score of 0 shows a
    // single silent 0.
    for (int32_t i = 0; i <= number; ++i) {
        setText(finalScoreText, engine::numberText(i));
        // With a hundred or more to go, the count runs in tens; the last stretch goes one by
        // one, and the step that shows the final score is silent.
        if (number - i >= 100) {
            // The loop's own ++i makes the ten. With at least 100 to go, the jump cannot pass the
            // final number.
            i += 9;
            if (counterBlip) counterBlip->play();
        } else if (i != number && counterBlip) {
            counterBlip->play();
        }
        // highScore keeps the old best throughout the loop, so each step compares with the same
        // value. A score that equals the best is not a new one.
        if (inventory && i > inventory->highScore) {
            if (!newBest) setCounterColours(newHighScoreColor);
            setText(highScoreText, engine::numberText(i));
            newBest = true;
        }
        co_await engine::Wait(counterTimer);
    }
    if (newBest) {
        show(sparklesLeft, true);
        show(sparklesRight, true);
        // Longer numbers are wider, so the distance goes by digits: 7 uses sparkles9Position, 42
        // sparkles99Position and 250 sparkles999Position. The left side gets the same distance
        // negated.
        const float p = number <= 9 ? sparkles9Position
                                    : (number <= 99 ? sparkles99Position : sparkles999Position);
        if (sparklesLeft) sparklesLeft->localPosition.x = -p;
        if (sparklesRight) sparklesRight->localPosition.x = p;
        // Written after the loop, since raising it earlier would change what the steps compare
        // against.
        if (inventory) inventory->highScore = number;
    }
    // Set on every run, new best or not, because ShowGameOverUI waits for it before the experience
    // is added.
    scoreTotalled = true;
}

engine::Sequence GameOverUI::HideGameOverUI() {
    if (levelSystemScript && levelSystemScript->plusExpText)
        levelSystemScript->plusExpText->gameObject().setShown(false);
    show(buttons, false);
    show(counters, false);
    show(sparklesLeft, false);
    show(sparklesRight, false);
    // Left true, it would let the next ShowGameOverUI go past its wait before the score has been
    // counted.
    scoreTotalled = false;
    // The wait after AddExp polls this flag, so it must not still be true from the game just
    // finished.
    if (levelSystemScript) levelSystemScript->expTotalled = false;
    if (backgroundAnimator) backgroundAnimator->setTrigger("Fade Out");
    // The only co_await here, and what makes this body a coroutine that can return a Sequence.
    co_await engine::NextFrame();
}
