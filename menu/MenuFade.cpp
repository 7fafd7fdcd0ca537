#include "menu/MenuFade.h"

engine::Sequence MenuFade::FadeToBlack() { co_return; }
engine::Sequence MenuFade::FadeFromBlack() { co_return; }
void MenuFade::start() {}
