#pragma once
// A text label in four languages. It shows the player's language as soon as its object is
// created, and again whenever the language page refreshes it.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace engine {
class Text;
}
class InventoryObject;

class TextLanguage : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;
    std::string english;
    engine::FontFace englishFont = engine::FontFace::Latin;
    std::string french;
    engine::FontFace frenchFont = engine::FontFace::Latin;
    std::string japanese;
    engine::FontFace japaneseFont = engine::FontFace::Japanese;
    std::string chinese;
    engine::FontFace chineseFont = engine::FontFace::Chinese;
    // A font size for a language whose words run longer than the box the scene drew for the
    // English; 0 is the size the scene gave the label, whatever language was shown before.
    float englishFontSize = 0;
    float frenchFontSize = 0;
    float japaneseFontSize = 0;
    float chineseFontSize = 0;
    // The label on the same object; looked up when the object is created, null until then.
    engine::Text* textBox = nullptr;

    // The picked language's text, then its font (and size, when set), on `textBox`. Nothing
    // changes for a language none of the four, or before the label has been looked up.
    void UpdateText();

    void awake() override;

  private:
    float sceneFontSize_ = 0;  // the label's size when it was looked up
};
