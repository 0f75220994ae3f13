/*
 * Single records go straight to sameRecord. Lists go through sameList, which applies it to the
 * pairs at equal index, so the same records in another order count as different. The Field kind of
 * each table entry picks its comparison at compile time. A member added to the table is therefore
 * compared without a change here, but a new Field kind would land in the last branch, as flags.
 */
#include "state/SameSaved.h"

#include <cstdint>

#include "platform/Portability.h"
#include "state/SaveRecords.h"

namespace state {
namespace {

template <class T>
bool sameRecord(const T& a, const T& b) {
    // The lambda cannot return from sameRecord, so the result gathers here. After the first
    // difference the && skips the remaining comparisons.
    bool same = true;
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        if constexpr (m.field == Field::Boolean) {
            same = same && a.*m.boolean == b.*m.boolean;
        } else if constexpr (m.field == Field::Int32) {
            same = same && a.*m.int32 == b.*m.int32;
        } else if constexpr (m.field == Field::Single) {
            same = same && plat::bitCast<uint32_t>(a.*m.single) == plat::bitCast<uint32_t>(b.*m.single);
        } else if constexpr (m.field == Field::String) {
            same = same && a.*m.string == b.*m.string;   // a null string is not an empty one
        } else {
            same = same && a.*m.flags == b.*m.flags;   // entries, backing-store length, counter
        }
    });
    return same;
}

template <class T>
bool sameList(const std::vector<T>& a, const std::vector<T>& b) {
    // This must come first: it keeps b[i] in range below. Two empty lists are the same.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameRecord(a[i], b[i])) return false;
    return true;
}

}  // namespace

bool sameSaved(const Player& a, const Player& b) { return sameRecord(a, b); }
bool sameSaved(const Option& a, const Option& b) { return sameRecord(a, b); }
bool sameSaved(const std::vector<Cats>& a, const std::vector<Cats>& b) { return sameList(a, b); }
bool sameSaved(const std::vector<CanData>& a, const std::vector<CanData>& b) { return sameList(a, b); }
bool sameSaved(const std::vector<Items>& a, const std::vector<Items>& b) { return sameList(a, b); }
bool sameSaved(const std::vector<Quest>& a, const std::vector<Quest>& b) { return sameList(a, b); }

}  // namespace state
