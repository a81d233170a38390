/*
 * Reads a whole file into a string, or replaces one by way of a temporary neighbour. Both
 * directions keep the handle in a TFileHandle, and Failure turns the Win32 error code into the
 * text of the exception thrown, naming the path the caller gave.
 */
#include "vcl/file_bytes.h"
#include <windows.h>
#include "vcl/win32_error.h"

namespace {

const wchar_t* Wide(const String& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// One owner for a file handle.
struct TFileHandle {
    HANDLE Handle;
    ~TFileHandle() {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
        if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
    }
};

String Failure(const char* verb, const char* what, const String& path, DWORD error) {
    return String(verb) + String(" ") + String(what) + String(" ") + path + String(": ") + SystemErrorText(error);
}

} // namespace

std::string ReadFileBytes(const String& path, const char* what) {
    TFileHandle file{CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
    if (file.Handle == INVALID_HANDLE_VALUE) throw EReadError(Failure("Cannot open", what, path, GetLastError()));
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Handle, &size)) throw EReadError(Failure("Cannot read", what, path, GetLastError()));
    // A form or a picture: far below what one read takes.
    if (size.QuadPart > 0x7FFFFFFF) throw EReadError(Failure("Cannot read", what, path, ERROR_FILE_TOO_LARGE));
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read, and a read that returns fewer bytes than the size counts as a
    // failure.
    if (!bytes.empty() && (!ReadFile(file.Handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        throw EReadError(Failure("Cannot read", what, path, GetLastError()));
    return bytes;
}

void WriteFileBytes(const String& path, const std::string& bytes, const char* what) {
    // The same folder means the same volume, so the move is a rename: "a.txt" is written as
    // "a.txt.saving" first.
    const String beside = path + String(".saving");
    DWORD error = ERROR_SUCCESS;
    {
        // The handle lives only in this block. It is opened without sharing, so it must be closed
        // before the file can be moved or deleted. The error code is kept outside because closing
        // may change GetLastError.
        TFileHandle file{CreateFileW(Wide(beside), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)};
        if (file.Handle == INVALID_HANDLE_VALUE) {
            // The folder refuses new files, or the path names none: say it of the file asked for.
            throw EWriteError(Failure("Cannot write", what, path, GetLastError()));
        }
        DWORD written = 0;
        if (!WriteFile(file.Handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size())
            error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    }
    if (error == ERROR_SUCCESS && !MoveFileExW(Wide(beside), Wide(path), MOVEFILE_REPLACE_EXISTING))
        error = GetLastError();
    if (error != ERROR_SUCCESS) {
        DeleteFileW(Wide(beside));
        throw EWriteError(Failure("Cannot write", what, path, error));
    }
}
