// Counts the calls modules make through their import tables, per imported function, with no
// allocation and no system call of its own while counting: each selected import-table slot is
// pointed at a few machine instructions that increment the function's counter and jump on to the
// real function. The entries are restored when the census ends.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "tools/instrument/import_table.h"

class TCallCensus {
public:
    using TSelect = std::function<bool(std::string_view dll, std::string_view function)>;
    struct TCount {
        std::string Function;
        long Calls;
    };

    // Counts the calls `modules` make to the imported functions `select` accepts. Functions of
    // the same name share one counter across the modules.
    TCallCensus(const std::vector<HMODULE>& modules, const TSelect& select);
    ~TCallCensus();
    TCallCensus(const TCallCensus&) = delete;
    TCallCensus& operator=(const TCallCensus&) = delete;

    void Reset();
    long Total() const;
    // The functions called since the last reset, by name.
    std::vector<TCount> Counts() const;

private:
    struct TThunks;
    std::vector<std::string> FNames;
    TThunks* FThunks = nullptr;
    std::vector<hooks::ImportPatch> FPatches;
};

// Functions of the system's user interface, graphics, OpenGL and kernel DLLs.
bool IsSystemCall(std::string_view dll, std::string_view function);
// Functions that take memory from a heap (C runtime, kernel, operator new's malloc).
bool IsAllocation(std::string_view dll, std::string_view function);
// "BeginPaint 1, EndPaint 1, ..."; "none" when empty.
std::string CountsText(const std::vector<TCallCensus::TCount>& counts, long divisor = 1);
