/*
 * Starts the score probe as a child process with a pipe each way, and waits for its line saying
 * that the lock is held. The open write end of its input keeps it waiting; release closes that end
 * and collects the child.
 */
#include "support/held_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

HeldLock::HeldLock(const std::filesystem::path& lockFile)
{
    int input[2];
    int output[2];
    // Close-on-exec matters: a child that kept its own copy of input[1] would never see its input
    // end. The dup2 copies below don't carry the flag and survive execv.
    if (pipe2(input, O_CLOEXEC) != 0) {
        return;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    const std::string probe = MARROWGATE_SCORE_PROBE;
    const std::string path = lockFile.string();
    holder = fork();
    if (holder == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        const char* argv[] = {probe.c_str(), "hold", path.c_str(), nullptr};
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(input[0]);
    // With the parent's copy closed, a child that dies early ends the read loop at once, and
    // held() stays false.
    close(output[1]);
    toHolder = input[1];
    // "held" once it holds the lock; the time limit only guards against a hang.
    std::string said;
    char c = 0;
    pollfd poller{output[0], POLLIN, 0};
    while (said.find('\n') == std::string::npos && poll(&poller, 1, 60000) > 0 && read(output[0], &c, 1) == 1) {
        said += c;
    }
    close(output[0]);
    holding = said == "held\n";
}

HeldLock::~HeldLock() { release(); }

void HeldLock::release()
{
    if (toHolder >= 0) {
        // This must precede waitpid, which would otherwise wait for a child still waiting for its
        // input to end.
        close(toHolder);
        toHolder = -1;
    }
    if (holder > 0) {
        int status = 0;
        waitpid(holder, &status, 0);
        holder = -1;
    }
    holding = false;
}
