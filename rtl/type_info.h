// Run-time type information: what streaming and the designer know about a published property's type.
#pragma once
#include <cstddef>
#include <cstdint>

struct TClassInfo;

enum class TTypeKind : std::uint8_t { Integer, Char, Enumeration, Set, Float, String, Class, Method };
enum class TOrdType : std::uint8_t { SByte, UByte, SWord, UWord, SLong, ULong };
enum class TFloatType : std::uint8_t { Single, Double };

// Names for some values of an integer type (a colour's clRed), as the form text writes them.
struct TIntegerNames {
    // The value's name, or null when it has none.
    const char* (*Name)(std::int64_t value);
    // The value of a name (compared without case); false when it names none.
    bool (*Value)(const char* name, std::int64_t& value);
};

struct TTypeInfo {
    TTypeKind Kind;
    const char* Name;
    // Integer, Char, Enumeration: the width and signedness of the stored value and its range.
    TOrdType OrdType = TOrdType::SLong;
    std::int64_t MinValue = 0;
    std::int64_t MaxValue = 0;
    // Enumeration: the names by ordinal (MaxValue + 1 of them, MinValue is 0).
    const char* const* EnumNames = nullptr;
    // Set: the element type (an enumeration) and the size of the set in bytes.
    const TTypeInfo* ElementType = nullptr;
    int SetSize = 0;
    // Float.
    TFloatType FloatType = TFloatType::Double;
    // Class: the class of the object the property refers to.
    const TClassInfo* ClassType = nullptr;
    // Integer: its named values, read by name or number and written by name; null for none.
    const TIntegerNames* Names = nullptr;
};

int OrdTypeBytes(TOrdType t);
bool OrdTypeSigned(TOrdType t);
// The enumerator's name, or null when the ordinal is outside the enumeration.
const char* GetEnumName(const TTypeInfo* type, std::int64_t ordinal);
// The ordinal of a name (compared without case), or -1.
std::int64_t GetEnumValue(const TTypeInfo* type, const char* name);

// Type information of the framework's own types.
extern const TTypeInfo TypeInfo_Integer;  // 32-bit signed
extern const TTypeInfo TypeInfo_Cardinal; // 32-bit unsigned
extern const TTypeInfo TypeInfo_Byte;     // 8-bit unsigned integer
extern const TTypeInfo TypeInfo_SmallInt; // 16-bit signed
extern const TTypeInfo TypeInfo_Char8;    // 8-bit unsigned character
extern const TTypeInfo TypeInfo_Boolean;  // enumeration False, True
extern const TTypeInfo TypeInfo_Single;
extern const TTypeInfo TypeInfo_Double;
extern const TTypeInfo TypeInfo_String;
extern const TTypeInfo TypeInfo_TNotifyEvent; // method (Sender)
extern const TTypeInfo TypeInfo_TGetStrProc;  // method (const S)

constexpr TTypeInfo MakeEnumType(const char* name, const char* const* names, int count,
                                 TOrdType storage = TOrdType::SLong) {
    TTypeInfo t{TTypeKind::Enumeration, name};
    t.OrdType = storage;
    t.MinValue = 0;
    t.MaxValue = count - 1;
    t.EnumNames = names;
    return t;
}

constexpr TTypeInfo MakeSetType(const char* name, const TTypeInfo* element, int bytes) {
    TTypeInfo t{TTypeKind::Set, name};
    t.ElementType = element;
    t.SetSize = bytes;
    return t;
}

constexpr TTypeInfo MakeClassType(const char* name, const TClassInfo* cls) {
    TTypeInfo t{TTypeKind::Class, name};
    t.ClassType = cls;
    return t;
}

constexpr TTypeInfo MakeMethodType(const char* name) { return TTypeInfo{TTypeKind::Method, name}; }
