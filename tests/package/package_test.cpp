/*
 * Loads the built package as an application and as a designer would, and checks it from outside
 * through its exports, import table, package information and version resource. The fixture
 * installs a registration hook, then loads the package, and undoes both after the test. What the
 * package registers arrives in the fixture's list as page/class text, while the units' counters,
 * read through an exported table, show whether a unit is initialized (-1) or finalized (0). The
 * version test needs no load and reads the file alone.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "package/Openglwrel.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "tools/instrument/import_table.h"
#include "vcl/packages.h"

namespace {

// The cut keeps the trailing separator, so a file name can be appended directly. Without a
// separator find_last_of gives npos, npos + 1 wraps to 0 and the result is empty.
std::wstring BinFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

const std::wstring kPackageFile = BinFolder() + L"OpenGLWrel.bpl";

// wchar_t is a 16-bit UTF-16 unit on Windows, so the units are copied one for one without
// conversion.
String PackagePath() { return String(std::u16string(kPackageFile.begin(), kPackageFile.end())); }

// T may be a function or a data pointer. A name the module does not export gives null, which the
// caller has to check before using it.
template <class T> T ExportOf(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The counter of one of the package's own units, through the table debuggers read.
int UnitCounter(HMODULE package, const char* unit) {
    auto* table = ExportOf<const TDebuggerUnitTable*>(package, "DebuggerUnitTable");
    for (int i = 0; i < table->Count; ++i)
        if (std::string(table->Units[i].Name) == unit) return *table->Units[i].Counter;
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and 0 returned. 0 is also the counter of a finalized unit; only the recorded failure tells
    // the two apart.
    ADD_FAILURE() << "no unit " << unit;
    return 0;
}

struct PackageLoad : ::testing::Test {
    std::vector<std::string> registered;
    HMODULE package = nullptr;
    void SetUp() override {
        // Set before the load, so that a registration made during the load itself would be
        // recorded too.
        SetRegisterComponentsHook([this](const String& page, TClass const* classes, int count) {
            for (int i = 0; i < count; ++i) registered.push_back(page.ToUtf8() + "/" + classes[i]->Name);
        });
        package = LoadPackage(PackagePath());
    }
    void TearDown() override {
        // Null when the load failed or when the test has already unloaded the package itself; a
        // second unload must not happen.
        if (package) UnloadPackage(package);
        // The hook captures this fixture, so it must not outlive it.
        SetRegisterComponentsHook(nullptr);
    }
};

TEST_F(PackageLoad, ExportsExactlyThePackageNames) {
    // The whole list is compared, order included: an export added, dropped or renamed fails here.
    EXPECT_EQ(hooks::ExportedNames(package),
              (std::vector<std::string>{
                  "DebuggerUnitTable", "Finalize", "Initialize", "Openglwrel_Finalization", "Openglwrel_Initialization",
                  "Topenglwrelpanel_Finalization", "Topenglwrelpanel_Initialization", "Topenglwrelpanel_Register",
                  "TypeInfo_TAlign", "TypeInfo_TFont3DFormat", "TypeInfo_TGetStrProc", "TypeInfo_TNotifyEvent",
                  "TypeInfo_TOpenGLPrintScale", "TypeInfo_TOpenGLSwapBuffers", "TypeInfo_TPFDFlags",
                  "TypeInfo_TPFDPixelTypes"}));
}

TEST_F(PackageLoad, TypeInformationExportsNameTheirTypes) {
    struct Case {
        const char* type;
        TTypeKind kind;
    } cases[] = {
        {"TPFDPixelTypes", TTypeKind::Enumeration},
        {"TOpenGLSwapBuffers", TTypeKind::Enumeration},
        {"TOpenGLPrintScale", TTypeKind::Enumeration},
        {"TFont3DFormat", TTypeKind::Enumeration},
        {"TPFDFlags", TTypeKind::Enumeration},
        {"TNotifyEvent", TTypeKind::Method},
        {"TGetStrProc", TTypeKind::Method},
        {"TAlign", TTypeKind::Enumeration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The export is a variable that holds the pointer to the type information, hence the two
        // levels of indirection.
        auto* info = ExportOf<const TTypeInfo* const*>(package, ("TypeInfo_" + std::string(c.type)).c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ((*info)->Name, c.type);
        EXPECT_EQ((*info)->Kind, c.kind);
    }
}

TEST_F(PackageLoad, RequiresTheRunTimeLibraryThenTheVisualComponents) {
    std::vector<std::string> dlls = hooks::ImportedDlls(package);
    ASSERT_GE(dlls.size(), 2u);
    EXPECT_EQ(dlls[0], "rtl160.bpl");
    EXPECT_EQ(dlls[1], "vcl160.bpl");
    const TPackageInfo& info = GetPackageInfo(package);
    EXPECT_EQ(info.Description, String("OpenGLWrel"));
    EXPECT_TRUE(info.DesignTime && info.RunTime);
    EXPECT_EQ(info.Requires, (std::vector<std::string>{"rtl160", "vcl160"}));
    EXPECT_EQ(info.Units, (std::vector<std::string>{"Startup", "Openglwrel", "Topenglwrelpanel"}));
}

TEST_F(PackageLoad, AnApplicationLoadInitializesAndFindsTheClassWithoutRegistering) {
    // Initialization has taken the counters from 0 to -1; finalization brings them back to 0.
    EXPECT_EQ(UnitCounter(package, "Openglwrel"), -1);
    EXPECT_EQ(UnitCounter(package, "Topenglwrelpanel"), -1);
    TClass panel = GetClass("TOpenGLWrelPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->Create, nullptr);
    EXPECT_TRUE(registered.empty());

    // A reference of our own keeps the module mapped, so that its counters can be read once the
    // loader has finalized it.
    HMODULE kept = LoadLibraryW(kPackageFile.c_str());
    UnloadPackage(package);
    package = nullptr;
    // The counters live in the module's own memory, so they are readable here only because of the
    // extra reference.
    EXPECT_EQ(UnitCounter(kept, "Openglwrel"), 0);
    EXPECT_EQ(UnitCounter(kept, "Topenglwrelpanel"), 0);
    FreeLibrary(kept);
    // Our reference was the last one: a handle still found here would mean that the unload had
    // left one behind.
    EXPECT_EQ(GetModuleHandleW(kPackageFile.c_str()), nullptr);
    EXPECT_EQ(GetClass("TOpenGLWrelPanel"), nullptr);
}

TEST_F(PackageLoad, ADesignerLoadRegistersOneClassOnOnePage) {
    RegisterPackage(package);
    EXPECT_EQ(registered, (std::vector<std::string>{"OpenGL/TOpenGLWrelPanel"}));
}

TEST_F(PackageLoad, EachUnitEntryPointMovesOnlyItsOwnCounter) {
    // The cases run on one load and build on each other: an initialization takes its unit from -1
    // to -2, and the finalization after it returns the unit to -1 for the next case. Changing
    // their order changes the expected numbers.
    struct Case {
        const char* entry;
        int openglwrel, panel;
    } cases[] = {
        {"Openglwrel_Initialization", -2, -1},
        {"Openglwrel_Finalization", -1, -1},
        {"Topenglwrelpanel_Initialization", -1, -2},
        {"Topenglwrelpanel_Finalization", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ExportOf<void (*)()>(package, c.entry)();
        EXPECT_EQ(UnitCounter(package, "Openglwrel"), c.openglwrel);
        EXPECT_EQ(UnitCounter(package, "Topenglwrelpanel"), c.panel);
    }
}

// The fixed and the string parts of the version resource of the built file.
TEST(PackageFile, CarriesItsVersion) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(kPackageFile.c_str(), &ignored);
    ASSERT_NE(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(kPackageFile.c_str(), 0, size, data.data()));
    auto query = [&](const wchar_t* key) -> std::wstring {
        void* value = nullptr;
        UINT length = 0;
        // A missing or empty value comes back as text, so the comparison fails showing "(none)"
        // instead of reading a null pointer.
        if (!VerQueryValueW(data.data(), key, &value, &length) || length == 0) return L"(none)";
        return std::wstring(static_cast<const wchar_t*>(value));
    };
    EXPECT_EQ(query(L"\\StringFileInfo\\040904E4\\FileVersion"), L"1.4.0.100");
    EXPECT_EQ(query(L"\\StringFileInfo\\040904E4\\ProductVersion"), L"1.0.0.0");
    struct {
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // Four bytes are exactly one language and code page pair. It must match the key used above:
    // 040904E4 is language 0x0409 and code page 0x04E4, which is 1252.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation->language, 0x0409);
    EXPECT_EQ(translation->codePage, 1252);
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010004u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000064u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
}

} // namespace
