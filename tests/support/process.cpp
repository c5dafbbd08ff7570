/*
 * Forks a child, gathers what it prints through one pipe until the writers have closed it or the
 * time is up, then reaps it. runProcess owns the pipe, the deadline and the result, while
 * execChild is the child's side and never returns. The child is put in a process group of its own,
 * so that a timeout can kill it together with the processes it started there.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

[[noreturn]] void execChild(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                            int outputFd)
{
    setpgid(0, 0);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    if (chdir(workingDirectory.c_str()) != 0) {
        _exit(127);
    }
    // execv wants a null-terminated array of pointers, which borrow the strings in `arguments`. It
    // does not search PATH, so argv[0] has to be a usable path.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers the child inherited from the
    // parent.
    _exit(127);
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                         double timeoutSeconds)
{
    ProcessResult result;
    int pipeFds[2];
    // Closed on exec: only the child's standard output and error stay on the
    // pipe, so that a daemon the child leaves behind does not hold it open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        execChild(arguments, workingDirectory, pipeFds[1]);
    }
    // While the parent held its own copy of the write end, read would never report end of file.
    close(pipeFds[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buffer[4096];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(-child, SIGKILL);
            break;
        }
        pollfd poller{pipeFds[0], POLLIN, 0};
        // A poll that ran out or was interrupted goes back to the deadline check, which alone
        // decides that time is up.
        if (poll(&poller, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeFds[0]);

    int status = 0;
    waitpid(child, &status, 0);
    if (!result.timedOut && WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    return result;
}
