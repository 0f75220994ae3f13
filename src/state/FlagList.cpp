/*
 * Keeps a flag list's capacity and change counter in step with its entries, and works out the
 * capacity a list grown by appending would have.
 */
#include "state/FlagList.h"

#include <limits>

namespace state {

// The capacity check reads flags_ after the move, which works because flags_ is declared, and so
// initialised, first.
FlagList::FlagList(std::vector<bool> flags, int32_t capacity, int32_t version)
    : flags_(std::move(flags)),
      capacity_(capacity < static_cast<int32_t>(flags_.size()) ? static_cast<int32_t>(flags_.size())
                                                               : capacity),
      version_(version) {}

void FlagList::set(size_t i, bool value) {
    // at() throws on a bad index before the counter moves.
    flags_.at(i) = value;
    bump();
}

void FlagList::add(bool value) {
    if (static_cast<int32_t>(flags_.size()) == capacity_)
        capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
    flags_.push_back(value);
    bump();
}

// The counter wraps like the 32-bit counter it mirrors.
void FlagList::bump() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u); }

int32_t grownCapacity(size_t n) {
    if (n == 0) return 0;
    // For n = 9 this goes 4, 8, 16. Counting in 64 bits lets the doubling pass the 32-bit limit
    // before it is capped.
    int64_t c = 4;
    while (c < static_cast<int64_t>(n)) c *= 2;
    return c > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : static_cast<int32_t>(c);
}

}  // namespace state
