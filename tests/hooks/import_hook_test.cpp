// One user32, gdi32, opengl32 and kernel32 function, each hooked where the test executable and
// where hook_target.dll import it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "tests/hooks/gl_window.h"
#include "tests/hooks/hook_target.h"
#include "tools/instrument/import_hook.h"

namespace {

// The calls from the executable are not inlined: within one function the compiler may reuse an
// import entry it loaded before the hook came or went.
struct GetWindowLongCase {
    using Hook = WREL_HOOK(GetWindowLongA);
    static constexpr const char* kDll = "USER32.dll";
    // GetWindowLongA returns 0 on failure. The window is a popup, so its real style has bits set
    // and differs from this.
    static constexpr LONG kFailure = 0;
    // The arguments need a live window, which is why each case builds them from the fixture's
    // window, even where it goes unused.
    static Hook::Call Args(const GlWindow& window) { return {window.Handle(), GWL_STYLE}; }
    [[gnu::noinline]] static LONG FromExe(HWND window, int index) { return GetWindowLongA(window, index); }
    static LONG FromDll(HWND window, int index) { return HookTargetGetWindowLongA(window, index); }
};

struct GetStockObjectCase {
    using Hook = WREL_HOOK(GetStockObject);
    // The DLL names of the four cases differ in letter case on purpose of coverage: a hook must
    // find the import whatever the case.
    static constexpr const char* kDll = "gdi32.dll";
    static constexpr HGDIOBJ kFailure = nullptr;
    static Hook::Call Args(const GlWindow&) { return {WHITE_BRUSH}; }
    [[gnu::noinline]] static HGDIOBJ FromExe(int object) { return GetStockObject(object); }
    static HGDIOBJ FromDll(int object) { return HookTargetGetStockObject(object); }
};

struct IsEnabledCase {
    using Hook = WREL_HOOK(glIsEnabled);
    static constexpr const char* kDll = "OPENGL32.DLL";
    // Works as a planned failure only because the capability asked for is enabled, so the real
    // answer is GL_TRUE.
    static constexpr GLboolean kFailure = GL_FALSE;
    // Dithering is on in a fresh context.
    static Hook::Call Args(const GlWindow&) { return {GL_DITHER}; }
    [[gnu::noinline]] static GLboolean FromExe(GLenum capability) { return glIsEnabled(capability); }
    static GLboolean FromDll(GLenum capability) { return HookTargetIsEnabled(capability); }
};

struct MulDivCase {
    using Hook = WREL_HOOK(MulDiv);
    static constexpr const char* kDll = "Kernel32.DLL";
    static constexpr int kFailure = -1;
    // The real result is 10 * 3 / 2 = 15, which cannot be mistaken for the failure value -1.
    static Hook::Call Args(const GlWindow&) { return {10, 3, 2}; }
    [[gnu::noinline]] static int FromExe(int number, int numerator, int denominator) {
        return MulDiv(number, numerator, denominator);
    }
    static int FromDll(int number, int numerator, int denominator) {
        return HookTargetMulDiv(number, numerator, denominator);
    }
};

// Pairs the executable's module with calls made from the executable. Module and call must belong
// together: patching one module's entry does not affect calls made through the other's.
struct FromExe {
    static HMODULE Module() { return GetModuleHandleA(nullptr); }
    template <class Case, class... Args> static auto Call(Args... args) { return Case::FromExe(args...); }
};

// The same pairing for the DLL: its exports make the system call, so it goes through the DLL's own
// import entry.
struct FromDll {
    static HMODULE Module() { return GetModuleHandleA("hook_target.dll"); }
    template <class Case, class... Args> static auto Call(Args... args) { return Case::FromDll(args...); }
};

// Joins one function case and one caller into a single type, as a typed test takes one parameter;
// four cases and two callers give the eight types in the list below.
template <class FunctionCase, class Caller> struct Via {
    using Case = FunctionCase;
    using Hook = typename Case::Hook;
    static HMODULE Module() { return Caller::Module(); }
    // Unpacks the recorded argument tuple into a plain call: {10, 3, 2} becomes
    // Call<MulDivCase>(10, 3, 2).
    static auto Call(const typename Hook::Call& args) {
        return std::apply([](auto... a) { return Caller::template Call<Case>(a...); }, args);
    }
};

// Holds what each typed test compares with: the arguments, and the result of the same call made
// before a hook exists. The window is a member, so its OpenGL context is current before SetUp
// makes that call; glIsEnabled needs one.
template <class V> class ImportHookTest : public testing::Test {
protected:
    using Hook = typename V::Hook;
    static constexpr DWORD kPlannedError = ERROR_INVALID_PIXEL_FORMAT;

    void SetUp() override {
        ASSERT_TRUE(V::Module());
        args = V::Case::Args(window);
        real = V::Call(args);
        // If the two were equal, a failed call could not be told from a forwarded one, and the
        // tests would pass without proving anything.
        ASSERT_NE(real, V::Case::kFailure) << "the real call must differ from the planned failure";
    }

    // Looks the slot up and reads it on each call, so it shows the address there now. With no slot
    // found, at(0) throws.
    void* CurrentEntry() const { return *hooks::FindImportSlots(V::Module(), V::Case::kDll, Hook::Function()).at(0); }

    GlWindow window;
    typename Hook::Call args;
    decltype(V::Call(args)) real{};
};

using Cases =
    testing::Types<Via<GetWindowLongCase, FromExe>, Via<GetWindowLongCase, FromDll>, Via<GetStockObjectCase, FromExe>,
                   Via<GetStockObjectCase, FromDll>, Via<IsEnabledCase, FromExe>, Via<IsEnabledCase, FromDll>,
                   Via<MulDivCase, FromExe>, Via<MulDivCase, FromDll>>;

// Gives the typed tests readable names, such as MulDiv_Exe and MulDiv_Dll, in place of bare
// indices.
struct CaseNames {
    template <class V> static std::string GetName(int) {
        return std::string(V::Hook::Function()) + (V::Module() == GetModuleHandleA(nullptr) ? "_Exe" : "_Dll");
    }
};

TYPED_TEST_SUITE(ImportHookTest, Cases, CaseNames);

TYPED_TEST(ImportHookTest, RecordsArgumentsAndForwardsToTheRealFunction) {
    hooks::CallLog log;
    typename TestFixture::Hook hook(TypeParam::Module(), TypeParam::Case::kDll, &log);

    EXPECT_EQ(TypeParam::Call(this->args), this->real);
    EXPECT_EQ(TypeParam::Call(this->args), this->real);

    using Calls = std::vector<typename TestFixture::Hook::Call>;
    // Two equal calls must give two records; repeats are not merged.
    EXPECT_EQ(hook.Calls(), (Calls{this->args, this->args}));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0], (hooks::CallEntry{std::string(hook.Function()), hooks::ArgsText(this->args)}));
}

