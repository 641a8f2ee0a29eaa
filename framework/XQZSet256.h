#pragma once
// A set over the ordinals 0 … 255 of a one-byte type, the counterpart of a
// Pascal "set of AnsiChar". TXQZSet holds only 64 members, too few for sets of
// characters such as word delimiters.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename TItem>
class TXQZSet256
{
    static_assert(std::is_integral_v<TItem> || std::is_enum_v<TItem>,
                  "TXQZSet256 is a set of integral or enumeration values");

public:
    constexpr TXQZSet256() = default;
    constexpr TXQZSet256(std::initializer_list<TItem> AValues)
    {
        for (TItem v : AValues)
            Include(v);
    }

    // False for every ordinal outside 0 … 255 (such values are never members).
    template <typename TAny>
    constexpr bool Contains(TAny AValue) const
    {
        const auto ord = static_cast<std::int64_t>(AValue);
        if (ord < 0 || ord > 255)
            return false;
        return (FWords[std::size_t(ord) >> 6] & Bit(ord)) != 0;
    }
    constexpr bool IsEmpty() const
    {
        return (FWords[0] | FWords[1] | FWords[2] | FWords[3]) == 0;
    }

    constexpr TXQZSet256 &Include(TItem AValue)
    {
        const auto ord = Ordinal(AValue);
        FWords[ord >> 6] |= Bit(ord);
        return *this;
    }
    constexpr TXQZSet256 &Exclude(TItem AValue)
    {
        const auto ord = Ordinal(AValue);
        FWords[ord >> 6] &= ~Bit(ord);
        return *this;
    }

    constexpr TXQZSet256 operator+(const TXQZSet256 &AOther) const { return Combine(AOther, 0); }
    constexpr TXQZSet256 operator-(const TXQZSet256 &AOther) const { return Combine(AOther, 1); }
    constexpr TXQZSet256 operator*(const TXQZSet256 &AOther) const { return Combine(AOther, 2); }
    constexpr bool operator==(const TXQZSet256 &AOther) const
    {
        return FWords[0] == AOther.FWords[0] && FWords[1] == AOther.FWords[1]
            && FWords[2] == AOther.FWords[2] && FWords[3] == AOther.FWords[3];
    }
    constexpr bool operator!=(const TXQZSet256 &AOther) const { return !(*this == AOther); }

private:
    static constexpr std::size_t Ordinal(TItem AValue)
    {
        // An unsigned view, so that a signed char 0x80 … 0xFF is member 128 … 255.
        return std::size_t(static_cast<std::uint8_t>(AValue));
    }
    static constexpr std::uint64_t Bit(std::int64_t AOrdinal)
    {
        return std::uint64_t(1) << (AOrdinal & 63);
    }
    constexpr TXQZSet256 Combine(const TXQZSet256 &AOther, int AOp) const
    {
        TXQZSet256 r;
        for (std::size_t i = 0; i < 4; ++i)
            r.FWords[i] = AOp == 0 ? (FWords[i] | AOther.FWords[i])
                        : AOp == 1 ? (FWords[i] & ~AOther.FWords[i])
                                   : (FWords[i] & AOther.FWords[i]);
        return r;
    }

    std::array<std::uint64_t, 4> FWords{};
};
