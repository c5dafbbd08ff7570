#pragma once
// The player's files (the score table, the replays, the settings) are written
// on a thread of their own, so that no frame of the game waits on a lock that
// another copy of the game holds, on a flush or on a slow disk. The game hands
// each write over as a job; what a job has to say (its lines for standard
// error, and what the game shows of it) comes back to the game's thread once
// a frame. The thread runs while there is work and ends when there is none.

#include "storage/whole_file.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class FileWriter {
public:
    // What a job did: false when it gave up on a lock that another program
    // held as the game quit, so that what it was to keep is not kept; and what
    // to do about it on the game's thread (show a record on the end screen).
    struct Done {
        bool kept = true;
        std::function<void()> tell;
    };
    // A job writes its lines for standard error to `lines` (the same stream
    // for every job, emptied after each) and waits for a lock with `wait`.
    using Job = std::function<Done(std::ostream& lines, const LockWait& wait)>;

    // How long quitting waits, in all, for locks that other programs hold.
    static constexpr std::chrono::milliseconds quittingPatience{3000};

    FileWriter() = default;
    ~FileWriter();  // finishes the jobs in hand, as quitting does
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Takes a job, done after every job taken before it. `what` names what it
    // keeps, for the line that quitting says when it was not kept ("the settings").
    void post(std::string what, Job job);
    // On the game's thread: writes the lines of the jobs done since the last
    // call to `errors` and does what they tell, in the order they were taken.
    void tellFinished(std::ostream& errors);
    // Waits until every job taken is done: a test's way of knowing that the
    // writes of a frame have landed, without a clock.
    void drain();
    // As the game quits: every job in hand is done, and locks that other
    // programs hold are waited for up to `patience` in all; a job that meets
    // one after that gives up. Returns one line naming what was not kept, or
    // nothing when everything was. Jobs taken later run as usual.
    std::string finish(std::chrono::milliseconds patience = quittingPatience);

private:
    struct Posted {
        std::string what;
        Job job;
    };
    struct Finished {
        std::string lines;
        std::function<void()> tell;
    };

    void run();
    void runOne(Posted& posted, std::unique_lock<std::mutex>& lock);
    bool waitForLock();
    bool pastPatience() const;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Posted> queue;
    std::vector<Finished> finished;
    std::vector<std::string> notKept;
    std::ostringstream jobLines;  // only the job running touches it
    bool running = false;          // the thread is in its loop, or a job runs on the caller's thread
    bool quitting = false;
    std::chrono::steady_clock::time_point giveUpAt;
    std::thread worker;
};

// The one writer of the player's files.
FileWriter& playerFileWriter();
