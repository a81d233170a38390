#include "vcl/package_info.h"
#include <algorithm>
#include <cstdio>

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

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameByte(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.'; }

// The word as a message shows it: a byte outside printable ASCII as \xHH.
std::string Shown(const std::string& word) {
    std::string shown;
    for (char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            shown += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return "\"" + shown + "\"";
}

// One word of a line and the column (from 1) of its first byte.
struct Word {
    std::string Text;
    std::size_t Column;
};

// The line's words, split at spaces and tabs; a line may end in a carriage return.
std::vector<Word> WordsOf(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<Word> words;
    for (std::size_t at = 0;;) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) return words;
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(Word{line.substr(at, end - at), at + 1});
        at = end;
    }
}

// Parses the PACKAGEINFO text; false with the fault in words. Every word is a name: parts of
// letters, digits and '_' (not starting with a digit) joined by '.'. Anything else, a NUL among
// it, is refused rather than cut, so that no name stands for another.
bool ParseInfo(const std::string& text, TPackageInfo& info, String& fault) {
    bool hasKind = false;
    std::size_t number = 0;
    for (std::size_t start = 0; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<Word> words = WordsOf(text.substr(start, end - start));
        start = end + 1;
        auto malformed = [&](std::size_t column, const std::string& what) {
            fault = String("its package information is malformed at line ") + String(std::to_string(number + 1)) +
                    String(", column ") + String(std::to_string(column)) + String(" of resource PACKAGEINFO: ") +
                    String(what);
            return false;
        };
        if (words.empty()) continue;
        const std::string& key = words[0].Text;
        const char* entry = key == "kind"       ? "kind"
                            : key == "requires" ? "required package name"
                            : key == "contains" ? "unit name"
                                                : "entry";
        for (std::size_t i = 0; i < words.size(); ++i) {
            const Word& word = words[i];
            const char* what = i == 0 ? "entry" : entry;
            for (std::size_t k = 0; k < word.Text.size(); ++k) {
                if (IsNameByte(word.Text[k])) continue;
                char byte[8];
                std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(word.Text[k]));
                return malformed(word.Column + k, std::string("the ") + what + " " + Shown(word.Text) +
                                                      " holds the byte " + byte + ", which no name holds");
            }
            // Each part, between dots, starts with a letter or '_'.
            for (std::size_t k = 0;;) {
                if (k == word.Text.size() || !IsNameStart(word.Text[k]))
                    return malformed(word.Column + k, std::string("the ") + what + " " + Shown(word.Text) +
                                                          " is no name (a part starts with a letter or '_')");
                const std::size_t dot = word.Text.find('.', k);
                if (dot == std::string::npos) break;
                k = dot + 1;
            }
        }
        if (key == "kind") {
            hasKind = true;
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (words[i].Text == "designtime") info.DesignTime = true;
                else if (words[i].Text == "runtime") info.RunTime = true;
                else return malformed(words[i].Column, "unknown kind " + Shown(words[i].Text));
            }
        } else if (key == "requires" || key == "contains") {
            auto& names = key == "requires" ? info.Requires : info.Units;
            for (std::size_t i = 1; i < words.size(); ++i) names.push_back(words[i].Text);
        } else {
            return malformed(words[0].Column, "unknown entry " + Shown(key));
        }
    }
    if (!hasKind || (!info.DesignTime && !info.RunTime)) {
        fault = "its package information gives no kind (resource PACKAGEINFO)";
        return false;
    }
    return true;
}

} // namespace

bool ReadPackageInfo(HMODULE module, TPackageInfo& info, String& fault) {
    std::string text;
    if (!ResourceText(module, L"PACKAGEINFO", text)) {
        fault = "not a package (it has no package information)";
        return false;
    }
    info = TPackageInfo{};
    if (!ParseInfo(text, info, fault)) return false;
    // A package may go without a description.
    if (ResourceText(module, L"DESCRIPTION", text)) {
        const std::size_t nul = text.find('\0');
        if (nul != std::string::npos) {
            fault = String("its description is malformed at byte ") + String(std::to_string(nul + 1)) +
                    String(" of resource DESCRIPTION: the byte 0x00, which no text holds");
            return false;
        }
        info.Description = String(text);
    }
    return true;
}
