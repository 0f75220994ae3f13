#pragma once
// Object ids as the reference serializer draws them, for every writer of save files (the
// general graph writer and the fast writer's strings): it draws a fresh id for every lookup of
// an object, even one that already has an id (the draw is then wasted), except when the same
// object is looked up twice in a row; a library takes the next id and breaks such a run. Files
// only match the serializer's byte for byte when the ids advance this way.
#include <cstdint>

namespace nrbf {

class ObjectIds {
public:
    explicit ObjectIds(int32_t next = 1) : next_(next) {}

    // Looks up an object whose id so far is `id` (0: it has none yet); true when this lookup
    // gave it its id.
    bool lookup(int32_t& id) {
        if (id != 0 && id == previous_) return false;
        const int32_t drawn = next_++;
        const bool isNew = id == 0;
        if (isNew) id = drawn;
        previous_ = id;
        return isNew;
    }

    // The id of a library record, announced before the first record that needs it.
    int32_t library() {
        previous_ = 0;   // the serializer looks up a new key object for each library
        return next_++;
    }

private:
    int32_t next_;
    int32_t previous_ = 0;   // ids are never 0
};

}  // namespace nrbf
