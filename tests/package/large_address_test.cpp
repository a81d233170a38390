// Every program the project builds is linked large-address-aware: a 32-bit one then has 4 GiB of
// address space on a 64-bit system, which is what bounds how many OpenGL contexts it can hold.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

// The COFF header's characteristics of the image file, or 0 when it is no PE image.
WORD Characteristics(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    if (!in.read(reinterpret_cast<char*>(&dos), sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return 0;
    DWORD signature = 0;
    IMAGE_FILE_HEADER file{};
    in.seekg(dos.e_lfanew);
    if (!in.read(reinterpret_cast<char*>(&signature), sizeof signature) || signature != IMAGE_NT_SIGNATURE) return 0;
    if (!in.read(reinterpret_cast<char*>(&file), sizeof file)) return 0;
    return file.Characteristics;
}

TEST(LargeAddressAware, EveryProgramOfTheBuildIsLinkedSo) {
    const std::wstring folder = ProgramFolder();
    std::vector<std::wstring> programs;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*.exe").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do programs.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    for (const wchar_t* expected : {L"demo.exe", L"designer.exe", L"core_profile.exe", L"package_tests.exe"})
        EXPECT_NE(std::find(programs.begin(), programs.end(), expected), programs.end()) << "no " << expected;
    for (const std::wstring& program : programs) {
        const WORD characteristics = Characteristics(folder + program);
        EXPECT_NE(characteristics, 0) << std::string(program.begin(), program.end()) << " is no PE image";
        EXPECT_TRUE(characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE)
            << std::string(program.begin(), program.end()) << " is not large-address-aware";
    }
}

} // namespace
