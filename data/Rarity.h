#pragma once
// The rarity words a skin carries. `rarityText` keeps one English word per skin (the save file
// and the catalogue know no more); these are its other three languages, for a label made with
// kit::localized. The capsule weights that go with each word live in the catalogue file.
#include <string>

namespace data {

struct RarityWords {
    std::string french, japanese, chinese;
};

// The words for `rarityText` ("Common", "Rare", "Epic", "Legendary", "Secret"); any other
// text is given back as it is in every language, so a new word still shows.
RarityWords rarityWords(const std::string& rarityText);

}  // namespace data
