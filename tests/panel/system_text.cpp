/*
 * Turns a Windows error code into text and puts a caller's prefix before it, giving tests the
 * report to compare with.
 */
#include "system_text.h"
#include <cstdio>

namespace panel_test {

String SystemText(DWORD code) {
    char text[256] = {};
    // Without IGNORE_INSERTS a message holding %1 would want arguments, and none are passed.
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                       sizeof text - 1, nullptr) == 0)
        std::snprintf(text, sizeof text, "system error %lu (0x%lX)\r\n", static_cast<unsigned long>(code),
                      static_cast<unsigned long>(code));
    return String::FromAnsi(text);
}

String Report(const char* prefix, DWORD code) { return String::FromAnsi(prefix) + SystemText(code); }

} // namespace panel_test
