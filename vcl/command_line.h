// The program's arguments as typed, whatever their characters.
#pragma once
#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8: read from the wide command line, so that no
// character is lost to the ANSI code page. An Exception when the system cannot split it.
std::vector<std::string> CommandLineArguments();
