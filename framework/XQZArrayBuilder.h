#pragma once
// A record that collects values into a growing array.

#include <QList>

#include <algorithm>
#include <vector>

// Collects values into a growing array: the storage starts at 8 slots and
// doubles when full; ToArray trims it to the count. Collecting without
// duplicates means Contains before Add.
template <typename T>
struct TXQZArrayBuilder
{
    void Add(const T &AValue)
    {
        if (FCount == int(FItems.size()))
            FItems.resize(FItems.empty() ? 8 : FItems.size() * 2);
        FItems[std::size_t(FCount)] = AValue;
        ++FCount;
    }

    // Linear search with T's equality (for strings: exact, case-sensitive).
    bool Contains(const T &AValue) const
    {
        return std::find(FItems.begin(), FItems.begin() + FCount, AValue) != FItems.begin() + FCount;
    }

    int Count() const { return FCount; }
    int Capacity() const { return int(FItems.size()); }
    const T &operator[](int AIndex) const { return FItems[std::size_t(AIndex)]; }

    // The collected values, in the order they were added; the storage is
    // trimmed to the count.
    QList<T> ToArray()
    {
        FItems.resize(std::size_t(FCount));
        FItems.shrink_to_fit();
        return QList<T>(FItems.begin(), FItems.end());
    }

private:
    std::vector<T> FItems;
    int FCount = 0;
};
