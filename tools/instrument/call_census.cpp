/*
 * Counts calls by pointing import-table entries at small generated thunks, each of which
 * increments a counter and jumps on to the real function. The constructor first plans the slots
 * and counters, then allocates them in one executable block, writes the thunks and patches the
 * entries. Counted calls touch only that block, while Reset, Total and Counts work on its counters
 * from outside. FNames runs parallel to the counters, so one index serves both. IsSystemCall and
 * IsAllocation are ready-made selections, and CountsText turns the result into text.
 */
#include "tools/instrument/call_census.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>

namespace {

// One slot's code: lock inc dword [counter]; jmp [original].
#if defined(__i386__)
constexpr size_t kThunkBytes = 16;
// Writes 7 + 6 = 13 bytes of the 16. Both operands are absolute addresses, and no register or
// stack slot is changed, so the real function finds its arguments and return address as the caller
// left them.
void EmitThunk(std::uint8_t* code, volatile long* counter, void* const* original) {
    std::uint8_t* p = code;
    *p++ = 0xF0;
    *p++ = 0xFF;
    *p++ = 0x05; // lock inc dword ptr [abs32]
    auto c = reinterpret_cast<std::uint32_t>(counter);
    std::memcpy(p, &c, 4);
    p += 4;
    *p++ = 0xFF;
    *p++ = 0x25; // jmp dword ptr [abs32]
    auto o = reinterpret_cast<std::uint32_t>(original);
    std::memcpy(p, &o, 4);
}
#elif defined(__x86_64__)
// The code takes 10 + 3 + 10 + 2 = 25 bytes of these.
constexpr size_t kThunkBytes = 32;
// rax is free at a call's entry in the Windows x64 convention.
void EmitThunk(std::uint8_t* code, volatile long* counter, void* const* original) {
    std::uint8_t* p = code;
    *p++ = 0x48;
    *p++ = 0xB8; // mov rax, imm64
    auto c = reinterpret_cast<std::uint64_t>(counter);
    std::memcpy(p, &c, 8);
    p += 8;
    *p++ = 0xF0;
    *p++ = 0xFF;
    *p++ = 0x00; // lock inc dword ptr [rax]
    *p++ = 0x48;
    *p++ = 0xB8; // mov rax, imm64
    auto o = reinterpret_cast<std::uint64_t>(original);
    std::memcpy(p, &o, 8);
    p += 8;
    *p++ = 0xFF;
    *p++ = 0x20; // jmp qword ptr [rax]
}
#else
#error "call census: no thunk for this processor"
#endif

bool OneOf(std::string_view dll, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (hooks::SameDllName(dll, name)) return true;
    return false;
}

} // namespace

// Executable code and the counters and real entries it refers to, in one block of its own.
struct TCallCensus::TThunks {
    // The thunk jumps through Original by its address, so a slot must stay where it is once its
    // code is written.
    struct TSlot {
        std::uint8_t Code[kThunkBytes];
        void* Original;
    };
    size_t Slots;
    size_t Counters;
    TSlot* Slot;
    volatile long* Counter;

