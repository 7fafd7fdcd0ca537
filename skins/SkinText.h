#pragma once
// A copy of one skin's texts on its icon in the skin menu: the details panel reads the centred
// icon's copy, and compares its English name with the equipped skin's.
#include <string>

#include "data/Rarity.h"
#include "engine/core/Component.h"
#include "engine/render/Graphics.h"
#include "menu/Language.h"

class SkinText : public engine::Component {
  public:
    std::string skinName;
    std::string skinDescription;
    std::string skinNameFrench;
    std::string skinDescriptionFrench;
    std::string skinNameJapanese;
    std::string skinDescriptionJapanese;
    std::string skinNameChinese;
    std::string skinDescriptionChinese;
    std::string skinRarity;
};

// A skin's rarity word in the player's language, and the face that has its glyphs; an
// identifier that picks no language leaves the English word as the catalogue has it.
struct RarityShown {
    std::string text;
    engine::FontFace face = engine::FontFace::Latin;
};
inline RarityShown rarityIn(const std::string& rarityText, const std::string& lang) {
    const data::RarityWords w = data::rarityWords(rarityText);
    const language::Variants<RarityShown> v{{rarityText, engine::FontFace::Latin},
                                            {w.french, engine::FontFace::Latin},
                                            {w.japanese, engine::FontFace::Japanese},
                                            {w.chinese, engine::FontFace::Chinese}};
    const RarityShown* picked = v.pick(lang);
    return picked ? *picked : RarityShown{rarityText, engine::FontFace::Latin};
}
inline void showRarity(engine::Text& label, const std::string& rarityText,
                       const std::string& lang) {
    const RarityShown r = rarityIn(rarityText, lang);
    label.text = r.text;
    label.face = r.face;
}
