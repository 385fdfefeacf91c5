#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "cmdfile/command_file.h"
#include "cmdfile/plot_command.h"
#include "model/plot_state.h"
#include "model/process_values.h"
#include "support/capturing_host.h"
#include "support/read_command_file.h"
#include "temp_files.h"
#include "test_log.h"
#include "util/load_control.h"
#include "util/open_file.h"

namespace {

// The wait for a FIFO's writer, shortened for the tests and set back after.
class FifoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_ = fifoWaitMilliseconds();
        setFifoWaitMilliseconds(200);
        fifo = (dir.path() / "data.fifo").string();
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override { setFifoWaitMilliseconds(kept_); }

    // Runs `open` and returns within ten seconds either way: when it is still waiting then,
    // a writer is opened to let it go, and the test fails.
    template <typename T>
    T boundedly(std::function<T()> open) {
        auto result = std::async(std::launch::async, open);
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "still waiting for a writer after ten seconds";
            const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
        }
        return result.get();
    }

    std::string readAll(std::FILE* f) {
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

    TempDir dir;
    std::string fifo;
    int kept_ = 0;
};

// Regression: opening a FIFO that no program writes waited for ever (open() of a FIFO waits
// for a writer), which hung the window.
TEST_F(FifoTest, NoWriterGivesUpWithAReason) {
    std::string why;
    std::FILE* f = boundedly<std::FILE*>([&] { return openForReading(fifo, &why); });
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
    EXPECT_EQ(why, "No program opened it for writing within 0.2 seconds.");
}

// Regression (a close waited for the FIFO's writer): the wait for a writer reports progress,
// so the window stays painted, and a load stopped during it gets an empty input, not an
// error and not the rest of the wait.
TEST_F(FifoTest, AStopDuringTheWaitForAWriterGivesAnEmptyInput) {
    setFifoWaitMilliseconds(60000);
    int waitReports = 0;
    LoadControl* self = nullptr;
    LoadControl control([&](long long, long long) {
        if (++waitReports == 3) self->requestStop();
    });
    self = &control;
    std::string why;
    std::FILE* f = boundedly<std::FILE*>([&] { return openForReading(fifo, &why, &control); });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(waitReports, 3);
    EXPECT_EQ(why, "");
    std::fclose(f);
}

// A writer that writes at once, one that connects and writes later, and one that connects and
// leaves without a byte: each read whole, the first byte (taken to learn there is a writer)
// included.
TEST_F(FifoTest, AWriterIsReadWhole) {
    const struct {
        const char* name;
        const char* text;
        int delayMs;  // after connecting, before writing
    } cases[] = {
        {"writes at once", "1 2\n3 4\n", 0},
        {"writes after a while, longer than the wait", "5 6\n", 400},
        {"writes nothing", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread writer([&] {
            const int w = ::open(fifo.c_str(), O_WRONLY);  // waits for the reader
            if (w < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
            const std::string text = c.text;
            if (!text.empty() && ::write(w, text.data(), text.size()) < 0) ADD_FAILURE();
            ::close(w);
        });
        std::string why;
        std::FILE* f = boundedly<std::FILE*>([&] { return openForReading(fifo, &why); });
        ASSERT_NE(f, nullptr) << why;
        EXPECT_EQ(readAll(f), c.text);
        std::fclose(f);
        writer.join();
    }
}

// A shell's pipe never waits: its writer gone, it is an empty input at once.
TEST_F(FifoTest, AnEmptyShellPipeIsNotWaitedFor) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[1]);
    setFifoWaitMilliseconds(60000);
    const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    std::FILE* f = boundedly<std::FILE*>([&] { return openForReading(path); });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f), "");
    std::fclose(f);
    ::close(fds[0]);
}

// The same fault for the command file and for a data file named by `plot`: a message that
// names the file and says why, and the load goes on without it.
TEST_F(FifoTest, TheLoadSaysWhy) {
    ScopedCapturingHost host;
    processValues() = ProcessValues{};
    testLog().clear();
    auto state = std::make_unique<PlotState>();
    EXPECT_EQ(boundedly<LoadOutcome>([&] { return readCommandFileAt(*state, fifo); }),
              LoadOutcome::CannotOpen);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ERROR opening file '" + fifo +
                                      "'. No program opened it for writing within 0.2 seconds.");

    host.boxes.clear();
    const std::string cmd = dir.write("plot.cmd", "plot data.fifo\nxgridlines 3\n");
    EXPECT_EQ(boundedly<LoadOutcome>([&] { return readCommandFileAt(*state, cmd); }),
              LoadOutcome::Loaded);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "parseLine() cannot open file 'data.fifo'! No program opened it for writing "
              "within 0.2 seconds.\nFile: 'data.fifo'  Line 0\n");
    EXPECT_EQ(state->objectCount, 0);
}

}  // namespace
