// A typed hook on one imported system function: records each call with its arguments, forwards it
// to the real function, or fails it as planned. It is in place from construction to destruction.
//
// Within one function the compiler may load an import entry once and reuse it, so a call the test
// executable makes itself is seen only when made from a function not inlined into the one that
// creates or ends the hook. Calls from a DLL under test are always seen. Hooks on GetLastError,
// SetLastError or VirtualProtect where this library is linked would see the library's own calls.
//
//   hooks::CallLog log;
//   WREL_HOOK(SetPixelFormat) setFormat(module, "GDI32.dll", &log);
//   setFormat.FailCall(1, FALSE, ERROR_INVALID_PIXEL_FORMAT);
//   ... code under test ...
//   auto [dc, format, descriptor] = setFormat.CallAt(0);
//   EXPECT_EQ(format, 7);
//   EXPECT_EQ(descriptor->dwFlags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
#pragma once
#include <windows.h>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tools/instrument/call_log.h"
#include "tools/instrument/fault_plan.h"
#include "tools/instrument/import_table.h"
#include "tools/instrument/recorded_args.h"

namespace hooks {

// The imported function's name as a template argument, so each hooked function has its own
// replacement and its own active hook.
template <std::size_t N> struct FunctionName {
    char text[N];
    constexpr FunctionName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

namespace detail {

// Everything but the replacement itself, which must carry the function's calling convention.
template <FunctionName Name, class Pointer, class R, class... Args> class HookCore {
public:
    using Call = RecordedCall<Args...>;
    using Result = typename FaultPlan<R>::Result;

    HookCore(const HookCore&) = delete;
    HookCore& operator=(const HookCore&) = delete;

    static constexpr std::string_view Function() { return Name.View(); }

    // The real function, for a replacement behaviour that forwards.
    Pointer Real() const { return FReal; }
    R CallReal(Args... args) const { return FReal(args...); }

    // Behaviour and plans are set before the code under test runs; they are not synchronised.
    // Runs `behaviour` in place of the real function for calls no fault is planned for.
    void Replace(std::function<R(Args...)> behaviour) { FBehaviour = std::move(behaviour); }

    // Call `number` (from 1), or with FailFrom that call and every later one, returns `result`
    // with last error `error` without reaching the real function; void functions take no result.
    void FailCall(unsigned number, Result result, DWORD error) requires(!std::is_void_v<R>) {
        FPlan.Add(number, false, result, error);
    }
    void FailFrom(unsigned number, Result result, DWORD error) requires(!std::is_void_v<R>) {
        FPlan.Add(number, true, result, error);
    }
    void FailCall(unsigned number, DWORD error) requires std::is_void_v<R> { FPlan.Add(number, false, {}, error); }
    void FailFrom(unsigned number, DWORD error) requires std::is_void_v<R> { FPlan.Add(number, true, {}, error); }

    std::vector<Call> Calls() const {
        std::lock_guard lock(FMutex);
        return FCalls;
    }
    // One call by value, so a structured binding to it does not dangle; throws std::out_of_range.
    Call CallAt(std::size_t index) const {
        std::lock_guard lock(FMutex);
        return FCalls.at(index);
    }
    std::size_t CallCount() const {
        std::lock_guard lock(FMutex);
        return FCount;
    }

    // Without kept calls the hook only counts them (Calls() stays empty): for a hook in place over
    // a long run, whose memory must stay flat.
    void KeepCalls(bool keep) { FKeep = keep; }

protected:
    HookCore(const std::vector<HMODULE>& modules, std::string_view dll, CallLog* log, void* replacement) : FLog(log) {
        if (modules.size() == 0)
            throw std::invalid_argument("hook on " + std::string(Name.View()) + ": no module given");
        HookCore* expected = nullptr;
        if (!FActive.compare_exchange_strong(expected, this))
            throw std::logic_error("hook on " + std::string(Name.View()) + ": the function is hooked already");
        try {
            for (HMODULE module : modules) FPatches.emplace_back(module, dll, Name.View(), replacement);
        } catch (...) {
            FPatches.clear();
            FActive = nullptr;
            throw;
        }
        FReal = reinterpret_cast<Pointer>(FPatches.front().Original());
        FFormerReal = FReal;
    }

    ~HookCore() {
        FPatches.clear();
        FActive = nullptr;
    }

public:
    // What the replacement runs, whatever its calling convention.
    static R Dispatch(Args... args) {
        HookCore* active = FActive;
        if (!active) return FFormerReal.load()(args...);
        DWORD callerError = GetLastError();
        HookCore& self = *active;
        unsigned number = self.Record(args...);
        if (auto fault = self.FPlan.For(number)) {
            SetLastError(fault->error);
            if constexpr (!std::is_void_v<R>) return fault->result;
            else return;
        }
        SetLastError(callerError);
        if (self.FBehaviour) return self.FBehaviour(args...);
        return self.FReal(args...);
    }

private:
    unsigned Record(Args... args) {
        if (!FKeep) {
            std::lock_guard lock(FMutex);
            return static_cast<unsigned>(++FCount);
        }
        Call call(Recorded<Args>::Keep(args)...);
        if (FLog) FLog->Add(std::string(Name.View()), ArgsText(call));
        std::lock_guard lock(FMutex);
        FCalls.push_back(std::move(call));
        return static_cast<unsigned>(++FCount);
    }

    static inline std::atomic<HookCore*> FActive{nullptr};
    // A caller may still hold the replacement after the hook ended (the compiler treats import
    // entries as constant and may reuse one it loaded); such a call goes to the real function.
    static inline std::atomic<Pointer> FFormerReal{nullptr};

    CallLog* FLog;
    std::vector<ImportPatch> FPatches;
    Pointer FReal = nullptr;
    FaultPlan<R> FPlan;
    std::function<R(Args...)> FBehaviour;
    mutable std::mutex FMutex;
    std::vector<Call> FCalls;
    std::size_t FCount = 0;
    bool FKeep = true;
};

// The replacement the import table points at, in the function's calling convention.
template <class Core, class R, class... Args> struct PlainEntry {
    static R Replacement(Args... args) { return Core::Dispatch(args...); }
};
#if defined(__i386__)
template <class Core, class R, class... Args> struct StdcallEntry {
    static R __stdcall Replacement(Args... args) { return Core::Dispatch(args...); }
};
#endif

// A hook whose replacement is Entry's.
template <FunctionName Name, class Pointer, template <class, class, class...> class Entry, class R, class... Args>
class EntryHook : public HookCore<Name, Pointer, R, Args...> {
    using Core = HookCore<Name, Pointer, R, Args...>;

public:
    EntryHook(HMODULE module, std::string_view dll, CallLog* log = nullptr)
        : EntryHook(std::vector<HMODULE>{module}, dll, log) {}
    EntryHook(const std::vector<HMODULE>& modules, std::string_view dll, CallLog* log = nullptr)
        : Core(modules, dll, log, reinterpret_cast<void*>(&Entry<Core, R, Args...>::Replacement)) {}
};

} // namespace detail

template <FunctionName Name, class Function> class ImportHook;

// Hooks `Name` where `modules` import it from `dll` (the DLL name compares without case).
// Throws ImportNotFound when a module does not import it, std::logic_error when the function is
// hooked already.
template <FunctionName Name, class R, class... Args> class ImportHook<Name, R(Args...)>
    : public detail::EntryHook<Name, R (*)(Args...), detail::PlainEntry, R, Args...> {
public:
    using detail::EntryHook<Name, R (*)(Args...), detail::PlainEntry, R, Args...>::EntryHook;
};

#if defined(__i386__)
// On i686 the system's functions are __stdcall; elsewhere that is the one convention there is.
template <FunctionName Name, class R, class... Args> class ImportHook<Name, R __stdcall(Args...)>
    : public detail::EntryHook<Name, R(__stdcall*)(Args...), detail::StdcallEntry, R, Args...> {
public:
    using detail::EntryHook<Name, R(__stdcall*)(Args...), detail::StdcallEntry, R, Args...>::EntryHook;
};
#endif

} // namespace hooks

#define WREL_HOOK_NAME_(function) #function
// The hook type for a system function, e.g. WREL_HOOK(SetPixelFormat). A name the headers map
// to an ANSI or wide variant hooks that variant (GetWindowLong hooks GetWindowLongA).
#define WREL_HOOK(function) ::hooks::ImportHook<WREL_HOOK_NAME_(function), decltype(::function)>
