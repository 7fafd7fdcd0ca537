/*
 * Draws a skin by weight, puts it in the inventory and later shows it. buildTable() lays the
 * weights out as ranges, DrawSkin() rolls into them and leaves the result in kept_, and
 * PickRandomSkin() takes it from there to fill the display. The price joins the two halves:
 * settlePrice() sets a ceiling that saveDraw() respects until the reveal has been saved. The
 * remaining classes run the clips and the panel around the display, and closing the panel also
 * removes the display.
 */
#include "skins/SelectRandomSkin.h"

#include <algorithm>
#include <string>

#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "data/ItemObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "menu/Language.h"

void DisplayPrefabAnimation::ShowSkinDisplays() {
    for (engine::Animator* a : animators)
        if (a) a->setTrigger("Appearing");
}

void DisplayPrefabAnimation::HideSkinDisplays() {
    for (engine::Animator* a : animators)
        if (a) a->setTrigger("Disappearing");
}

void SelectRandomSkin::awake() { buildTable(); }

void SelectRandomSkin::buildTable() {
    // Cleared first, so a rebuild replaces the table instead of adding to it.
    listOfSkins_.clear();
    rollChances_.clear();
    maxRoll_ = 0;
    if (ballList)
        for (BallObject* b : ballList->ballSkins) listOfSkins_.push_back(b);
    if (duckList)
        for (DuckObject* d : duckList->duckSkins) listOfSkins_.push_back(d);
    for (ItemObject* skin : listOfSkins_) {
        // A null entry gets weight 0 and so an empty range that no roll can hit, which keeps both
        // vectors on the same index.
        const int32_t w = skin ? skin->rollChance : 0;
        // Ranges are laid end to end: weights 5, 3 and 2 give 0 to 5, 5 to 8 and 8 to 10, with a
        // maxRoll_ of 10.
        rollChances_.push_back({static_cast<float>(maxRoll_), static_cast<float>(maxRoll_ + w)});
        maxRoll_ += w;
    }
}

ItemObject* SelectRandomSkin::skinAt(int32_t roll) const {
    // The lower bound belongs to the range and the upper does not, so with ranges 0 to 5 and 5 to
    // 8 a roll of 5 finds the second skin alone.
    for (size_t j = 0; j < rollChances_.size(); ++j)
        if (rollChances_[j].x <= static_cast<float>(roll) &&
            static_cast<float>(roll) < rollChances_[j].y)
            return listOfSkins_[j];
    return nullptr;
}

bool SelectRandomSkin::DrawSkin() {
    // An earlier draw is forgotten, or a failed one would still return true on the old skin.
    kept_ = nullptr;
    if (maxRoll_ <= 0) return false;
    const int32_t r = engine::random::range(0, maxRoll_);
    ItemObject* skin = skinAt(r);
    engine::logLine("Rolled " + std::to_string(r) + " of 0-" + std::to_string(maxRoll_ - 1));
    if (!skin) return false;
    engine::logLine("Drawn skin: " + skin->skinName);
    // SkinBought() sets kept_ when the inventory has taken the skin, which makes kept_ the test of
    // success.
    SkinBought(skin);
    return kept_ != nullptr;
}

void SelectRandomSkin::SkinBought(ItemObject* newSkin) {
    isNewSkin = false;
    if (!inventory) return;
    bool added = false;
    if (newSkin->type == ItemType::Duck) {
        // Ownership is read before the add, which would otherwise make a new skin look owned
        // already.
        isNewSkin = !inventory->HasDuckSkin(newSkin);
        added = inventory->AddDuckSkin(newSkin, 1);
    } else {
        isNewSkin = !inventory->HasBallSkin(newSkin);
        added = inventory->AddBallSkin(newSkin, 1);
    }
    if (!isNewSkin) engine::logLine("Old Skin");
    // A skin the catalogue lacks cannot be kept: the draw does not go ahead.
    if (added) kept_ = newSkin;
}

void SelectRandomSkin::PickRandomSkin() {
    if (!kept_ && !DrawSkin()) return;
    ItemObject* skin = kept_;
    // Emptied before the reveal, so the next call draws afresh instead of showing this skin again.
    kept_ = nullptr;
    CreateNewSkinObject(skin);
}

// While the wallet is still counting, the record is lowered for the save and then put back. With a
// settled balance of 150 and 220 still showing, 150 is written and the count goes on from 220. At
// or below the settled balance, or with -1 for none, the balance is saved as it stands.
void SelectRandomSkin::saveDraw() {
    if (!inventory) return;
    const int32_t now = inventory->gameCurrency;
    if (balanceAfterPrice_ >= 0 && now > balanceAfterPrice_) {
        inventory->gameCurrency = balanceAfterPrice_;
        inventory->Save();
        inventory->gameCurrency = now;
    } else {
        inventory->Save();
    }
}

