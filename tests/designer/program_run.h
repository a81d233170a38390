// Runs a program of the build folder to its end and keeps what it printed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TProgramRun {
    unsigned ExitCode;
    std::string Out, Err;
};

// The folder of the running test program, with a trailing backslash.
std::string BinFolder();
// Runs BinFolder() + program with the arguments (UTF-8, each quoted), waiting for its end.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args);
inline TProgramRun Designer(const std::vector<std::string>& args) { return RunProgram("designer.exe", args); }

// A file's bytes by UTF-8 path; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);