    TThunks(size_t slots, size_t counters) : Slots(slots), Counters(counters) {
        // Slots come first, then the counters. On x64, 3 slots of 40 bytes and 2 counters of 4
        // make 128 bytes, with the counters starting at offset 120.
        const size_t bytes = slots * sizeof(TSlot) + counters * sizeof(long);
        // VirtualAlloc refuses a size of zero, so a census that selected nothing still asks for
        // one byte.
        void* block = VirtualAlloc(nullptr, bytes ? bytes : 1, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
        if (!block)
            throw std::runtime_error("call census: VirtualAlloc failed with error " + std::to_string(GetLastError()));
        Slot = static_cast<TSlot*>(block);
        Counter = reinterpret_cast<volatile long*>(Slot + slots);
    }
    ~TThunks() { VirtualFree(Slot, 0, MEM_RELEASE); }
};

TCallCensus::TCallCensus(const std::vector<HMODULE>& modules, const TSelect& select) {
    struct TPlanned {
        HMODULE Module;
        std::string Dll, Function;
        size_t Counter;
    };
    // Everything is planned before anything is patched, because the block's size must be known and
    // the thunks hold fixed addresses into it.
    std::vector<TPlanned> planned;
    std::map<std::string, size_t, std::less<>> counterOf;
    for (HMODULE module : modules) {
        // Patches are made by DLL and function name, so a pair that a module imports more than
        // once is planned once.
        std::vector<std::pair<std::string_view, std::string_view>> seen;
        for (const hooks::ImportSlot& slot : hooks::ImportsByName(module)) {
            if (!select(slot.dll, slot.function)) continue;
            const auto key = std::make_pair(slot.dll, slot.function);
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            seen.push_back(key);
            // The next free index is used only if the name is new. If two modules import GetDC,
            // the second finds the first one's counter and FNames does not grow.
            auto [it, added] = counterOf.try_emplace(std::string(slot.function), FNames.size());
            if (added) FNames.emplace_back(slot.function);
            planned.push_back({module, std::string(slot.dll), std::string(slot.function), it->second});
        }
    }
    FThunks = new TThunks(planned.size(), FNames.size());
    FPatches.reserve(planned.size());
    try {
        for (size_t i = 0; i < planned.size(); ++i) {
            const TPlanned& p = planned[i];
            TThunks::TSlot& slot = FThunks->Slot[i];
            // Read before the entry is patched; afterwards it would hold the thunk's own address
            // and the jump would loop.
            slot.Original = *hooks::FindImportSlots(p.Module, p.Dll, p.Function).front();
            EmitThunk(slot.Code, &FThunks->Counter[p.Counter], &slot.Original);
            // Freshly written code must be flushed from the instruction cache before a call can
            // reach it through the patch below.
            FlushInstructionCache(GetCurrentProcess(), slot.Code, kThunkBytes);
            FPatches.emplace_back(p.Module, p.Dll, p.Function, slot.Code);
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the entries are restored here,
        // before the block they point to is freed.
        FPatches.clear();
        delete FThunks;
        throw;
    }
    // Patching allocates and calls the system itself; none of that is counted.
    Reset();
}

TCallCensus::~TCallCensus() {
    // Entries first: no call may reach the code after it is freed.
    FPatches.clear();
    delete FThunks;
}

void TCallCensus::Reset() {
    for (size_t i = 0; i < FThunks->Counters; ++i) FThunks->Counter[i] = 0;
}

long TCallCensus::Total() const {
    long total = 0;
    for (size_t i = 0; i < FThunks->Counters; ++i) total += FThunks->Counter[i];
    return total;
}

std::vector<TCallCensus::TCount> TCallCensus::Counts() const {
    std::vector<TCount> counts;
    for (size_t i = 0; i < FThunks->Counters; ++i)
        if (FThunks->Counter[i]) counts.push_back({FNames[i], FThunks->Counter[i]});
    // Counters are in the order the functions were first found in the modules; sorting makes the
    // output independent of that.
    std::sort(counts.begin(), counts.end(), [](const TCount& a, const TCount& b) { return a.Function < b.Function; });
    return counts;
}

bool IsAllocation(std::string_view dll, std::string_view function) {
    (void)dll;
    // Names are compared exactly, including case, and the DLL is ignored so that malloc matches
    // whichever C runtime exports it.
    for (const char* name : {"malloc", "calloc", "realloc", "_strdup", "strdup", "_wcsdup", "_aligned_malloc",
                             "_aligned_realloc", "_recalloc", "HeapAlloc", "HeapReAlloc", "LocalAlloc", "LocalReAlloc",
                             "GlobalAlloc", "GlobalReAlloc", "RtlAllocateHeap", "RtlReAllocateHeap", "CoTaskMemAlloc"})
        if (function == name) return true;
    return false;
}

bool IsSystemCall(std::string_view dll, std::string_view function) {
    // HeapAlloc from kernel32.dll counts as an allocation and not as a system call, so no function
    // falls into both groups.
    return OneOf(dll, {"user32.dll", "gdi32.dll", "opengl32.dll", "kernel32.dll"}) && !IsAllocation(dll, function);
}

std::string CountsText(const std::vector<TCallCensus::TCount>& counts, long divisor) {
    if (counts.empty()) return "none";
    std::string text;
    for (const TCallCensus::TCount& c : counts) {
        if (!text.empty()) text += ", ";
        text += c.Function + " ";
        // The quotient and remainder are shown apart: 7 calls with a divisor of 3 give "2+1/3",
        // and 6 give "2". The divisor must not be zero.
        const long whole = c.Calls / divisor;
        const long rest = c.Calls % divisor;
        text += std::to_string(whole);
        if (rest) text += "+" + std::to_string(rest) + "/" + std::to_string(divisor);
    }
    return text;
}