// Plans over three calls: which fail, and so never reach the real function or the behaviour.
TYPED_TEST(ImportHookTest, FailsPlannedCallsWithTheirLastError) {
    struct Plan {
        bool onward;
        std::vector<bool> failed;
    };
    // FailCall(2) fails only the second of three calls, so two are forwarded; FailFrom(2) fails
    // the second and third, so one is.
    for (const Plan& plan : {Plan{false, {false, true, false}}, Plan{true, {false, true, true}}}) {
        SCOPED_TRACE(plan.onward ? "from the 2nd call" : "the 2nd call");
        typename TestFixture::Hook hook(TypeParam::Module(), TypeParam::Case::kDll);
        int reached = 0;
        // The replacement counts the calls that get past the plan and passes them on with
        // CallReal. Calling the function by name from the executable would go through the patched
        // entry again in the _Exe cases.
        hook.Replace([&](auto... a) {
            ++reached;
            return hook.CallReal(a...);
        });
        if (plan.onward) hook.FailFrom(2, TypeParam::Case::kFailure, this->kPlannedError);
        else hook.FailCall(2, TypeParam::Case::kFailure, this->kPlannedError);

        int forwarded = 0;
        for (bool failed : plan.failed) {
            // Clears the error left by an earlier failure; otherwise the third call of the onward
            // plan could pass on the second call's error.
            SetLastError(ERROR_SUCCESS);
            auto result = TypeParam::Call(this->args);
            if (failed) {
                EXPECT_EQ(result, TypeParam::Case::kFailure);
                EXPECT_EQ(GetLastError(), this->kPlannedError);
            } else {
                ++forwarded;
                EXPECT_EQ(result, this->real);
            }
        }
        // Planned failures must not enter the replacement, yet the call count in the next check
        // includes them.
        EXPECT_EQ(reached, forwarded);
        EXPECT_EQ(hook.CallCount(), plan.failed.size());
    }
}

TYPED_TEST(ImportHookTest, RestoresTheEntryAtScopeEndAndOnUnwinding) {
    void* original = this->CurrentEntry();
    hooks::CallLog log;
    {
        typename TestFixture::Hook hook(TypeParam::Module(), TypeParam::Case::kDll, &log);
        EXPECT_NE(this->CurrentEntry(), original);
        // Real() is the address that the hook displaced from the entry, the same one that must be
        // back after the scope.
        EXPECT_EQ(reinterpret_cast<void*>(hook.Real()), original);
        TypeParam::Call(this->args);
    }
    EXPECT_EQ(this->CurrentEntry(), original);
    EXPECT_EQ(TypeParam::Call(this->args), this->real);
    // The log outlives the hook, so it would show a call that still went through it; only the one
    // made inside the scope may be there.
    EXPECT_EQ(log.Entries().size(), 1u) << "a call after the scope was recorded";

    // Here the hook is destroyed by stack unwinding, as when a test throws halfway, and the entry
    // must be restored just the same.
    EXPECT_THROW(
        {
            typename TestFixture::Hook hook(TypeParam::Module(), TypeParam::Case::kDll, &log);
            throw std::runtime_error("test failed");
        },
        std::runtime_error);
    EXPECT_EQ(this->CurrentEntry(), original);
}

// Kept out of line so that each call loads the import entry anew, after the hook is in place.
[[gnu::noinline]] void Finish() { glFinish(); }

TEST(ImportHook, FailsAVoidFunctionWithoutReachingIt) {
    GlWindow window;
    WREL_HOOK(glFinish) finish(GetModuleHandleA(nullptr), "OPENGL32.dll");
    int reached = 0;
    finish.Replace([&] { ++reached; });
    // A void function has no result to plan, so only the call number and the error are given. The
    // first call stops at the plan and leaves reached at 0; the second enters the replacement and
    // makes it 1.
    finish.FailCall(1, ERROR_BUSY);

    Finish();
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BUSY));
    EXPECT_EQ(reached, 0);
    Finish();
    EXPECT_EQ(reached, 1);
}

} // namespace
