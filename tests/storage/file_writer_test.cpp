// The writer of the player's files: its jobs run in the order they came, on a
// thread of their own when one can be had and at once when none can, and
// what they say comes back on the caller's thread, in the same order.
#include "storage/file_writer.h"
#include "support/no_new_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(FileWriterTest, JobsRunInTheOrderTheyCameAndTellTheirNewsOnTheCallersThread)
{
    const struct {
        const char* what;
        bool threads;
    } ways[] = {{"on the writer's thread", true}, {"with no thread to be had", false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        FileWriter writer;
        std::vector<int> ran;
        std::vector<std::thread::id> toldOn;
        {
            std::unique_ptr<NoNewThreads> none = way.threads ? nullptr : std::make_unique<NoNewThreads>();
            for (int job = 0; job < 5; ++job) {
                writer.post("job " + std::to_string(job), [&, job](std::ostream& lines, const LockWait&) {
                    ran.push_back(job);
                    lines << "job " << job << " done\n";
                    return FileWriter::Done{true, [&] { toldOn.push_back(std::this_thread::get_id()); }};
                });
            }
        }
        writer.drain();
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_TRUE(toldOn.empty()) << "news waits for the caller";
        std::ostringstream errors;
        writer.tellFinished(errors);
        EXPECT_EQ(errors.str(), "job 0 done\njob 1 done\njob 2 done\njob 3 done\njob 4 done\n");
        EXPECT_EQ(toldOn, std::vector<std::thread::id>(5, std::this_thread::get_id()));
        EXPECT_EQ(writer.finish(std::chrono::milliseconds(0)), "");
    }
}

TEST(FileWriterTest, OnlyQuittingGivesUpOnALockAndThenSaysWhatWasNotKeptOnce)
{
    FileWriter writer;
    int waits = 0;
    // A lock held for twenty waits, then let go: while the game plays, it is waited for.
    const auto job = [&](std::ostream&, const LockWait& wait) {
        while (waits < 20) {
            if (!wait()) {
                return FileWriter::Done{false, {}};
            }
            ++waits;
        }
        return FileWriter::Done{};
    };
    writer.post("the settings", job);
    writer.drain();
    EXPECT_EQ(waits, 20);
    EXPECT_EQ(writer.finish(std::chrono::milliseconds(0)), "");

    // A lock that is never let go, as the game quits without patience.
    waits = -1000000;
    writer.post("the last game's score", job);
    writer.post("the settings", job);
    writer.post("the last game's score", job);
    EXPECT_EQ(writer.finish(std::chrono::milliseconds(0)),
              "Quitting without keeping the last game's score and the settings: another program holds the lock on "
              "their files");
    EXPECT_EQ(writer.finish(std::chrono::milliseconds(0)), "") << "said once";
}

}  // namespace
