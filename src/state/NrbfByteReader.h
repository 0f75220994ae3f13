#pragma once
// Reads MS-NRBF primitives from a byte span for the save files' fast reader. Every read is
// bounds-checked; the first one that fails (past the end, a byte run that differs, a string
// that is not UTF-8) marks the reader failed, and from then on reads give zeros and move
// nothing, so a caller checks ok() once after a group of reads.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "state/Utf8.h"

namespace nrbf {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> in) : in_(in) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && pos_ == in_.size(); }
    size_t left() const { return in_.size() - pos_; }
    void fail() { ok_ = false; }

    // The next bytes are exactly `run`.
    bool expect(std::span<const uint8_t> run) {
        if (!ok_ || run.size() > left() ||
            std::memcmp(in_.data() + pos_, run.data(), run.size()) != 0) {
            ok_ = false;
            return false;
        }
        pos_ += run.size();
        return true;
    }
    bool expect(uint8_t b) {
        if (u8() != b) ok_ = false;
        return ok_;
    }

    // Moves past the next byte if it is `b`; a reader that failed stays where it is.
    bool skip(uint8_t b) {
        if (!ok_ || left() < 1 || in_[pos_] != b) return false;
        ++pos_;
        return true;
    }

    bool expectI32(int32_t v) {
        if (i32() != v) ok_ = false;
        return ok_;
    }

    // The next `n` bytes, viewed in place.
    std::span<const uint8_t> take(size_t n) {
        if (!ok_ || n > left()) {
            ok_ = false;
            return {};
        }
        pos_ += n;
        return in_.subspan(pos_ - n, n);
    }

    uint8_t u8() {
        if (!ok_ || left() < 1) {
            ok_ = false;
            return 0;
        }
        return in_[pos_++];
    }
    int32_t i32() {
        if (!ok_ || left() < 4) {
            ok_ = false;
            return 0;
        }
        uint8_t b[4];
        std::memcpy(b, in_.data() + pos_, 4);
        pos_ += 4;
        const uint32_t u = b[0] | static_cast<uint32_t>(b[1]) << 8 |
                           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
        return static_cast<int32_t>(u);
    }

    // A length-prefixed UTF-8 string, viewed in place; the length must fit 31 bits, as the
    // general reader demands.
    std::string_view lps() {
        uint32_t len = 0;
        if (ok_ && left() >= 1 && in_[pos_] < 0x80) {
            len = in_[pos_++];   // the usual case: shorter than 128 bytes
        } else {
            for (int i = 0;; ++i) {
                const uint8_t b = u8();
                if (!ok_ || (i == 4 && (b & 0xF8))) {
                    ok_ = false;
                    return {};
                }
                len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
                if (!(b & 0x80)) break;
            }
        }
        const std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_),
                                 len <= left() ? len : 0);
        if (len > left() || (!isAscii(s) && !state::isValidUtf8(s))) {
            ok_ = false;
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
    bool ok_ = true;
};

}  // namespace nrbf
