#include "play/McGoose.h"

void McGoose::IncreaseCounter() {}
void McGoose::ResetCounter() {}
void McGoose::start() {}
