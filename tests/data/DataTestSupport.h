#pragma once
// The test's data folder, the run's asset registry loaded from the shipped catalogue and a
// captured log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace datatest {

namespace fs = std::filesystem;

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = engine::dataDir();
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
        data::assets();  // load the catalogue now, so its log lines are not the test's
        log.clear();
    }

    std::string savePath() const { return dir + "/saveFile.json"; }
    void writeSave(const std::string& text) const {
        std::ofstream(savePath(), std::ios::binary) << text;
    }
    std::string readText(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The file once the queued saves are written.
    std::string readSave() const {
        InventoryObject::WaitForSave();
        return readText(savePath());
    }
    // Copies of damaged files kept beside the save.
    std::vector<std::string> keptFiles() const {
        InventoryObject::WaitForSave();
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("saveFile.json.bad-", 0) == 0)
                out.push_back(e.path().string());
        return out;
    }
    // Log lines that contain `part`.
    int logLinesWith(const std::string& part) const {
        InventoryObject::WaitForSave();  // the writer's lines too
        int n = 0;
        for (const std::string& l : log) n += l.find(part) != std::string::npos;
        return n;
    }

    InventoryObject& inventory() const { return data::assets().inventory(); }

    std::string dir;
    std::vector<std::string> log;
};

}  // namespace datatest
