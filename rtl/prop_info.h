// Published property information: name, type, read and write access, declared default, stored rule.
// A class lists its published properties once, in a table of TPropInfo built with the helpers below;
// streaming and the designer work from that table alone.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include "rtl/closure.h"
#include "rtl/set.h"
#include "rtl/type_info.h"
#include "rtl/ustring.h"

class TObject;

enum class TAccessKind : std::uint8_t { None, Field, Method };

// Type-erased accessors; only those of the property's kind are set.
struct TPropAccessors {
    std::int64_t (*GetOrd)(const TObject*) = nullptr;
    void (*SetOrd)(TObject*, std::int64_t) = nullptr;
    double (*GetFloat)(const TObject*) = nullptr;
    void (*SetFloat)(TObject*, double) = nullptr;
    String (*GetStr)(const TObject*) = nullptr;
    void (*SetStr)(TObject*, const String&) = nullptr;
    TObject* (*GetObj)(const TObject*) = nullptr;
    void (*SetObj)(TObject*, TObject*) = nullptr;
    TMethod (*GetMethod)(const TObject*) = nullptr;
    void (*SetMethod)(TObject*, const TMethod&) = nullptr;
};

enum class TStoredKind : std::uint8_t { Always, Never, Function };

struct TPropInfo {
    const char* Name;
    const TTypeInfo* Type;
    TAccessKind Read;
    TAccessKind Write;
    TPropAccessors Access;
    bool HasDefault = false; // ordinal kinds only: the declared default
    std::int64_t Default = 0;
    TStoredKind Stored = TStoredKind::Always;
    bool (*IsStored)(const TObject*) = nullptr;

    // Fluent modifiers for table entries.
    constexpr TPropInfo WithDefault(std::int64_t value) const {
        TPropInfo p = *this;
        p.HasDefault = true;
        p.Default = value;
        return p;
    }
    constexpr TPropInfo NeverStored() const {
        TPropInfo p = *this;
        p.Stored = TStoredKind::Never;
        return p;
    }
    constexpr TPropInfo StoredWhen(bool (*fn)(const TObject*)) const {
        TPropInfo p = *this;
        p.Stored = TStoredKind::Function;
        p.IsStored = fn;
        return p;
    }
};

// Whether the property is stored at all (its stored rule), before the default test.
bool IsStoredProp(const TObject* instance, const TPropInfo& prop);

namespace rtl_detail {

template <class T> std::int64_t ToOrd(const T& v) {
    if constexpr (IsTSet<T>::value) return static_cast<std::int64_t>(v.Bits());
    else return static_cast<std::int64_t>(v);
}
template <class T> T FromOrd(std::int64_t v) {
    if constexpr (IsTSet<T>::value) return T::FromBits(static_cast<std::uint64_t>(v));
    else if constexpr (std::is_same_v<T, bool>) return v != 0;
    else return static_cast<T>(v);
}

template <class T> struct Member;
template <class C, class T> struct Member<T C::*> {
    using Class = C;
    using Type = T;
};
template <class C, class R> struct Member<R (C::*)() const> {
    using Class = C;
    using Type = std::decay_t<R>;
};
template <class C, class A> struct Member<void (C::*)(A)> {
    using Class = C;
    using Type = std::decay_t<A>;
};

template <auto M> constexpr bool IsField = std::is_member_object_pointer_v<decltype(M)>;

template <auto M, class O> decltype(auto) Read(const O* o) {
    using C = typename Member<decltype(M)>::Class;
    if constexpr (IsField<M>) return static_cast<const C*>(o)->*M;
    else return (static_cast<const C*>(o)->*M)();
}
template <auto M, class O, class V> void Write(O* o, V&& v) {
    using C = typename Member<decltype(M)>::Class;
    if constexpr (IsField<M>) static_cast<C*>(o)->*M = std::forward<V>(v);
    else (static_cast<C*>(o)->*M)(std::forward<V>(v));
}

template <auto M> constexpr TAccessKind KindOf() { return IsField<M> ? TAccessKind::Field : TAccessKind::Method; }

} // namespace rtl_detail

