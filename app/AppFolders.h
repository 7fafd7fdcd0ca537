#pragma once
// The game's name for its folders and the environment variables that move them.
#include "engine/platform/Files.h"

engine::AppFolders puddlePanicFolders();
