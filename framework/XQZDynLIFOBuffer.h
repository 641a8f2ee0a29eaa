#pragma once
// A last-in-first-out stack of owned entries, unlimited by default. With a
// capacity set, a full stack in circle mode drops its oldest entry to make
// room; without circle mode it refuses the new one. Entries the stack
// discards (dropped, cleared, or left at destruction) are freed with it.

#include <deque>
#include <memory>

template <typename TEntry>
class TXQZDynLIFOBuffer
{
public:
    TXQZDynLIFOBuffer() = default;
    TXQZDynLIFOBuffer(const TXQZDynLIFOBuffer &) = delete;
    TXQZDynLIFOBuffer &operator=(const TXQZDynLIFOBuffer &) = delete;

    // -1: unlimited.
    int MaxEntries() const { return FMaxEntries; }
    void SetMaxEntries(int AValue)
    {
        FMaxEntries = AValue;
        while (FMaxEntries >= 0 && Count() > FMaxEntries)
            FEntries.pop_front();
    }
    bool CircleMode() const { return FCircleMode; }
    void SetCircleMode(bool AValue) { FCircleMode = AValue; }

    // Pushes AEntry; false (and AEntry is freed) when a full stack refuses it.
    bool Put(std::unique_ptr<TEntry> AEntry)
    {
        if (FMaxEntries >= 0 && Count() >= FMaxEntries) {
            if (!FCircleMode || FMaxEntries == 0)
                return false;
            FEntries.pop_front();
        }
        FEntries.push_back(std::move(AEntry));
        return true;
    }
    // Pops the newest entry; nullptr when empty.
    std::unique_ptr<TEntry> Get()
    {
        if (FEntries.empty())
            return nullptr;
        std::unique_ptr<TEntry> entry = std::move(FEntries.back());
        FEntries.pop_back();
        return entry;
    }
    // The newest entry without popping it; nullptr when empty.
    const TEntry *Peek() const { return FEntries.empty() ? nullptr : FEntries.back().get(); }
    void Clear() { FEntries.clear(); }
    bool IsEmpty() const { return FEntries.empty(); }
    int Count() const { return int(FEntries.size()); }

private:
    std::deque<std::unique_ptr<TEntry>> FEntries;
    int FMaxEntries = -1;
    bool FCircleMode = true;
};
