/*
 * Loads and unloads real package files that lie beside the test program and checks what ran, in
 * which order, and what stays in memory. The packages report their entry points through an
 * exported function into one shared list, while a registration hook collects the components they
 * register. The tests cover requirements, shared use and failures at different stages, where
 * whatever was already loaded has to be undone. For malformed package information, a copy of a
 * working package is given new resources and then loaded. The shared list must be cleared before
 * each load sequence whose events are compared.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "rtl/exceptions.h"
#include "vcl/packages.h"
#include "vcl/win32_error.h"

namespace {
// Holds entries such as "base:Initialize" in the order they ran. It is global because the exported
// function that fills it has no access to a fixture; SetUp and the case loops empty it.
std::vector<std::string> g_events;
}

// The test packages report their entry points here.
extern "C" __declspec(dllexport) void RecordPackageEvent(const char* event) { g_events.push_back(event); }

namespace {

std::string BinFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Looks the module up by full path, so a file of the same name from another folder does not count.
// GetModuleHandleA adds no reference, so asking does not keep a package loaded.
bool IsLoaded(const std::string& file) { return GetModuleHandleA((BinFolder() + file).c_str()) != nullptr; }

// Starts a test with an empty event list and a hook that notes registrations as page/class, for
// example "Tests/TPackagedComponent".
struct PackageFixture : ::testing::Test {
    std::vector<std::string> registered;
    void SetUp() override {
        g_events.clear();
        // The hook captures this, so it must not outlive the fixture; TearDown takes it out again.
        SetRegisterComponentsHook([this](const String& page, TClass const* classes, int count) {
            // One call can bring several classes for the same page, and each gets its own entry.
            for (int i = 0; i < count; ++i) registered.push_back(page.ToUtf8() + "/" + classes[i]->Name);
        });
    }
    void TearDown() override { SetRegisterComponentsHook(nullptr); }
};

TEST_F(PackageFixture, RequiredPackagesLoadFirstAndUnloadAfter) {
    HMODULE package = LoadPackage(String::FromAnsi(BinFolder() + "test_component_pkg.bpl"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"base:Initialize", "component:Initialize"}));
    EXPECT_TRUE(IsLoaded("test_base_pkg.bpl"));
    EXPECT_EQ(GetPackageInfo(package).Description, String("Test component package"));
    EXPECT_EQ(GetPackageInfo(package).Units, (std::vector<std::string>{"Startup", "PackagedUnit"}));
    // Registration is a step of its own after loading, and the package must still be loaded when
    // it runs.
    RegisterPackage(package);
    EXPECT_EQ(registered, (std::vector<std::string>{"Tests/TPackagedComponent"}));
    UnloadPackage(package);
    // Unloading mirrors loading: the component package finalizes while the base package it
    // requires is still there, then the base follows.
    EXPECT_EQ(g_events, (std::vector<std::string>{"base:Initialize", "component:Initialize", "component:Finalize",
                                                  "base:Finalize"}));
    EXPECT_FALSE(IsLoaded("test_component_pkg.bpl"));
    EXPECT_FALSE(IsLoaded("test_base_pkg.bpl"));
}

// The run-time library requires nothing and the visual library requires only rtl160, and both must
// be readable through the same calls as the test packages.
TEST_F(PackageFixture, TheFrameworkPackagesArePackagesOfTheSameKind) {
    struct Case {
        const char* file;
        const char* description;
        std::vector<std::string> required, units;
    } cases[] = {
        {"rtl160.bpl", "Run-time library", {}, {"Rtl"}},
        {"vcl160.bpl", "Visual component library", {"rtl160"}, {"Vcl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HMODULE package = LoadPackage(String::FromAnsi(BinFolder() + c.file));
        // Held by reference, so the checks on it stand before UnloadPackage.
        const TPackageInfo& info = GetPackageInfo(package);
        EXPECT_EQ(info.Description, String(c.description));
        EXPECT_TRUE(info.DesignTime && info.RunTime);
        EXPECT_EQ(info.Requires, c.required);
        EXPECT_EQ(info.Units, c.units);
        UnloadPackage(package);
    }
}

TEST_F(PackageFixture, TwoSpellingsOfOnePathAreOneLoad) {
    // Differs from the plain path in letter case, in the extra "./" and, after the loop, in the
    // direction of its slashes: C:\out\test_base_pkg.bpl becomes C:/out/./TEST_BASE_PKG.BPL.
    std::string other = BinFolder() + "./TEST_BASE_PKG.BPL";
    for (char& c : other)
        if (c == '\\') c = '/';
    HMODULE first = LoadPackage(String::FromAnsi(BinFolder() + "test_base_pkg.bpl"));
    HMODULE second = LoadPackage(String::FromAnsi(other));
    EXPECT_EQ(first, second);
    // Two loads need two unloads, even with one module and one Initialize. The first unload leaves
    // the package in place, and Finalize runs with the second.
    UnloadPackage(second);
    EXPECT_TRUE(IsLoaded("test_base_pkg.bpl"));
    UnloadPackage(first);
    EXPECT_EQ(g_events, (std::vector<std::string>{"base:Initialize", "base:Finalize"}));
    EXPECT_FALSE(IsLoaded("test_base_pkg.bpl"));
}

TEST_F(PackageFixture, ASharedRequiredPackageStaysUntilItsLastUserGoes) {
    // The base package now has two users, this direct load and the component package's
    // requirement. It is initialized once, and unloading the component package takes away only one
    // of them.
    HMODULE base = LoadPackage(String::FromAnsi(BinFolder() + "test_base_pkg.bpl"));
    HMODULE package = LoadPackage(String::FromAnsi(BinFolder() + "test_component_pkg.bpl"));
    UnloadPackage(package);
    EXPECT_TRUE(IsLoaded("test_base_pkg.bpl"));
    UnloadPackage(base);
    EXPECT_EQ(g_events, (std::vector<std::string>{"base:Initialize", "component:Initialize", "component:Finalize",
                                                  "base:Finalize"}));
    EXPECT_FALSE(IsLoaded("test_base_pkg.bpl"));
}

TEST_F(PackageFixture, AFailingFinalizeStillUnloadsEverythingAndNamesThePackage) {
    const std::string file = BinFolder() + "test_throwing_fini_pkg.bpl";
    HMODULE package = LoadPackage(String::FromAnsi(file));
    try {
        // The Finalize records its event and then throws. The error comes out of UnloadPackage
        // only after both modules are gone, so the base package's Finalize appears in the list as
        // well.
        UnloadPackage(package);
        ADD_FAILURE() << "unloaded without a word";
    } catch (const Exception& e) { EXPECT_EQ(e.Message().ToUtf8(), file + ": its Finalize failed: cannot stop"); }
    EXPECT_EQ(g_events, (std::vector<std::string>{"base:Initialize", "throwingfini:Initialize", "throwingfini:Finalize",
                                                  "base:Finalize"}));
    EXPECT_FALSE(IsLoaded("test_throwing_fini_pkg.bpl"));
    EXPECT_FALSE(IsLoaded("test_base_pkg.bpl"));
}

TEST_F(PackageFixture, APathOutsideTheAnsiCodePageLoads) {
    // wchar_t and char16_t are distinct types of the same size on Windows, hence the cast. The
    // pointer belongs to the string passed in; a temporary lives until the end of the full call,
    // which is long enough for CopyFileW.
    auto wide = [](const String& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); };
    const String copy = String::FromAnsi(BinFolder()) + String(u"\u043F\u0430\u043A\u0435\u0442.bpl");
    ASSERT_TRUE(CopyFileW(wide(String::FromAnsi(BinFolder() + "test_base_pkg.bpl")), wide(copy), FALSE));
    HMODULE package = LoadPackage(copy);
    EXPECT_NE(GetModuleHandleW(wide(copy)), nullptr);
    UnloadPackage(package);
    // The copy reports "base" too, because the event text is compiled into the package and does
    // not depend on the file name.
    EXPECT_EQ(g_events, (std::vector<std::string>{"base:Initialize", "base:Finalize"}));
    EXPECT_EQ(GetModuleHandleW(wide(copy)), nullptr);
    // Windows does not delete a file that is mapped as a running module, so this comes after the
    // unload.
    DeleteFileW(wide(copy));
}

TEST(Registration, WithoutAHookRegisteringReachesNoEarlierHook) {
    int calls = 0;
    // The hook refers to the local calls, so it has to be replaced before this test returns.
    SetRegisterComponentsHook([&calls](const String&, TClass const*, int) { ++calls; });
    TClass classes[] = {&TObject::StaticClass};
    RegisterComponents("Page", classes, 1);
    ASSERT_EQ(calls, 1);
    SetRegisterComponentsHook(nullptr);
    EXPECT_NO_THROW(RegisterComponents("Page", classes, 1));
    EXPECT_EQ(calls, 1);
}

TEST_F(PackageFixture, BadPackagesAreRefusedAndLeaveNothingLoaded) {
    const std::string bin = BinFolder();
    {
        // The enclosing block destroys the stream, so the text is written and the file closed
        // before a load is tried on it.
        std::ofstream text(bin + "test_not_a_dll.bpl");
        text << "object Form1: TForm1\nend\n";
    }
    // The expected message is file followed by fault, and events lists what ran on the way. An
    // empty list means no reporting entry point was reached. "base:Initialize" with
    // "base:Finalize" means the requirement was loaded before the fault appeared and was then
    // undone. Where Initialize itself throws, its event is there but no Finalize for that package
    // follows.
    struct Case {
        std::string file;
        std::string fault;
        std::vector<std::string> events;
    } cases[] = {
        {bin + "test_not_a_dll.bpl",
         ": cannot load the package: " + SystemErrorText(ERROR_BAD_EXE_FORMAT).ToUtf8(),
         {}},
        {bin + "test_absent.bpl", ": cannot load the package: " + SystemErrorText(ERROR_MOD_NOT_FOUND).ToUtf8(), {}},
        {bin + "test_plain_library.dll", ": not a package (it has no package information)", {}},
        {bin + "test_bad_kind_pkg.bpl",
         ": its package information is malformed at line 1, column 6 of resource PACKAGEINFO: unknown kind "
         "\"sometime\"",
         {}},
        {bin + "test_missing_req_pkg.bpl",
         ": the required package test_absent_pkg is not at " + bin + "test_absent_pkg.bpl",
         {"base:Initialize", "base:Finalize"}},
        {bin + "test_no_finalize_pkg.bpl", ": the package entry point Finalize is missing", {}},
        {bin + "test_throwing_init1_pkg.bpl",
         ": its Initialize failed: refused",
         {"base:Initialize", "throwing:Initialize", "base:Finalize"}},
        {bin + "test_throwing_init2_pkg.bpl",
         ": its Initialize failed: refused by the C++ library",
         {"base:Initialize", "throwing:Initialize", "base:Finalize"}},
        {bin + "test_throwing_init3_pkg.bpl",
         ": its Initialize failed: an exception of unknown type",
         {"base:Initialize", "throwing:Initialize", "base:Finalize"}},
        {bin + "test_self_req_pkg.bpl",
         ": it requires the package test_self_req_pkg, which is already being loaded (a circular requirement)",
         {"base:Initialize", "base:Finalize"}},
        {bin + "test_cycle_a_pkg.bpl",
         ": its required package test_cycle_b_pkg failed to load: " + bin +
             "test_cycle_b_pkg.bpl: it requires the package test_cycle_a_pkg, which is already being loaded (a "
             "circular requirement)",
         {"base:Initialize", "base:Finalize"}},
        {"test_base_pkg.bpl", ": a package is loaded by absolute path only", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The cases share one fixture, so SetUp has run only once and the events of the previous
        // case must go.
        g_events.clear();
        try {
            LoadPackage(String::FromAnsi(c.file));
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) { EXPECT_EQ(e.Message().ToUtf8(), c.file + c.fault); }
        EXPECT_EQ(g_events, c.events);
        // Beyond the refused file itself, the next two checks look for requirements left behind:
        // the base package and the second half of the circular pair.
        EXPECT_EQ(GetModuleHandleA(c.file.c_str()), nullptr);
        EXPECT_FALSE(IsLoaded("test_base_pkg.bpl"));
        EXPECT_FALSE(IsLoaded("test_cycle_b_pkg.bpl"));
    }
    DeleteFileA((bin + "test_not_a_dll.bpl").c_str());
}

// A copy of the component package beside it with only the resources given: its package
// information and, when there is one, its description. The loader finds the copy's requirements
// beside it as well.
class RewrittenPackage {
public:
    // A null description leaves that resource out altogether, which differs from storing an empty
    // one.
    RewrittenPackage(const std::string& info, const std::string* description)
        : FPath(BinFolder() + "test_rewritten_pkg.bpl") {
        EXPECT_TRUE(CopyFileA((BinFolder() + "test_component_pkg.bpl").c_str(), FPath.c_str(), FALSE));
        // TRUE drops the resources the file already has, so the copy ends up with just those put
        // below.
        HANDLE update = BeginUpdateResourceA(FPath.c_str(), TRUE);
        EXPECT_NE(update, nullptr);
        auto put = [update](const wchar_t* name, const std::string& bytes) {
            // The size is passed explicitly, so NUL bytes inside the data are stored instead of
            // ending it. The const_cast is there because the parameter is a non-const pointer.
            EXPECT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(10), name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                        const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size())));
        };
        put(L"PACKAGEINFO", info);
        if (description) put(L"DESCRIPTION", *description);
        // FALSE means the changes are not discarded; nothing reaches the file until this call.
        EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
    }
    // The package must be unloaded by now, or the file stays in use and cannot be deleted.
    ~RewrittenPackage() { DeleteFileA(FPath.c_str()); }
    // The path is fixed and the destructor deletes it, so a second owner would remove the file
    // under the first. For the same reason only one object should exist at a time.
    RewrittenPackage(const RewrittenPackage&) = delete;
    RewrittenPackage& operator=(const RewrittenPackage&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

using namespace std::string_literals;

// A name is never cut short at a NUL nor stretched by a byte outside the name syntax: the whole
// package is refused before anything it names is loaded or run.
TEST_F(PackageFixture, PackageInformationWithAByteOutsideANameIsRefused) {
    // The valid information, used when a case spoils the description instead.
    const std::string kInfo = "kind designtime runtime\nrequires vcl160 test_base_pkg\ncontains Startup PackagedUnit\n";
    const std::string kDescription = "Test component package";
    struct Case {
        const wchar_t* resource;
        // Texts with a NUL carry the s suffix, which keeps their full length; built from a plain
        // literal, the string would end at the first NUL.
        std::string bytes;
        // Positions count bytes from 1. "requires " fills columns 1 to 9 and test_base_pkg columns
        // 10 to 22, so the NUL after it is at 23. In "contains Vcl..Forms" the second dot stands
        // at 14, where a new part should start, and "Vcl." is reported at 14 too, just past its
        // end.
        std::string fault;
    } cases[] = {
        {L"PACKAGEINFO", "kind designtime runtime\nrequires test_base_pkg\0x\ncontains PackagedUnit\n"s,
         "line 2, column 23 of resource PACKAGEINFO: the required package name \"test_base_pkg\\x00x\" holds the "
         "byte 0x00, which no name holds"},
        // The export the text before the NUL names exists.
        {L"PACKAGEINFO", "kind designtime runtime\nrequires test_base_pkg\ncontains PackagedUnit_Register\0\n"s,
         "line 3, column 31 of resource PACKAGEINFO: the unit name \"PackagedUnit_Register\\x00\" holds the byte "
         "0x00, which no name holds"},
        {L"PACKAGEINFO", "kind runtime\0designtime\nrequires test_base_pkg\n"s,
         "line 1, column 13 of resource PACKAGEINFO: the kind \"runtime\\x00designtime\" holds the byte 0x00, which "
         "no name holds"},
        {L"PACKAGEINFO", "kind runtime\r\nrequires ..\\test_base_pkg\r\n",
         "line 2, column 12 of resource PACKAGEINFO: the required package name \"..\\x5Ctest_base_pkg\" holds the "
         "byte 0x5C, which no name holds"},
        {L"PACKAGEINFO", "kind runtime\ncontains Unit\xE9\n",
         "line 2, column 14 of resource PACKAGEINFO: the unit name \"Unit\\xE9\" holds the byte 0xE9, which no name "
         "holds"},
        {L"PACKAGEINFO", "kind runtime\ncon\x01tains Startup\n",
         "line 2, column 4 of resource PACKAGEINFO: the entry \"con\\x01tains\" holds the byte 0x01, which no name "
         "holds"},
        {L"PACKAGEINFO", "kind runtime\ncontains Startup 9Lives\n",
         "line 2, column 18 of resource PACKAGEINFO: the unit name \"9Lives\" is no name (a part starts with a "
         "letter or '_')"},
        {L"PACKAGEINFO", "kind runtime\ncontains Vcl..Forms\n",
         "line 2, column 14 of resource PACKAGEINFO: the unit name \"Vcl..Forms\" is no name (a part starts with a "
         "letter or '_')"},
        {L"PACKAGEINFO", "kind runtime\ncontains Vcl.\n",
         "line 2, column 14 of resource PACKAGEINFO: the unit name \"Vcl.\" is no name (a part starts with a letter or "
         "'_')"},
        {L"DESCRIPTION", "Test component\0 package"s,
         "its description is malformed at byte 15 of resource DESCRIPTION: the byte 0x00, which no text holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        g_events.clear();
        registered.clear();
        // Comparing with a wstring compares the characters; two plain pointers would compare
        // addresses.
        const bool info = c.resource == std::wstring(L"PACKAGEINFO");
        // Lives for one pass of the loop, so the copy is deleted before the next case writes to
        // the same path.
        RewrittenPackage package(info ? c.bytes : kInfo, info ? &kDescription : &c.bytes);
        try {
            // Should the package load after all, it is registered and unloaded too, so the failure
            // is reported and the next case still starts without it.
            HMODULE loaded = LoadPackage(String::FromAnsi(package.Path()));
            RegisterPackage(loaded);
            UnloadPackage(loaded);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            // The faults listed for a description already say what is malformed, so only those for
            // the package information get the longer prefix.
            const std::string prefix = info ? ": its package information is malformed at " : ": ";
            EXPECT_EQ(e.Message().ToUtf8(), package.Path() + prefix + c.fault);
        }
        // Both lists stay empty because the refusal comes before the required packages are loaded,
        // not after they are undone.
        EXPECT_EQ(g_events, std::vector<std::string>{});
        EXPECT_EQ(registered, std::vector<std::string>{});
        EXPECT_FALSE(IsLoaded("test_rewritten_pkg.bpl"));
        EXPECT_FALSE(IsLoaded("test_base_pkg.bpl"));
    }
}

// Stored packages made without a description load; theirs is empty.
TEST_F(PackageFixture, APackageWithoutADescriptionLoads) {
    RewrittenPackage package("kind designtime runtime\nrequires vcl160 test_base_pkg\ncontains Startup PackagedUnit\n",
                             nullptr);
    HMODULE loaded = LoadPackage(String::FromAnsi(package.Path()));
    EXPECT_EQ(GetPackageInfo(loaded).Description, String());
    EXPECT_EQ(GetPackageInfo(loaded).Units, (std::vector<std::string>{"Startup", "PackagedUnit"}));
    UnloadPackage(loaded);
    // The usual order of events shows that the rewritten copy still runs the code and requirements
    // of the package it was made from.
    EXPECT_EQ(g_events, (std::vector<std::string>{"base:Initialize", "component:Initialize", "component:Finalize",
                                                  "base:Finalize"}));
}

} // namespace