void SelectRandomSkin::CreateNewSkinObject(ItemObject* newSkin) {
    // The old display goes first, since its pointer is about to be overwritten and nothing here
    // could remove it afterwards.
    if (newSkinDisplay_) DestroyNewSkinDisplay();
    if (skinDisplayPrefab) {
        newSkinDisplay_ = &scene().instantiateLocal(skinDisplayPrefab, gameObject());
        displayPrefabAnimation_ = newSkinDisplay_->getComponent<DisplayPrefabAnimation>();
    }
    if (displayPrefabAnimation_ && displayPrefabAnimation_->skin)
        if (auto* img = displayPrefabAnimation_->skin->getComponent<engine::Image>())
            img->sprite = newSkin->sprite;
    // Names, descriptions and fonts list the languages in the same order, so one key picks a text
    // and the face that goes with it.
    const language::Variants<std::string> names{newSkin->skinName, newSkin->skinNameFrench,
                                                newSkin->skinNameJapanese,
                                                newSkin->skinNameChinese};
    const language::Variants<std::string> descriptions{
        newSkin->description, newSkin->descriptionFrench, newSkin->descriptionJapanese,
        newSkin->descriptionChinese};
    const language::Variants<engine::FontFace> fonts{englishFont, frenchFont, japaneseFont,
                                                     chineseFont};
    // The conditional yields a copy, which the const reference keeps alive to the end of the
    // method.
    const std::string& lang = inventory ? inventory->language : std::string();
    if (const std::string* n = names.pick(lang)) {
        if (skinName) {
            skinName->text = *n;
            skinName->face = *fonts.pick(lang);
        }
        if (skinDescription) {
            skinDescription->text = *descriptions.pick(lang);
            skinDescription->face = *fonts.pick(lang);
        }
    }
    if (skinRarity) skinRarity->text = newSkin->rarityText;
    saveDraw();
    // The ceiling is lifted after the save above; lifting it earlier would let a balance still
    // being counted down be written.
    balanceAfterPrice_ = -1;
    if (unlockedSound) unlockedSound->play();
    if (displayPrefabAnimation_) displayPrefabAnimation_->ShowSkinDisplays();
}

void SelectRandomSkin::HideUnlockedSkin() {
    if (displayPrefabAnimation_) displayPrefabAnimation_->HideSkinDisplays();
}

void SelectRandomSkin::DestroyNewSkinDisplay() {
    if (!newSkinDisplay_) return;
    // The name is logged while the object is still there.
    engine::logLine("Removed " + newSkinDisplay_->name);
    scene().remove(*newSkinDisplay_);
    newSkinDisplay_ = nullptr;
    // This component belonged to the removed display, so both pointers are cleared together.
    displayPrefabAnimation_ = nullptr;
}

void SkinDisplayAnim::ShowUnlockedUI() {
    if (skinUnlockedUIObject) skinUnlockedUIObject->setShown(true);
    if (skinUnlockedUIAnim) skinUnlockedUIAnim->ShowSkinUnlockedUI();
}

void SkinDisplayAnim::HideUnlockedUI() {
    if (skinUnlockedUIObject) skinUnlockedUIObject->setShown(false);
    if (selectRandomSkin) selectRandomSkin->DestroyNewSkinDisplay();
}

void SkinUnlockedUIAnimation::start() {
    gameObject().setShown(false);
    if (okButton) okButton->raycastTarget = false;
    if (shareButton) shareButton->raycastTarget = false;
}

void SkinUnlockedUIAnimation::ShowSkinUnlockedUI() {
    for (engine::Animator* a : animators)
        if (a) a->setTrigger("Appearing");
    // The label appears for a first-time skin. HideSkinUnlockedUI() tests the same flag to send it
    // away, so isNewSkin must not change while the panel is open.
    if (selectRandomSkin && selectRandomSkin->isNewSkin && newSkinTextAnimator)
        newSkinTextAnimator->setTrigger("Appearing");
}

void SkinUnlockedUIAnimation::HideSkinUnlockedUI() {
    // Touches are shut off before the clips start, so a panel on its way out cannot be pressed.
    if (okButton) okButton->raycastTarget = false;
    if (shareButton) shareButton->raycastTarget = false;
    for (engine::Animator* a : animators)
        if (a) a->setTrigger("Disappearing");
    if (selectRandomSkin && selectRandomSkin->isNewSkin && newSkinTextAnimator)
        newSkinTextAnimator->setTrigger("Disappearing");
}
