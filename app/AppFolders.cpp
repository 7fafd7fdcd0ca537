/*
 * Fills in the engine's folder settings with this game's fixed folder name, environment variables
 * and lock file name.
 */
#include "app/AppFolders.h"

engine::AppFolders puddlePanicFolders() {
    engine::AppFolders folders;
    folders.name = "puddle-panic";
    folders.dataDirEnv = "PUDDLE_PANIC_DATA_DIR";
    folders.assetDirEnv = "PUDDLE_PANIC_ASSETS";
    folders.soundDirEnv = "PUDDLE_PANIC_SOUNDS";
    folders.lockFileName = "puddle-panic.lock";
    return folders;
}
