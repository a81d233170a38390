#include "vcl/package_info.h"
#include <sstream>

namespace {

// The bytes of an RCDATA resource of the module, or false when it has none.
bool ResourceText(HMODULE module, const wchar_t* name, std::string& text) {
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    text.assign(static_cast<const char*>(data), SizeofResource(module, found));
    // windres pads a resource to a multiple of four bytes with zeros.
    text.erase(text.find_last_not_of('\0') + 1);
    return true;
}

// A required package is found beside the requiring one: its name names no other folder.
bool IsModuleName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

} // namespace

bool ReadPackageInfo(HMODULE module, TPackageInfo& info, String& fault) {
    std::string text;
    if (!ResourceText(module, L"PACKAGEINFO", text)) {
        fault = "not a package (it has no package information)";
        return false;
    }
    info = TPackageInfo{};
    bool hasKind = false;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string key, word;
        if (!(words >> key)) continue;
        auto malformed = [&](const std::string& what) {
            fault = String("its package information is malformed at line ") + String(std::to_string(number)) +
                    String(": ") + String(what);
            return false;
        };
        if (key == "kind") {
            hasKind = true;
            while (words >> word) {
                if (word == "designtime") info.DesignTime = true;
                else if (word == "runtime") info.RunTime = true;
                else return malformed("unknown kind \"" + word + "\"");
            }
        } else if (key == "requires") {
            while (words >> word) {
                if (!IsModuleName(word)) return malformed("required package \"" + word + "\" names a folder");
                info.Requires.push_back(word);
            }
        } else if (key == "contains") {
            while (words >> word) info.Units.push_back(word);
        } else {
            return malformed("unknown entry \"" + key + "\"");
        }
    }
    if (!hasKind || (!info.DesignTime && !info.RunTime)) {
        fault = "its package information gives no kind";
        return false;
    }
    if (ResourceText(module, L"DESCRIPTION", text)) info.Description = String(text);
    return true;
}