// Ordinal property (integer, character, enumeration, bool, set). R reads (a field or a const getter),
// W writes (a field or a setter); pass nullptr for W on a read-only property.
template <auto R, auto W = nullptr> constexpr TPropInfo OrdProp(const char* name, const TTypeInfo* type) {
    using namespace rtl_detail;
    using T = typename Member<decltype(R)>::Type;
    TPropInfo p{name, type, KindOf<R>(), TAccessKind::None, {}};
    p.Access.GetOrd = [](const TObject* o) -> std::int64_t { return ToOrd<T>(Read<R>(o)); };
    if constexpr (!std::is_null_pointer_v<decltype(W)>) {
        p.Write = KindOf<W>();
        p.Access.SetOrd = [](TObject* o, std::int64_t v) { Write<W>(o, FromOrd<T>(v)); };
    }
    return p;
}

template <auto R, auto W = nullptr> constexpr TPropInfo FloatProp(const char* name, const TTypeInfo* type) {
    using namespace rtl_detail;
    using T = typename Member<decltype(R)>::Type;
    TPropInfo p{name, type, KindOf<R>(), TAccessKind::None, {}};
    p.Access.GetFloat = [](const TObject* o) -> double { return static_cast<double>(Read<R>(o)); };
    if constexpr (!std::is_null_pointer_v<decltype(W)>) {
        p.Write = KindOf<W>();
        p.Access.SetFloat = [](TObject* o, double v) { Write<W>(o, static_cast<T>(v)); };
    }
    return p;
}

template <auto R, auto W = nullptr> constexpr TPropInfo StrProp(const char* name) {
    using namespace rtl_detail;
    TPropInfo p{name, &TypeInfo_String, KindOf<R>(), TAccessKind::None, {}};
    p.Access.GetStr = [](const TObject* o) -> String { return Read<R>(o); };
    if constexpr (!std::is_null_pointer_v<decltype(W)>) {
        p.Write = KindOf<W>();
        p.Access.SetStr = [](TObject* o, const String& v) { Write<W>(o, v); };
    }
    return p;
}

// Class property: R yields the object (a pointer), W takes one (a setter that copies, or a field).
template <auto R, auto W = nullptr> constexpr TPropInfo ClassProp(const char* name, const TTypeInfo* type) {
    using namespace rtl_detail;
    using T = typename Member<decltype(R)>::Type;
    TPropInfo p{name, type, KindOf<R>(), TAccessKind::None, {}};
    p.Access.GetObj = [](const TObject* o) -> TObject* {
        return const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(Read<R>(o));
    };
    if constexpr (!std::is_null_pointer_v<decltype(W)>) {
        p.Write = KindOf<W>();
        p.Access.SetObj = [](TObject* o, TObject* v) { Write<W>(o, static_cast<T>(v)); };
    }
    return p;
}

// Event property: R and W are the closure field, or a getter and a setter of the closure type.
template <auto R, auto W = R> constexpr TPropInfo EventProp(const char* name, const TTypeInfo* type) {
    using namespace rtl_detail;
    using T = typename Member<decltype(R)>::Type;
    TPropInfo p{name, type, KindOf<R>(), KindOf<W>(), {}};
    p.Access.GetMethod = [](const TObject* o) -> TMethod { return Read<R>(o).ToMethod(); };
    p.Access.SetMethod = [](TObject* o, const TMethod& m) { Write<W>(o, T::FromMethod(m)); };
    return p;
}

// One table from several lists, in order: a class joins what it publishes again of its bases with
// its own entries.
template <std::size_t... N>
constexpr std::array<TPropInfo, (N + ...)> JoinProps(const std::array<TPropInfo, N>&... lists) {
    std::array<TPropInfo, (N + ...)> table{};
    auto next = table.begin();
    ((next = std::copy(lists.begin(), lists.end(), next)), ...);
    return table;
}
