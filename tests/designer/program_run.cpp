#include "program_run.h"
#include "rtl/ustring.h"
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <windows.h>

namespace {

// A file the child writes to, read once it is gone; files, unlike pipes, cannot fill up and stall it.
// Each run has files of its own: a process the child starts (Wine's desktop, on the first window)
// inherits the handles and may keep an earlier run's files open.
struct TCapture {
    explicit TCapture(const std::string& path) : Path(path) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        Handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             &inherit, CREATE_ALWAYS, 0, nullptr);
        if (Handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
    }
    ~TCapture() {
        if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
        DeleteFileA(Path.c_str());
    }
    std::string Text() {
        CloseHandle(Handle);
        Handle = INVALID_HANDLE_VALUE;
        std::ifstream in(Path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        // The C runtime writes text mode: line ends as the program meant them.
        for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 1);
        return s;
    }
    std::string Path;
    HANDLE Handle;
};

} // namespace

std::string BinFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

namespace {

// Through the framework's own UTF-8 decoding, as the designer reads its arguments.
std::wstring Wide(const std::string& utf8) {
    const String text(utf8);
    return std::wstring(text.Data().begin(), text.Data().end());
}

} // namespace

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    const std::string exe = BinFolder() + program;
    std::string command = "\"" + exe + "\"";
    for (const std::string& a : args) command += " \"" + a + "\"";
    std::wstring wideCommand = Wide(command);
    static int runs = 0;
    const std::string stem = exe + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++runs);
    TCapture out(stem + ".out"), err(stem + ".err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out.Handle;
    startup.hStdError = err.Handle;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(Wide(exe).c_str(), wideCommand.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process))
        throw std::runtime_error("cannot start " + exe + ": error " + std::to_string(GetLastError()));
    // What other threads send to this one's windows meanwhile is answered (the program may ask the
    // clipboard this process owns for its text); posted input stays queued.
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TProgramRun{code, out.Text(), err.Text()};
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(Wide(path)), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(Wide(path)), std::ios::binary) << bytes;
}

bool FileExists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }
