/*
 * Stores membership as one 64-bit mask, bit n for ordinal n, so union, difference, intersection
 * and comparisons each take a single bitwise operation. Values are plain bit patterns, so sets
 * pass by value and can be built at compile time.
 */
#pragma once
// A small set over the ordinals of an enumeration (at most 64 members), the
// counterpart of a Pascal "set of": cheap to copy, compare and combine.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename TEnum>
class TXQZSet
{
    static_assert(std::is_enum_v<TEnum>, "TXQZSet is a set of enumeration values");

public:
    constexpr TXQZSet() = default;
    constexpr TXQZSet(std::initializer_list<TEnum> AValues)
    {
        for (TEnum v : AValues)
            FBits |= Bit(v);
    }

    // Takes the mask as given, so any of the 64 bits may be set whether or not an enumerator has
    // that ordinal.
    static constexpr TXQZSet FromBits(std::uint64_t ABits) { TXQZSet s; s.FBits = ABits; return s; }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr bool Contains(TEnum AValue) const { return (FBits & Bit(AValue)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }

    constexpr TXQZSet &Include(TEnum AValue) { FBits |= Bit(AValue); return *this; }
    constexpr TXQZSet &Exclude(TEnum AValue) { FBits &= ~Bit(AValue); return *this; }

    constexpr TXQZSet operator+(TXQZSet AOther) const { return FromBits(FBits | AOther.FBits); }
    // Difference keeps the bits of this set that are not in the other: {0,1,2} minus {1} leaves
    // {0,2}.
    constexpr TXQZSet operator-(TXQZSet AOther) const { return FromBits(FBits & ~AOther.FBits); }
    constexpr TXQZSet operator*(TXQZSet AOther) const { return FromBits(FBits & AOther.FBits); }
    constexpr TXQZSet &operator+=(TXQZSet AOther) { FBits |= AOther.FBits; return *this; }
    constexpr TXQZSet &operator-=(TXQZSet AOther) { FBits &= ~AOther.FBits; return *this; }
    constexpr TXQZSet &operator*=(TXQZSet AOther) { FBits &= AOther.FBits; return *this; }
    constexpr bool operator==(TXQZSet AOther) const { return FBits == AOther.FBits; }
    constexpr bool operator!=(TXQZSet AOther) const { return FBits != AOther.FBits; }
    // Subset test, as "A <= B" in Pascal.
    constexpr bool operator<=(TXQZSet AOther) const { return (FBits & ~AOther.FBits) == 0; }

private:
    static constexpr std::uint64_t Bit(TEnum AValue)
    {
        // The ordinal must lie in 0 … 63; shifting by 64 or more is undefined.
        return std::uint64_t(1) << static_cast<unsigned>(AValue);
    }
    std::uint64_t FBits = 0;
};
