// libFuzzer target: every input is the player's save file. It is written as saveFile.json into
// a scratch data folder and read the way a scene start reads it, over a fresh record, with the
// run's catalogue and level table in place; then the record is saved and read once more, as the
// next game end and scene start would.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/AppFolders.h"
#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Runtime.h"
#include "progression/LevelTable.h"

namespace {

namespace fs = std::filesystem;

struct Harness {
    engine::RuntimeScope run;
    std::string dir;
    int32_t levels = 1;
    InventoryObject pristine;  // the record as the registry makes it, before any file

    Harness() {
        // In memory: thousands of inputs a second each write a file or two.
        std::string tmpl = (fs::exists("/dev/shm") ? std::string("/dev/shm")
                                                   : fs::temp_directory_path().string()) +
                           "/pp-fuzz-save-XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            std::perror("cannot make the scratch data folder");
            std::abort();
        }
        dir = tmpl;
        engine::Runtime& r = run.runtime();
        r.folders = puddlePanicFolders();
        r.folders.dataDirOverride = dir;
        r.folders.cacheDirOverride = dir + "/cache";
        r.setAudioDevice(engine::AudioDevice::open(false));
        // Every input logs a repair or a fresh start; thousands of lines a second say nothing.
        if (!std::getenv("PP_FUZZ_LOG")) r.logSink = [](std::string_view) {};
        levels = static_cast<int32_t>(defaultLevelTable().size());
        pristine = data::assets().inventory();
    }
    ~Harness() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Drops what the previous input left: its save, the copies of damaged ones.
    void clearFolder() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    }
};

Harness* harness = nullptr;

void endHarness() {
    delete harness;
    harness = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness = new Harness;
    std::atexit(endHarness);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    harness->clearFolder();
    {
        std::ofstream out(harness->dir + "/saveFile.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    // A fresh record each time, so an input's outcome does not hang on the ones before it.
    InventoryObject& inventory = data::assets().inventory();
    inventory = harness->pristine;
    inventory.setMaxPlayerLevel(harness->levels);
    inventory.Load();
    inventory.Save();
    inventory.Load();
    return 0;
}
