#include "play/McGooseMode.h"

void McGooseMode::start() {}
