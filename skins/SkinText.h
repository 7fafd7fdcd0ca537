#pragma once
// A copy of one skin's texts on its icon in the skin menu: the details panel reads the centred
// icon's copy, and compares its English name with the equipped skin's.
#include <string>

#include "engine/core/Component.h"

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
