#pragma once
// Reads MS-NRBF primitives from a byte span: the one reader under both the save files' fast
// reader and the general stream reader. Every read is bounds-checked; the first one that fails
// (past the end, a byte run that differs, a string length over 31 bits, a string that is not
// UTF-8) marks the reader failed with that fault, and from then on reads give zeros and move
// nothing, so a caller checks ok() once after a group of reads.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "state/Utf8.h"

namespace nrbf {

class ByteReader {
public:
    enum class Fault : uint8_t { None, PastEnd, Mismatch, LongString, NotUtf8 };

    explicit ByteReader(std::span<const uint8_t> in) : in_(in) {}

    bool ok() const { return fault_ == Fault::None; }
    Fault fault() const { return fault_; }
    bool atEnd() const { return ok() && pos_ == in_.size(); }
    size_t left() const { return in_.size() - pos_; }
    size_t position() const { return pos_; }
    size_t size() const { return in_.size(); }
    void fail(Fault f = Fault::Mismatch) {
        if (ok()) fault_ = f;
    }

    // The next bytes are exactly `run`.
    bool expect(std::span<const uint8_t> run) {
        if (!ok()) return false;
        if (run.size() > left()) return fail(Fault::PastEnd), false;
        if (std::memcmp(in_.data() + pos_, run.data(), run.size()) != 0) return fail(), false;
        pos_ += run.size();
        return true;
    }
    bool expect(uint8_t b) {
        if (u8() != b) fail();
        return ok();
    }

    // The next byte without moving past it (0 at the end).
    uint8_t peek() const { return ok() && left() >= 1 ? in_[pos_] : 0; }

    // Moves past the next byte if it is `b`; a reader that failed stays where it is.
    bool skip(uint8_t b) {
        if (!ok() || left() < 1 || in_[pos_] != b) return false;
        ++pos_;
        return true;
    }

    bool expectI32(int32_t v) {
        if (i32() != v) fail();
        return ok();
    }

    // The next `n` bytes, viewed in place.
    std::span<const uint8_t> take(size_t n) {
        if (!ok() || n > left()) {
            fail(Fault::PastEnd);
            return {};
        }
        pos_ += n;
        return in_.subspan(pos_ - n, n);
    }

    uint8_t u8() {
        if (!ok() || left() < 1) {
            fail(Fault::PastEnd);
            return 0;
        }
        return in_[pos_++];
    }
    int32_t i32() {
        if (!ok() || left() < 4) {
            fail(Fault::PastEnd);
            return 0;
        }
        uint8_t b[4];
        std::memcpy(b, in_.data() + pos_, 4);
        pos_ += 4;
        const uint32_t u = b[0] | static_cast<uint32_t>(b[1]) << 8 |
                           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
        return static_cast<int32_t>(u);
    }
    // An unsigned little-endian value of `n` bytes (at most 8).
    uint64_t le(size_t n) {
        if (!ok() || left() < n) {
            fail(Fault::PastEnd);
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    // A length-prefixed UTF-8 string, viewed in place: the length in 7-bit groups, low group
    // first, at most 5 bytes and 31 bits; then the bytes.
    std::string_view lps() {
        uint32_t len = 0;
        if (ok() && left() >= 1 && in_[pos_] < 0x80) {
            len = in_[pos_++];   // the usual case: shorter than 128 bytes
        } else {
            for (int i = 0;; ++i) {
                const uint8_t b = u8();
                if (!ok()) return {};
                if (i == 4 && (b & 0xF8)) {
                    fail(Fault::LongString);
                    return {};
                }
                len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
                if (!(b & 0x80)) break;
            }
        }
        if (len > left()) {
            fail(Fault::PastEnd);
            return {};
        }
        const std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), len);
        if (!isAscii(s) && !state::isValidUtf8(s)) {
            fail(Fault::NotUtf8);
            return {};
        }
        pos_ += len;
        return s;
    }

private:
    std::span<const uint8_t> in_;

    static bool isAscii(std::string_view s) {
        unsigned char any = 0;
        for (const char c : s) any |= static_cast<unsigned char>(c);
        return any < 0x80;
    }

    size_t pos_ = 0;
    Fault fault_ = Fault::None;
};

}  // namespace nrbf
