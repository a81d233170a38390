// Runs a program of the build folder to its end and keeps what it printed.
#pragma once
#include <string>
#include <vector>

struct TProgramRun {
    unsigned ExitCode;
    std::string Out, Err;
};

// The folder of the running test program, with a trailing backslash.
std::string BinFolder();
// Runs BinFolder() + program with the arguments (each quoted), waiting for its end.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args);
