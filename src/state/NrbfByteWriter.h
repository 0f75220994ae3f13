#pragma once
// Appends MS-NRBF primitives to a byte buffer sized up front: the one writer under both the save
// files' fast writer and the general graph writer. A whole file goes into one allocation when
// its size is known; a short estimate only costs a regrowth.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace nrbf {

// Writes into room that ByteWriter::room made. Kept as a local value, its position stays in a
// register; a position kept in the writer would be reloaded after every byte stored, since a
// byte store may alias anything.
class ByteCursor {
public:
    ByteCursor(uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

    void u8(uint8_t b) {
        assert(end_ - p_ >= 1);
        *p_++ = b;
    }
    void i32(int32_t v) {
        assert(end_ - p_ >= 4);
        const auto u = static_cast<uint32_t>(v);
        const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                              static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
        std::memcpy(p_, b, 4);
        p_ += 4;
    }
    void bytes(std::span<const uint8_t> b) {
        if (b.empty()) return;
        assert(static_cast<size_t>(end_ - p_) >= b.size());
        std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    // A length-prefixed string: the length in 7-bit groups, low group first (at most 5 bytes),
    // then the bytes.
    void lps(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            u8(b);
        } while (n);
        bytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
    }

    uint8_t* position() const { return p_; }

private:
    uint8_t* p_;
    const uint8_t* end_;   // the end of the room made, checked in debug builds
};

// A byte buffer filled through cursors: room(n) makes room for n more bytes and gives a cursor
// at the end; the caller writes at most n bytes through it and hands it back with advance().
// Bytes can also be appended one value at a time.
class ByteWriter {
public:
    explicit ByteWriter(size_t expectedSize) : out_(expectedSize) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    ByteCursor room(size_t n) {
        if (out_.size() - used_ < n) out_.resize(std::max(2 * out_.size(), used_ + n));
        return ByteCursor(out_.data() + used_, out_.data() + used_ + n);
    }
    void advance(const ByteCursor& c) { used_ = static_cast<size_t>(c.position() - out_.data()); }

    // Single appends, for writing that is not hot.
    void u8(uint8_t b) { append(1, [&](ByteCursor& c) { c.u8(b); }); }
    void i32(int32_t v) { append(4, [&](ByteCursor& c) { c.i32(v); }); }
    void lps(std::string_view s) { append(5 + s.size(), [&](ByteCursor& c) { c.lps(s); }); }
    void bytes(std::span<const uint8_t> b) { append(b.size(), [&](ByteCursor& c) { c.bytes(b); }); }
    // A little-endian value of `n` bytes (at most 8).
    void le(uint64_t v, size_t n) {
        append(n, [&](ByteCursor& c) {
            for (size_t i = 0; i < n; ++i) c.u8(static_cast<uint8_t>(v >> (8 * i)));
        });
    }

    size_t size() const { return used_; }

    std::vector<uint8_t> finish() && {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    std::vector<uint8_t> out_;
    size_t used_ = 0;

    template <class Write>
    void append(size_t n, Write write) {
        ByteCursor c = room(n);
        write(c);
        advance(c);
    }
};

}  // namespace nrbf
