// What a hook refuses, and that a refused hook leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/hooks/hook_target.h"
#include "tools/instrument/import_hook.h"

namespace {

// Builds a hook only to get its refusal text. If the hook is accepted it is gone again when the
// try block ends, and the result is "no error"; exceptions of other types pass through to the
// test.
template <class Hook> std::string RefusalOf(HMODULE module, const char* dll) {
    try {
        Hook hook(module, dll);
    } catch (const hooks::ImportNotFound& e) { return e.what(); }
    return "no error";
}

TEST(HookErrors, NamesModuleDllAndFunctionOfAnUnknownImport) {
    using FinishHook = WREL_HOOK(glFinish);
    using MulDivHook = WREL_HOOK(MulDiv);
    HMODULE target = GetModuleHandleA("hook_target.dll");
    // Three ways to miss: a function the DLL does not call, a function sought under the wrong DLL,
    // and a DLL from which nothing is used.
    EXPECT_EQ(RefusalOf<FinishHook>(target, "OPENGL32.dll"),
              "hook_target.dll does not import glFinish from OPENGL32.dll");
    EXPECT_EQ(RefusalOf<MulDivHook>(target, "GDI32.dll"), "hook_target.dll does not import MulDiv from GDI32.dll");
    EXPECT_EQ(RefusalOf<MulDivHook>(target, "WINMM.dll"), "hook_target.dll does not import MulDiv from WINMM.dll");
}

TEST(HookErrors, RefusedModuleLeavesTheOthersUnpatched) {
    HMODULE exe = GetModuleHandleA(nullptr);
    // The address in the executable's entry before the attempt, to compare with afterwards.
    void* before = *hooks::FindImportSlots(exe, "KERNEL32.dll", "MulDiv").at(0);
    using Hook = WREL_HOOK(MulDiv);
    // The module that lacks the import stands last, so the refusal must also leave the two valid
    // ones before it untouched.
    EXPECT_THROW(
        Hook({exe, GetModuleHandleA("hook_target.dll"), GetModuleHandleA("libwinpthread-1.dll")}, "KERNEL32.dll"),
        hooks::ImportNotFound);
    EXPECT_EQ(*hooks::FindImportSlots(exe, "KERNEL32.dll", "MulDiv").at(0), before);
    EXPECT_NO_THROW(Hook(exe, "KERNEL32.dll")) << "a refused hook must not stay active";
}

TEST(HookErrors, RefusesASecondHookOnTheSameFunction) {
    WREL_HOOK(MulDiv) first(GetModuleHandleA(nullptr), "KERNEL32.dll");
    using Hook = WREL_HOOK(MulDiv);
    // The second hook names a different module and is refused all the same: the limit is one live
    // hook per function, not per module.
    EXPECT_THROW(Hook(GetModuleHandleA("hook_target.dll"), "KERNEL32.dll"), std::logic_error);
}

TEST(HookErrors, RejectsWhatIsNoModule) {
    using Hook = WREL_HOOK(MulDiv);
    // A null module is not read as the executable, unlike a null name given to GetModuleHandleA.
    EXPECT_THROW(Hook(nullptr, "KERNEL32.dll"), std::invalid_argument);
}

} // namespace
