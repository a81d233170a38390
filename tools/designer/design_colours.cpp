/*
 * Tries the framework's colour names before plain numbers, both when writing and when reading.
 */
#include "design_colours.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include "vcl/value_names.h"

std::string ColourText(int colour) {
    if (const char* name = ColorToIdent(colour)) return name;
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(colour));
    return text;
}

std::optional<int> ColourValue(const std::string& text) {
    if (int named = 0; IdentToColor(text.c_str(), named)) return named;
    const bool hex = !text.empty() && text[0] == '$';
    const char* digits = text.c_str() + (hex ? 1 : 0);
    if (!*digits) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value =
        hex ? static_cast<long long>(std::strtoull(digits, &end, 16)) : std::strtoll(digits, &end, 10);
    // Accepts signed and unsigned 32-bit spellings, but nothing left over after the digits.
    if (*end || errno == ERANGE || value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
    // Keeps the 32 bits whichever way they were spelt: $FF000005 becomes -16777211, and 4294967295
    // and -1 both become -1.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}
