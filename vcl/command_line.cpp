/*
 * Splits the process's wide command line, leaves out the first element, the program's name, and
 * converts each remaining argument from UTF-16 to UTF-8.
 */
#include "vcl/command_line.h"
#include <windows.h>
#include <shellapi.h>
#include "vcl/win32_error.h"

std::vector<std::string> CommandLineArguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) throw Win32Error("CommandLineToArgvW");
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        const std::wstring arg(wide[i]);
        args.push_back(String(std::u16string(arg.begin(), arg.end())).ToUtf8());
    }
    LocalFree(wide);
    return args;
}
