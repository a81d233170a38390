#include <cstdio>
#include "panel/Topenglwrelpanel.h"

void TOpenGLWrelPanel::DoError(String Msg) {
    if (FOnError.Assigned()) FOnError(Msg);
}

void TOpenGLWrelPanel::ReportSystemError(const char* Prefix) {
    const DWORD code = GetLastError();
    // Cleared first, so a report never carries the text of the one before it.
    FErrorText[0] = '\0';
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        FErrorText, sizeof FErrorText - 1, nullptr);
    if (length == 0 || FErrorText[0] == '\0') {
        // The system has no text for the code (or it did not fit): name the code, ending the line
        // as the system's own texts do.
        std::snprintf(FErrorText, sizeof FErrorText, "system error %lu (0x%lX)\r\n", static_cast<unsigned long>(code),
                      static_cast<unsigned long>(code));
    }
    DoError(String::FromAnsi(Prefix) + String::FromAnsi(FErrorText));
}
