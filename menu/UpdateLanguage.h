#pragma once
// The language page: its four buttons store the player's choice, move the tick, refresh every
// localized label of the scene and save the record.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {
class GameObject;
}
class InventoryObject;
class TextLanguage;

class UpdateLanguage : public engine::Component {
  public:
    std::vector<TextLanguage*> textLanguages;  // every label of the scene, shown or hidden
    InventoryObject* inventory = nullptr;
    engine::GameObject* englishTick = nullptr;
    engine::GameObject* frenchTick = nullptr;
    engine::GameObject* japaneseTick = nullptr;
    engine::GameObject* chineseTick = nullptr;

    void SetEnglish();
    void SetFrench();
    void SetJapanese();
    void SetChinese();

    // Collects the labels, then shows the tick of the stored language (none for any other).
    void start() override;

  private:
    void set(int language);
    void showTick(int language);
};

// The four choices as every language page shows them: the button's name, the language by its
// own name in a face that has its glyphs, what the button sets and the tick that shows it.
struct LanguageChoice {
    const char* button;
    const char* name;
    engine::FontFace face;
    void (UpdateLanguage::*set)();
    engine::GameObject* UpdateLanguage::*tick;
};
inline constexpr LanguageChoice kLanguageChoices[] = {
    {"English Button", "English", engine::FontFace::Latin, &UpdateLanguage::SetEnglish,
     &UpdateLanguage::englishTick},
    {"French Button", "Français", engine::FontFace::Latin, &UpdateLanguage::SetFrench,
     &UpdateLanguage::frenchTick},
    {"Japanese Button", "日本語", engine::FontFace::Japanese, &UpdateLanguage::SetJapanese,
     &UpdateLanguage::japaneseTick},
    {"Chinese Button", "中文", engine::FontFace::Chinese, &UpdateLanguage::SetChinese,
     &UpdateLanguage::chineseTick},
};
