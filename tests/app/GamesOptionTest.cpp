// --games N ends a run once N games of this run have ended, logging each end with the memory the
// process holds then: what the soak scripts read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

TEST(GamesOption, StopsAfterThatManyGamesOfThisRunWhateverTheRecordCounted) {
    // A returning player who has already lost 40 games.
    InventoryObject& inventory = data::assets().inventory();
    inventory.Load();
    inventory.deathCount = 40;
    ASSERT_TRUE(inventory.Save());
    ASSERT_TRUE(InventoryObject::WaitForSave());  // on disk before the run reads it

    const std::string dir = engine::dataDir();
    const std::string command = std::string(PP_BINARY) +
                                " --headless --scene PP_Panic --autoplay --seed 5 --games 3"
                                " --frames 100000 --data-dir '" +
                                dir + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> ends;
    const std::regex endLine(R"(^game (\d+) ended at frame (\d+), resident memory (\d+) kB$)");
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, endLine)) {
            ends.push_back(m[1]);
            EXPECT_GT(std::stol(m[3]), 1000) << line;
        }
    }
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ends, (std::vector<std::string>{"1", "2", "3"}));
    const auto text = engine::readFile(dir + "/saveFile.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(engine::Json::parse(*text).at("deathCount"), 43);
}
