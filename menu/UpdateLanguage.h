#pragma once
// The language page: its four buttons store the player's choice, move the tick, refresh every
// localized label of the scene and save the record.
#include <vector>

#include "engine/core/Component.h"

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
