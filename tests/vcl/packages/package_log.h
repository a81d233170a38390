// Test packages report their entry points to the host program's RecordPackageEvent, when it has one.
#pragma once
#include <windows.h>

inline void LogPackageEvent(const char* event) {
    using Record = void (*)(const char*);
    auto record = reinterpret_cast<Record>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(nullptr), "RecordPackageEvent")));
    if (record) record(event);
}
