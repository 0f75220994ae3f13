#pragma once
// The records of one save file as their bytes lay in memory when they were last found to be the
// saved ones. The save on every frame asks first whether every one of those bytes is still as
// it was, one comparison of a block of memory, and compares the records member by member
// (sameSaved) only when some byte differs.
//
// Why the same bytes at the same place mean the same records: a record's fixed-size members are
// among its bytes, and so is all of each string object: its length, whether it is null, and
// where its text is. Where that text lies among the compared bytes too (a short string keeps it
// inside the string object), it was compared with them. A text that lies elsewhere (a long
// string's) and a flags list's entries (always elsewhere) are compared with the copy of the
// records that the snapshot was taken beside, which was then the same as the records member by
// member. The records must lie where they lay: the bytes of a string moved elsewhere would
// describe its text at the old place.
//
// Bytes can differ while every member is the same (the padding between members, whose values
// nothing sets; the records moved to another place); the caller then compares member by member
// and, finding them the same, takes the snapshot again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/SaveRecords.h"

namespace state {
namespace detail {

// The records of one file: one root record, or a list of them.
template <class T>
struct SavedRecords {
    using Each = T;
    static std::span<const T> of(const T& record) { return {&record, 1}; }
};
template <class T>
struct SavedRecords<std::vector<T>> {
    using Each = T;
    static std::span<const T> of(const std::vector<T>& list) { return {list.data(), list.size()}; }
};

}  // namespace detail

template <class T>
class ByteSnapshot {
    using Each = typename detail::SavedRecords<T>::Each;

public:
    // Takes the bytes of `live`, which must be the same, member by member, as the records that
    // unchanged() is given as `copy` until the next take().
    void take(const T& live) {
        const std::span<const Each> records = detail::SavedRecords<T>::of(live);
        const auto* begin = reinterpret_cast<const unsigned char*>(records.data());
        address_ = reinterpret_cast<uintptr_t>(begin);
        bytes_.assign(begin, begin + records.size_bytes());
        outside_.clear();
        for (size_t i = 0; i < records.size(); ++i) {
            forEachMember<Each>([&](auto k) {
                constexpr Member<Each> m = Record<Each>::kMembers[k];
                if constexpr (m.field == Field::String) {
                    const std::optional<std::string>& s = records[i].*m.string;
                    if (s && !holds(s->data(), s->size())) outside_.push_back({i, k});
                }
            });
        }
        taken_ = true;
    }

    // True when `live` lies where it lay at take(), every byte of it is as it was then, and every
    // text and flags entry that lies outside those bytes is as in `copy`: then `live` is the
    // same as `copy` member by member. False says nothing about the members.
    bool unchanged(const T& live, const T& copy) const {
        const std::span<const Each> records = detail::SavedRecords<T>::of(live);
        const std::span<const Each> copied = detail::SavedRecords<T>::of(copy);
        if (!taken_ || reinterpret_cast<uintptr_t>(records.data()) != address_ ||
            records.size_bytes() != bytes_.size() || copied.size() != records.size())
            return false;
        if (!bytes_.empty() && std::memcmp(records.data(), bytes_.data(), bytes_.size()) != 0)
            return false;
        for (const Outside& o : outside_) {
            bool same = true;
            forEachMember<Each>([&](auto k) {
                constexpr Member<Each> m = Record<Each>::kMembers[k];
                if constexpr (m.field == Field::String)
                    if (k == o.member) same = records[o.record].*m.string == copied[o.record].*m.string;
            });
            if (!same) return false;
        }
        if constexpr (countOf<Each>(Field::Flags) > 0) {
            for (size_t i = 0; i < records.size(); ++i) {
                bool same = true;
                forEachMember<Each>([&](auto k) {
                    constexpr Member<Each> m = Record<Each>::kMembers[k];
                    if constexpr (m.field == Field::Flags)
                        same = same && sameEntries(records[i].*m.flags, copied[i].*m.flags);
                });
                if (!same) return false;
            }
        }
        return true;
    }

private:
    // A string member whose text lies outside the bytes taken.
    struct Outside {
        size_t record;
        size_t member;   // its index in the member table
    };

    // Entry by entry: the library's comparison of two bit lists walks them bit by bit with
    // iterators, several times the work for the few coupons.
    static bool sameEntries(const FlagList& a, const FlagList& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    bool holds(const char* text, size_t size) const {
        const auto at = reinterpret_cast<uintptr_t>(text);
        return at >= address_ && at + size <= address_ + bytes_.size();
    }

    bool taken_ = false;
    uintptr_t address_ = 0;   // where the records lay; only ever compared, never followed
    std::vector<unsigned char> bytes_;
    std::vector<Outside> outside_;
};

}  // namespace state
