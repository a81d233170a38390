// How a hooked call's arguments are kept: by value, except what would dangle once the call
// returns. A pointer to a constant structure keeps a copy of the structure (null stays nullopt), a
// constant string keeps its text ("#n" for an integer resource id).
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

namespace hooks {

template <class T> struct Recorded {
    using Type = T;
    static Type Keep(T value) { return value; }
};

template <class T>
requires(std::is_class_v<T>&& std::is_trivially_copyable_v<T>) struct Recorded<const T*> {
    using Type = std::optional<T>;
    static Type Keep(const T* value) { return value ? Type(*value) : std::nullopt; }
};

template <> struct Recorded<const char*> {
    using Type = std::string;
    static Type Keep(const char* value) {
        if (IS_INTRESOURCE(value)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(value));
        return value;
    }
};

template <> struct Recorded<const wchar_t*> {
    using Type = std::wstring;
    static Type Keep(const wchar_t* value) {
        if (IS_INTRESOURCE(value)) return L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(value));
        return value;
    }
};

template <class... Args> using RecordedCall = std::tuple<typename Recorded<Args>::Type...>;

// The text of one kept argument in a call log entry.
template <class T> std::string ArgText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return '"' + value + '"';
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        std::string text;
        for (wchar_t c : value) text += c < 0x80 ? static_cast<char>(c) : '?';
        return "L\"" + text + '"';
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        if (!value) return "nullptr";
        char text[2 + 2 * sizeof(void*) + 1];
        std::snprintf(text, sizeof text, "0x%llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value)));
        return text;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (requires { value.has_value(); }) {
        return value ? "&{...}" : "nullptr";
    } else {
        return "{...}";
    }
}

template <class Tuple> std::string ArgsText(const Tuple& args) {
    std::string text;
    std::apply([&](const auto&... arg) { ((text += (text.empty() ? "" : ", ") + ArgText(arg)), ...); }, args);
    return text;
}

} // namespace hooks
