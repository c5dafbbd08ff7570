#pragma once
// Runs a program as a child process, as a script or a player's shell would,
// with standard input closed off so that nothing can wait for a key.

#include <string>
#include <vector>

struct ProcessResult {
    std::string output;   // standard output and standard error, interleaved
    int exitStatus = -1;  // as the shell sees it (0..255); -1 when killed
    bool timedOut = false;
};

ProcessResult runProcess(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                         double timeoutSeconds = 30.0);
