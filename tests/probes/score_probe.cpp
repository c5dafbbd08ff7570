// Enters runs into a score table as a game would, for tests that need real
// processes: one to be killed at random moments, two to write at once, one that might hang.
//
//   score_probe rising FILE FIRST              enters rising runs FIRST, FIRST+1, ... until killed;
//                                              writes "j" on standard output after run j is kept
//   score_probe mixed FILE FIRST STEP COUNT GO waits for the file GO, then enters COUNT mixed runs
//                                              FIRST, FIRST+STEP, ...
//   score_probe once FILE SCORE                enters one run with that score, as one game's end would, and
//                                              says "saved" or "not saved" on standard output
//   score_probe replays FILE FIRST STEP COUNT GO  the same, each run with its replay (probeReplay)
//   score_probe hold LOCKFILE                  takes the lock a game takes on LOCKFILE, says "held" on standard
//                                              output, and keeps it until its standard input ends
#include "scores/score_store.h"
#include "support/probe_runs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int rising(const std::filesystem::path& file, int first)
{
    ScoreStore store(std::cerr);
    for (int j = first;; ++j) {
        if (!store.enter(file, risingRun(j)).saved) {
            return 1;
        }
        // Unbuffered, so that a kill right after it cannot lose the line.
        const std::string line = std::to_string(j) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
    }
}

int mixed(const std::filesystem::path& file, int first, int step, int count, const std::filesystem::path& go,
          bool withReplays)
{
    while (!std::filesystem::exists(go)) {
        ::usleep(1000);
    }
    ScoreStore store(std::cerr);
    for (int k = 0; k < count; ++k) {
        const int j = first + k * step;
        const std::string replay = probeReplay(j);
        if (!store.enter(file, mixedRun(j), withReplays ? &replay : nullptr).saved) {
            return 1;
        }
    }
    return 0;
}

int once(const std::filesystem::path& file, int score)
{
    ScoreStore store(std::cerr);
    std::cout << (store.enter(file, probeRun(0, score)).saved ? "saved" : "not saved") << std::endl;
    return 0;
}

// The lock as the game takes it: flock on the lock file.
int hold(const std::filesystem::path& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        return 1;
    }
    std::cout << "held" << std::endl;
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "rising" && argc == 4) {
        return rising(argv[2], std::atoi(argv[3]));
    }
    if ((mode == "mixed" || mode == "replays") && argc == 7) {
        return mixed(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6], mode == "replays");
    }
    if (mode == "hold" && argc == 3) {
        return hold(argv[2]);
    }
    if (mode == "once" && argc == 4) {
        return once(argv[2], std::atoi(argv[3]));
    }
    std::cerr << "usage: score_probe rising FILE FIRST | mixed|replays FILE FIRST STEP COUNT GO | once FILE SCORE | hold LOCKFILE"
              << std::endl;
    return 2;
}
