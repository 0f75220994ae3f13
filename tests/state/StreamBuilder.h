/*
 * Appends records to one growing byte buffer, each call returning the same Stream so that a whole
 * file can be written as one chain. The record methods lead with their record type byte and build
 * on the raw writers for bytes, integers, floats and strings. Ids, counts and order go unchecked:
 * for a well-formed stream the caller writes the header first and the end last.
 */
#pragma once
// Hand-made MS-NRBF streams for reader tests: record choices the game's writer never makes.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "state/SaveCodec.h"

namespace test {

class Stream {
public:
    std::vector<uint8_t> bytes;

    Stream& u8(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    Stream& i32(int32_t v) {
        // Low byte first: 300 becomes 2C 01 00 00, and -1 becomes four FF bytes.
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
        return *this;
    }
    Stream& f32(float f) { return i32(std::bit_cast<int32_t>(f)); }
    Stream& lps(const std::string& s) {
        auto n = static_cast<uint32_t>(s.size());
        // Seven bits of the byte length at a time, the high bit set while more follow: 200 gives
        // C8 01. An empty string still gets its one 0 byte.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            bytes.push_back(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Stream& names(std::initializer_list<const char*> ns) {
        i32(static_cast<int32_t>(ns.size()));
        for (const char* n : ns) lps(n);
        return *this;
    }
    Stream& header(int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Stream& library(int32_t id, const std::string& name = std::string(state::kGameLibrary)) {
        return u8(12).i32(id).lps(name);
    }
    Stream& string(int32_t id, const std::string& s) { return u8(6).i32(id).lps(s); }
    Stream& ref(int32_t id) { return u8(9).i32(id); }
    Stream& null() { return u8(10); }
    Stream& nulls256(uint8_t n) { return u8(13).u8(n); }
    Stream& nulls(int32_t n) { return u8(14).i32(n); }
    Stream& boxedInt(int32_t v) { return u8(8).u8(8).i32(v); }
    Stream& boxedBool(bool v) { return u8(8).u8(1).u8(v ? 1 : 0); }
    Stream& boxedSingle(float f) { return u8(8).u8(11).f32(f); }
    Stream& end() { return u8(11); }

    // The list object of a record list: SystemClassWithMembersAndTypes with typed members.
    Stream& recordList(int32_t id, const std::string& element, int32_t libId) {
        u8(4).i32(id).lps("System.Collections.Generic.List`1[[" + element + ", " +
                          std::string(state::kGameLibrary) + "]]");
        names({"_items", "_size", "_version"});
        // _items is a class (4), described by name and library id; the other two are primitives
        // (0) of type Int32 (8). The caller still has to append the three values.
        u8(4).u8(0).u8(0);
        lps(element + "[]").i32(libId);
        return u8(8).u8(8);
    }
    // BinaryArray, single dimension, of a class of the game library.
    Stream& classArray(int32_t id, int32_t length, const std::string& element, int32_t libId) {
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).lps(element).i32(libId);
    }
    // The first Cats record: ClassWithMembersAndTypes, then its four values.
    Stream& cats(int32_t id, int32_t libId, int32_t exp, int32_t level, int32_t maxExp, bool open) {
        u8(5).i32(id).lps("Cats");
        names({"exp", "level", "maxExp", "openFlag"});
        u8(0).u8(0).u8(0).u8(0).u8(8).u8(8).u8(8).u8(1).i32(libId);
        return i32(exp).i32(level).i32(maxExp).u8(open ? 1 : 0);
    }
    Stream& catsAgain(int32_t id, int32_t meta, int32_t exp, int32_t level, int32_t maxExp,
                      bool open) {
        // Member names and types come from the earlier record whose object id is meta, so only
        // values follow, in that record's order.
        return u8(1).i32(id).i32(meta).i32(exp).i32(level).i32(maxExp).u8(open ? 1 : 0);
    }
};

}  // namespace test
