// The table with real processes: one killed at random moments while it
// writes, two entering their runs at the same time.
#include "scores/run_replays.h"
#include "scores/score_table.h"
#include "support/file_text.h"
#include "support/probe_runs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A probe started with its standard output in a pipe.
struct Probe {
    pid_t pid = -1;
    int output = -1;
};

Probe startProbe(const std::vector<std::string>& arguments)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    return Probe{pid, fds[0]};
}

// Reads until the probe has reported its first kept run; false when it ended
// or hung instead. The time limit only guards against a hang.
bool waitForFirstReport(int fd, std::string& output)
{
    char c = 0;
    while (output.find('\n') == std::string::npos) {
        pollfd poller{fd, POLLIN, 0};
        if (poll(&poller, 1, 30000) <= 0 || read(fd, &c, 1) != 1) {
            return false;
        }
        output += c;
    }
    return true;
}

std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return text;
}

// The last run the probe reported as kept, or first - 1.
int lastReported(const std::string& output, int first)
{
    int last = first - 1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        last = std::stoi(line);
    }
    return last;
}

// The table after rising runs 0..last.
std::string risingTable(int last)
{
    ScoreTable table;
    for (int j = 0; j <= last; ++j) {
        enterRun(table, risingRun(j));
    }
    return formatScores(table);
}

// SIGKILL at random moments of a writer in a loop: a run it reported is on
// disk, and the file is always the table before or after the run in flight,
// never a mix or a cut-off one. Each kill comes after the writer has kept its
// first run, so that every kill falls into the loop of writes.
TEST(ScoreCrash, AWriterKilledAtRandomMomentsLeavesTheOldTableOrTheNewOne)
{
    constexpr int kills = 200;
    const TempDir temp;
    const fs::path file = temp.path() / "marrowgate" / "scores.txt";
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);

    int next = 0;
    int readOld = 0;
    int readNew = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kills; ++kill) {
        Probe probe = startProbe({MARROWGATE_SCORE_PROBE, "rising", file.string(), std::to_string(next)});
        ASSERT_GT(probe.pid, 0);
        std::string output;
        const bool reported = waitForFirstReport(probe.output, output);
        if (reported) {
            usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        }
        ::kill(probe.pid, SIGKILL);
        int status = 0;
        waitpid(probe.pid, &status, 0);
        output += drain(probe.output);
        ASSERT_TRUE(reported) << "the probe kept no run: " << output;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the probe ended by itself, status " << status;
        const int last = lastReported(output, next);

        const std::string text = readAll(file);
        const std::string before = risingTable(last);
        const std::string after = risingTable(last + 1);
        ASSERT_TRUE(text == before || text == after)
            << "kill " << kill << " after run " << last << " left:\n" << text;
        ASSERT_EQ(parseScores(text).status, ScoreFileStatus::Ok);
        if (text == after) {
            ++readNew;
            next = last + 2;
        } else {
            ++readOld;
            next = last + 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << kills << " kills: " << readOld << " left the table of the last reported run, " << readNew
              << " the table of the run in flight; " << next << " runs entered in all; " << seconds << " s"
              << std::endl;
}

// Two probes enter 50 runs each into `file` at the same time, in this mode,
// the even-numbered and the odd-numbered runs; both must end well.
void enterAtOnce(const std::string& mode, const fs::path& file, const fs::path& go)
{
    Probe even = startProbe({MARROWGATE_SCORE_PROBE, mode, file.string(), "0", "2", "50", go.string()});
    Probe odd = startProbe({MARROWGATE_SCORE_PROBE, mode, file.string(), "1", "2", "50", go.string()});
    ASSERT_GT(even.pid, 0);
    ASSERT_GT(odd.pid, 0);
    std::ofstream(go) << "go\n";
    for (Probe* probe : {&even, &odd}) {
        drain(probe->output);
        int status = 0;
        waitpid(probe->pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// Two processes enter 50 runs each into one table at the same time; the lock
// keeps every run, so the table ends as the best 10 of all 100.
TEST(ScoreCrash, TwoWritersAtOnceEndWithTheBestTenOfAllTheirRuns)
{
    const TempDir temp;
    const fs::path file = temp.path() / "marrowgate" / "scores.txt";
    const fs::path go = temp.path() / "go";
    const auto start = std::chrono::steady_clock::now();
    enterAtOnce("mixed", file, go);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ScoreTable all;
    for (int j = 0; j < 100; ++j) {
        enterRun(all, mixedRun(j));
    }
    EXPECT_EQ(readAll(file), formatScores(all));
    std::cout << "two writers, 50 runs each: the table holds the best 10 of 100; " << seconds << " s" << std::endl;
}

// Two processes enter 50 runs each at once: the table ends as the best 10 of
// all 100, each naming the replay of exactly its own run, and no other replay is left.
TEST(ScoreCrash, TwoWritersAtOnceKeepTheReplaysOfTheBestTenAndNoOthers)
{
    const TempDir temp;
    const fs::path file = temp.path() / "marrowgate" / "scores.txt";
    const fs::path go = temp.path() / "go";
    enterAtOnce("replays", file, go);

    ScoreTable best;
    for (int j = 0; j < 100; ++j) {
        enterRun(best, mixedRun(j));
    }
    const ParsedScores parsed = parseScores(readAll(file));
    ASSERT_EQ(parsed.status, ScoreFileStatus::Ok);
    const ScoreTable& table = parsed.table;
    ASSERT_EQ(table.size(), best.size());
    std::set<std::string> named;
    for (std::size_t place = 0; place < table.size(); ++place) {
        ScoreRun withoutReplay = table[place];
        withoutReplay.replay.clear();
        EXPECT_EQ(withoutReplay, best[place]) << "place " << place;
        // Run j's date holds j: minutes and seconds are j mod 60, hours j / 60.
        const int j = std::stoi(table[place].when.substr(11, 2)) * 60 + std::stoi(table[place].when.substr(14, 2));
        EXPECT_EQ(readAll(replayFolderFor(file) / table[place].replay), probeReplay(j)) << "place " << place;
        named.insert(table[place].replay);
    }
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(replayFolderFor(file))) {
        if (entry.is_regular_file()) {
            kept.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(kept, named);
}

}  // namespace
