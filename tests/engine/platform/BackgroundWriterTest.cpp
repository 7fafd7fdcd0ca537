// The run's writer thread: order, the newest waiting state of a file, failures, its own log.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {

namespace fs = std::filesystem;

class BackgroundWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = engine::dataDir() + "/writer";
        fs::create_directories(dir);
        engine::setLogSink([this](std::string_view l) { currentRunLog.emplace_back(l); });
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    std::string read(const std::string& name) const {
        return engine::readFile(file(name)).value_or("<none>");
    }
    // Keeps the thread busy until released, so what is queued meanwhile waits.
    std::function<void()> hold() {
        return [gate = gate_.get_future().share()] { gate.wait(); };
    }
    void release() { gate_.set_value(); }

    std::string dir;
    std::vector<std::string> currentRunLog, writerLog;
    engine::LogSink writerSink = [this](std::string_view l) { writerLog.emplace_back(l); };

  private:
    std::promise<void> gate_;
};

// Writes meet the disk in the order queued. A write joins the one queued just before it for the
// same file (only the newest state matters), but never one with anything else queued after it.
TEST_F(BackgroundWriterTest, KeepsTheOrderAndOnlyTheNewestOfAFilesWaitingWrites) {
    engine::BackgroundWriter writer(writerSink);
    writer.post(hold());
    writer.write(file("a"), "1");
    writer.write(file("b"), "x");
    std::string aWhenBWasWritten;
    writer.post([&] { aWhenBWasWritten = read("a"); });
    writer.write(file("a"), "2");
    writer.write(file("a"), "3");
    // Three writes into a folder that is not there, one after another: one attempt, one line.
    writer.write(file("missing/c"), "1");
    writer.write(file("missing/c"), "2");
    writer.write(file("missing/c"), "3");
    EXPECT_TRUE(writer.busy());
    release();
    EXPECT_FALSE(writer.wait());
    EXPECT_FALSE(writer.busy());
    EXPECT_EQ(aWhenBWasWritten, "1") << "a later write overtook one queued before the job";
    EXPECT_EQ(read("a"), "3");
    EXPECT_EQ(read("b"), "x");
    ASSERT_EQ(writerLog.size(), 1u);
    EXPECT_EQ(writerLog[0].rfind("cannot write " + file("missing/c") + ": ", 0), 0u)
        << writerLog[0];
}

// A failed write is reported by the next wait only, and its line goes to the sink the writer
// was made with, never to whichever run is current by then.
TEST_F(BackgroundWriterTest, AFailureIsReportedOnceToTheWritersOwnLog) {
    engine::BackgroundWriter writer(writerSink);
    writer.write(file("missing/x"), "lost");
    EXPECT_FALSE(writer.wait());
    EXPECT_TRUE(writer.wait()) << "reported again at the next wait";
    writer.post([] { engine::logLine("from a job"); });
    writer.write(file("kept"), "here");
    EXPECT_TRUE(writer.wait());
    EXPECT_EQ(read("kept"), "here");
    ASSERT_EQ(writerLog.size(), 2u);
    EXPECT_NE(writerLog[0].find("cannot write"), std::string::npos);
    EXPECT_EQ(writerLog[1], "from a job");
    EXPECT_TRUE(currentRunLog.empty());
}

// What is queued when the writer ends is written before it is gone.
TEST_F(BackgroundWriterTest, EndingWritesEverythingQueued) {
    {
        engine::BackgroundWriter writer(writerSink);
        writer.post(hold());
        writer.write(file("a"), "first");
        writer.post([] {});
        writer.write(file("a"), "last");
        release();
    }
    EXPECT_EQ(read("a"), "last");
    EXPECT_TRUE(writerLog.empty());
}

}  // namespace
