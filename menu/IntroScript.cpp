#include "menu/IntroScript.h"

void IntroScript::awake() {}
void IntroScript::start() {}
