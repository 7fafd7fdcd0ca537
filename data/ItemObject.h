#pragma once
// A skin: its texts in the four languages, its picture and its weight in the capsule draw.
#include <cstdint>
#include <string>

#include "data/DataAsset.h"
#include "data/ItemType.h"

namespace engine {
struct Sprite;
}

class ItemObject : public data::DataAsset {
  public:
    ~ItemObject() override = 0;

    ItemType type = ItemType::Duck;  // set by the kind's constructor
    // The English name is also the skin's identity in every ownership and equip test, so two
    // skins of one kind never share one.
    std::string skinName;
    std::string description;
    std::string skinNameFrench;
    std::string descriptionFrench;
    std::string skinNameJapanese;
    std::string descriptionJapanese;
    std::string skinNameChinese;
    std::string descriptionChinese;
    const engine::Sprite* sprite = nullptr;
    int32_t rollChance = 10;  // weight in the capsule machine's draw
    std::string rarityText;   // one text for every language

  protected:
    ItemObject() = default;
    ItemObject(const ItemObject&) = default;
    ItemObject& operator=(const ItemObject&) = default;
};
