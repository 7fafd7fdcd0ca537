#include "data/Cheats.h"

void Cheats::AddDosh() {}
void Cheats::MaxGems() {}
void Cheats::AddAllBallSkins() {}
void Cheats::AddAllDuckSkins() {}
void Cheats::ClearInventory() {}
