/*
 * Looks up a rarity word's translations by exact match in a fixed table: "Rare" gives "Rare", "レア"
 * and "稀有", while "rare" fits no row and comes back unchanged.
 */
#include "data/Rarity.h"

namespace data {

RarityWords rarityWords(const std::string& rarityText) {
    struct Row {
        const char* english;
        RarityWords words;
    };
    static const Row kRows[] = {
        {"Common", {"Commun", "コモン", "普通"}},
        {"Rare", {"Rare", "レア", "稀有"}},
        {"Epic", {"Épique", "エピック", "史诗"}},
        {"Legendary", {"Légendaire", "レジェンド", "传说"}},
        {"Secret", {"Secret", "ひみつ", "秘密"}},
    };
    for (const Row& r : kRows)
        if (rarityText == r.english) return r.words;
    return {rarityText, rarityText, rarityText};
}

}  // namespace data
