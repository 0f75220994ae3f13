#pragma once
// A growable list of flags that remembers what a saved list carries besides its entries: the
// length of its backing store (the capacity, which grows to 4 on the first append and doubles
// when full) and its change counter (one per append or assignment). A list read from a file
// keeps both, so writing it back gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace state {

class FlagList {
public:
    FlagList() = default;
    // A list as read from a file; `capacity` is raised to `flags.size()` if it is smaller.
    FlagList(std::vector<bool> flags, int32_t capacity, int32_t version);

    size_t size() const { return flags_.size(); }
    bool empty() const { return flags_.empty(); }
    bool operator[](size_t i) const { return flags_[i]; }
    bool at(size_t i) const { return flags_.at(i); }
    void set(size_t i, bool value);   // as an indexed assignment: counts as a change
    void add(bool value);

    int32_t capacity() const { return capacity_; }
    int32_t version() const { return version_; }
    const std::vector<bool>& flags() const { return flags_; }

    bool operator==(const FlagList&) const = default;

private:
    void bump();

    std::vector<bool> flags_;
    int32_t capacity_ = 0;
    int32_t version_ = 0;
};

// Backing-store length after appending n entries, one by one, to a new list.
int32_t grownCapacity(size_t n);

}  // namespace state
