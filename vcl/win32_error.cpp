/*
 * Turns a failed system call and its error code into an exception with readable text.
 */
#include "vcl/win32_error.h"
#include <string>

String SystemErrorText(DWORD error) {
    char buffer[512];
    // Without FORMAT_MESSAGE_IGNORE_INSERTS, a text with placeholders such as %1 would want
    // arguments, and none are passed.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, buffer,
                             sizeof buffer, nullptr);
    while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ')) --n;
    // Also reached when the trimming left nothing.
    if (n == 0) return String(("error " + std::to_string(error)).c_str());
    return String::FromAnsi(std::string(buffer, n));
}

Exception Win32Error(const char* call, DWORD error) {
    // The system's text for no error would claim success.
    if (error == ERROR_SUCCESS) return Exception(String(call) + String(" failed without an error code"));
    return Exception(String(call) + String(" failed: ") + SystemErrorText(error));
}
