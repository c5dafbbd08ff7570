#include "storage/file_writer.h"

#include <algorithm>
#include <system_error>

namespace {

// How often a lock that another program holds is tried again. A lock is held
// for the few milliseconds of one write; one held longer is held by a
// program that stopped.
constexpr std::chrono::milliseconds lockRetry{20};

// "the settings", "the settings and the score" ...: as a sentence lists them.
std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

}  // namespace

FileWriter::~FileWriter() { finish(); }

void FileWriter::post(std::string what, Job job)
{
    std::unique_lock<std::mutex> lock(mutex);
    queue.push_back({std::move(what), std::move(job)});
    if (running) {
        changed.notify_all();
        return;
    }
    // The last thread has left its loop and ends without the lock.
    if (worker.joinable()) {
        worker.join();
    }
    running = true;
    try {
        worker = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the job is done here and now, which is still
        // better than a run or a setting lost. Its lock waits no longer than
        // quitting would.
        quitting = true;
        giveUpAt = std::chrono::steady_clock::now() + quittingPatience;
        while (!queue.empty()) {
            Posted posted = std::move(queue.front());
            queue.pop_front();
            runOne(posted, lock);
        }
        quitting = false;
        running = false;
        changed.notify_all();
    }
}

void FileWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!queue.empty()) {
        Posted posted = std::move(queue.front());
        queue.pop_front();
        runOne(posted, lock);
    }
    running = false;
    changed.notify_all();
}

void FileWriter::runOne(Posted& posted, std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    const Done done = posted.job(jobLines, [this] { return waitForLock(); });
    Finished result{jobLines.str(), done.tell};
    jobLines.str("");
    lock.lock();
    if (!done.kept && std::find(notKept.begin(), notKept.end(), posted.what) == notKept.end()) {
        notKept.push_back(posted.what);
    }
    finished.push_back(std::move(result));
}

bool FileWriter::pastPatience() const { return quitting && std::chrono::steady_clock::now() >= giveUpAt; }

bool FileWriter::waitForLock()
{
    std::unique_lock<std::mutex> lock(mutex);
    if (pastPatience()) {
        return false;
    }
    // Woken early when the game begins to quit.
    changed.wait_for(lock, lockRetry);
    return true;
}

void FileWriter::tellFinished(std::ostream& errors)
{
    std::vector<Finished> told;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        told.swap(finished);
    }
    for (const Finished& job : told) {
        errors << job.lines << std::flush;
        if (job.tell) {
            job.tell();
        }
    }
}

void FileWriter::drain()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !running; });
    if (worker.joinable()) {
        worker.join();
    }
}

std::string FileWriter::finish(std::chrono::milliseconds patience)
{
    std::vector<std::string> lost;
    {
        std::unique_lock<std::mutex> lock(mutex);
        quitting = true;
        giveUpAt = std::chrono::steady_clock::now() + patience;
        changed.notify_all();
        changed.wait(lock, [this] { return !running; });
        if (worker.joinable()) {
            worker.join();
        }
        quitting = false;
        lost.swap(notKept);
    }
    if (lost.empty()) {
        return {};
    }
    return "Quitting without keeping " + listed(lost) + ": another program holds the lock on their files";
}

FileWriter& playerFileWriter()
{
    static FileWriter writer;
    return writer;
}
