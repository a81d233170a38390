/*
 * Describes the basic types as constant tables and converts between an enumeration's ordinals and
 * names. The helpers fill in the fields that matter to a kind and leave the rest at their
 * defaults. Both enumeration lookups index EnumNames relative to MinValue.
 */
#include "rtl/type_info.h"
#include "rtl/ustring.h"

int OrdTypeBytes(TOrdType t) {
    switch (t) {
    case TOrdType::SByte:
    case TOrdType::UByte: return 1;
    case TOrdType::SWord:
    case TOrdType::UWord: return 2;
    // SLong and ULong take 4 bytes; a new width needs a case of its own above.
    default: return 4;
    }
}

bool OrdTypeSigned(TOrdType t) { return t == TOrdType::SByte || t == TOrdType::SWord || t == TOrdType::SLong; }

const char* GetEnumName(const TTypeInfo* type, std::int64_t ordinal) {
    // The range test also guards the index below: for Boolean, 1 gives True while 2 or -1 gives
    // null.
    if (!type || type->Kind != TTypeKind::Enumeration || ordinal < type->MinValue || ordinal > type->MaxValue)
        return nullptr;
    return type->EnumNames[ordinal - type->MinValue];
}

std::int64_t GetEnumValue(const TTypeInfo* type, const char* name) {
    // -1 cannot clash with an ordinal of a type made by MakeEnumType, whose MinValue is 0.
    if (!type || type->Kind != TTypeKind::Enumeration) return -1;
    for (std::int64_t i = type->MinValue; i <= type->MaxValue; ++i)
        if (SameText(type->EnumNames[i - type->MinValue], name)) return i;
    return -1;
}

namespace {
constexpr TTypeInfo MakeOrd(TTypeKind kind, const char* name, TOrdType ord, std::int64_t lo, std::int64_t hi) {
    TTypeInfo t{kind, name};
    t.OrdType = ord;
    t.MinValue = lo;
    t.MaxValue = hi;
    return t;
}
constexpr TTypeInfo MakeFloat(const char* name, TFloatType f) {
    TTypeInfo t{TTypeKind::Float, name};
    t.FloatType = f;
    return t;
}
const char* const BooleanNames[] = {"False", "True"};
} // namespace

// These are constant-initialised, since the helpers are constexpr and their arguments constants,
// so static initialisers in other source files can use them in any order.
const TTypeInfo TypeInfo_Integer = MakeOrd(TTypeKind::Integer, "Integer", TOrdType::SLong, INT32_MIN, INT32_MAX);
const TTypeInfo TypeInfo_Cardinal = MakeOrd(TTypeKind::Integer, "Cardinal", TOrdType::ULong, 0, UINT32_MAX);
const TTypeInfo TypeInfo_Byte = MakeOrd(TTypeKind::Integer, "Byte", TOrdType::UByte, 0, 255);
const TTypeInfo TypeInfo_SmallInt = MakeOrd(TTypeKind::Integer, "SmallInt", TOrdType::SWord, INT16_MIN, INT16_MAX);
const TTypeInfo TypeInfo_Char8 = MakeOrd(TTypeKind::Char, "AnsiChar", TOrdType::UByte, 0, 255);
const TTypeInfo TypeInfo_Boolean = MakeEnumType("Boolean", BooleanNames, 2, TOrdType::UByte);
const TTypeInfo TypeInfo_Single = MakeFloat("Single", TFloatType::Single);
const TTypeInfo TypeInfo_Double = MakeFloat("Double", TFloatType::Double);
const TTypeInfo TypeInfo_String = TTypeInfo{TTypeKind::String, "UnicodeString"};
const TTypeInfo TypeInfo_TNotifyEvent = MakeMethodType("TNotifyEvent");
const TTypeInfo TypeInfo_TGetStrProc = MakeMethodType("TGetStrProc");
