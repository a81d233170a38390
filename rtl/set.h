// A set of up to 64 enumerators, held in the smallest whole number of bytes: element n is bit n.
#pragma once
#include <cstdint>
#include <type_traits>

namespace rtl_detail {
template <int Count> using SetStorage = std::conditional_t<
    (Count <= 8), std::uint8_t,
    std::conditional_t<(Count <= 16), std::uint16_t, std::conditional_t<(Count <= 32), std::uint32_t, std::uint64_t>>>;
}

// Count is the number of bits the set occupies (a multiple of 8 in practice), not of enumerators.
template <class E, int Count> class TSet {
public:
    using Storage = rtl_detail::SetStorage<Count>;
    static constexpr int Bytes = sizeof(Storage);

    constexpr TSet() = default;
    static constexpr TSet FromBits(std::uint64_t bits) {
        TSet s;
        s.FBits = static_cast<Storage>(bits);
        return s;
    }
    constexpr Storage Bits() const { return FBits; }

    constexpr bool Contains(E e) const { return (FBits >> static_cast<int>(e)) & 1u; }
    constexpr TSet& operator<<(E e) {
        FBits = static_cast<Storage>(FBits | (Storage(1) << static_cast<int>(e)));
        return *this;
    }
    constexpr TSet& operator>>(E e) {
        FBits = static_cast<Storage>(FBits & ~(Storage(1) << static_cast<int>(e)));
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr void Clear() { FBits = 0; }

    friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }
    friend constexpr bool operator!=(TSet a, TSet b) { return a.FBits != b.FBits; }

private:
    Storage FBits = 0;
};

template <class T> struct IsTSet : std::false_type {};
template <class E, int N> struct IsTSet<TSet<E, N>> : std::true_type {};
