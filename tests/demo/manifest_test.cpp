// demo.exe carries the per-monitor DPI manifest, so the system neither scales its pixels nor
// lies about its sizes.
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

// Finds demo.exe in the folder of the running test program, maps it as data and searches its
// embedded manifest text for the two DPI settings.
TEST(DemoManifest, DeclaresPerMonitorDpiAwareness) {
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    std::string demo = self;
    // The + 1 keeps the separator, so C:\bin\tests.exe gives C:\bin\demo.exe.
    demo = demo.substr(0, demo.find_last_of("\\/") + 1) + "demo.exe";
    const HMODULE module = LoadLibraryExA(demo.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << demo;
    const HRSRC found = FindResourceA(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    ASSERT_NE(found, nullptr);
    const HGLOBAL loaded = LoadResource(module, found);
    ASSERT_NE(loaded, nullptr);
    // A resource has no guaranteed terminating null, so the length comes from SizeofResource.
    const std::string manifest(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
    FreeLibrary(module);
}
