/*
 * Packs save files into a tar archive and reads one back, all in memory. Packing writes a header
 * block, the bytes and zero padding for each file, then two zero blocks. Unpacking walks the
 * headers in the same 512-byte steps, checks each one before using its size, and runs the matching
 * decoder from known() on every save file it meets. The first problem ends the walk through
 * refuse(), so a caller gets either all the files found or only a message.
 */
#include "state/SaveArchive.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace state {

namespace {

constexpr size_t kBlock = 512;

// A ustar header's fields (offset, length).
constexpr size_t kName = 0, kNameLen = 100;
constexpr size_t kMode = 100;
constexpr size_t kUid = 108, kGid = 116;
constexpr size_t kSize = 124, kSizeLen = 12;
constexpr size_t kMtime = 136;
constexpr size_t kChecksum = 148, kChecksumLen = 8;
constexpr size_t kType = 156;
constexpr size_t kMagic = 257;
constexpr size_t kPrefix = 345, kPrefixLen = 155;

// Fills the field from its last digit backwards, with leading zeros: 1536 in a 12-byte field
// becomes 00000003000 and a NUL. The value must fit in len - 1 octal digits, as higher ones are
// dropped.
void putOctal(uint8_t* field, size_t len, uint64_t value) {
    // len - 1 digits and a NUL, as tar writes them.
    for (size_t i = len - 1; i-- > 0;) {
        field[i] = static_cast<uint8_t>('0' + (value & 7));
        value >>= 3;
    }
    field[len - 1] = 0;
}

// The checksum field counts as eight spaces, whatever it holds, so the sum is the same before and
// after it is filled in.
uint32_t checksumOf(const uint8_t* header) {
    uint32_t sum = 0;
    for (size_t i = 0; i < kBlock; ++i) sum += (i >= kChecksum && i < kChecksum + kChecksumLen) ? ' ' : header[i];
    return sum;
}

// An octal field (spaces or NULs around the digits); false when it is not one.
bool readOctal(const uint8_t* field, size_t len, uint64_t& out) {
    size_t i = 0;
    while (i < len && field[i] == ' ') ++i;
    uint64_t v = 0;
    size_t digits = 0;
    for (; i < len && field[i] >= '0' && field[i] <= '7'; ++i, ++digits) {
        // With v below 2^60, the next step stays below 2^63 and cannot overflow.
        if (v >> 60) return false;
        v = v * 8 + (field[i] - '0');
    }
    for (; i < len; ++i)
        if (field[i] != ' ' && field[i] != 0) return false;
    // A blank field is refused, not read as 0.
    if (digits == 0) return false;
    out = v;
    return true;
}

// A text that fills its whole field has no NUL, so len also ends the scan.
std::string fieldText(const uint8_t* field, size_t len) {
    size_t n = 0;
    while (n < len && field[n]) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

bool allZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

struct Known {
    const char* name;   // without the leading '/'
    std::function<std::string(ByteView)> check;   // the decoder's complaint, empty when it decodes
};

// The order matters: unpackSaveArchive keeps its results by index into this list and expects the
// player file at 0.
const std::vector<Known>& known() {
    static const std::vector<Known> k = {
        {kPlayerFile + 1, [](ByteView b) { auto d = decodePlayer(b); return d ? std::string() : d.error; }},
        {kOptionFile + 1, [](ByteView b) { auto d = decodeOption(b); return d ? std::string() : d.error; }},
        {kCatsFile + 1, [](ByteView b) { auto d = decodeCats(b); return d ? std::string() : d.error; }},
        {kCanFile + 1, [](ByteView b) { auto d = decodeCans(b); return d ? std::string() : d.error; }},
        {kItemFile + 1, [](ByteView b) { auto d = decodeItems(b); return d ? std::string() : d.error; }},
        {kQuestFile + 1, [](ByteView b) { auto d = decodeQuests(b); return d ? std::string() : d.error; }},
    };
    return k;
}

UnpackedArchive refuse(std::string why) {
    UnpackedArchive u;
    u.error = std::move(why);
    return u;
}

}  // namespace

Bytes packSaveArchive(const std::vector<ArchiveFile>& files) {
    Bytes out;
    for (const ArchiveFile& f : files) {
        uint8_t h[kBlock] = {};
        std::memcpy(h + kName, f.name.data(), std::min(f.name.size(), kNameLen));
        putOctal(h + kMode, 8, 0644);
        putOctal(h + kUid, 8, 0);
        putOctal(h + kGid, 8, 0);
        putOctal(h + kSize, kSizeLen, f.bytes.size());
        putOctal(h + kMtime, 12, 0);   // no time: the same profile always packs to the same bytes
        h[kType] = '0';
        // The literal is split because "\000" would be read as one octal escape. The eight bytes
        // are ustar, a NUL and 00.
        std::memcpy(h + kMagic, "ustar\0" "00", 8);
        // Comes after all other fields, since it sums them. The sum is at most 512 * 255 = 130560,
        // which fits the six digits that a width of 7 leaves.
        putOctal(h + kChecksum, 7, checksumOf(h));
        h[kChecksum + 7] = ' ';
        out.insert(out.end(), h, h + kBlock);
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
        // Pads to a whole block: a first file of 700 bytes ends at 1212 and is padded to 1536.
        out.resize((out.size() + kBlock - 1) / kBlock * kBlock, 0);
    }
    out.resize(out.size() + 2 * kBlock, 0);   // the end-of-archive marker
    return out;
}

UnpackedArchive unpackSaveArchive(ByteView a) {
    if (a.size() > kMaxArchiveBytes) return refuse("The file is far larger than any saved game.");
    if (a.size() < kBlock) return refuse("The file is not a saved-game archive (too short).");
    std::vector<std::optional<Bytes>> found(known().size());
    size_t at = 0;
    bool ended = false;
    while (at + kBlock <= a.size()) {
        const uint8_t* h = a.data() + at;
        if (allZero(h, kBlock)) {
            ended = true;
            break;
        }
        const std::string where = " (header at byte " + std::to_string(at) + ")";
        uint64_t sum = 0, size = 0;
        if (!readOctal(h + kChecksum, kChecksumLen, sum) || sum != checksumOf(h))
            return refuse("The file is not a saved-game archive, or it is damaged" + where + ".");
        // Only five bytes are compared, because tar variants differ in what follows them.
        if (std::memcmp(h + kMagic, "ustar", 5) != 0) return refuse("The archive is of an unknown kind" + where + ".");
        if (!readOctal(h + kSize, kSizeLen, size)) return refuse("The archive is damaged: a bad size" + where + ".");
        const size_t dataAt = at + kBlock;
        // The loop condition keeps dataAt within the input, so the subtraction cannot wrap.
        // Passing this also keeps the subspan and the rounding below in range.
        if (size > a.size() - dataAt) return refuse("The archive is cut short" + where + ".");
        const char type = static_cast<char>(h[kType]);
        std::string name = fieldText(h + kName, kNameLen);
        const std::string prefix = fieldText(h + kPrefix, kPrefixLen);
        if (!prefix.empty()) name = prefix + "/" + name;
        while (name.rfind("./", 0) == 0) name.erase(0, 2);
        // Older tar programs mark a regular file with a NUL instead of '0'.
        if (type == '0' || type == '\0') {
            for (size_t k = 0; k < known().size(); ++k) {
                if (name != known()[k].name) continue;
                if (found[k]) return refuse("The archive holds " + name + " twice.");
                if (size > kMaxArchivedFileBytes) return refuse(name + " in the archive is far larger than a save file.");
                const ByteView bytes = a.subspan(dataAt, size);
                // The decoder sees a view of the input, and the bytes are copied only once it has
                // no complaint.
                if (std::string why = known()[k].check(bytes); !why.empty())
                    return refuse(name + " in the archive is damaged: " + why);
                found[k] = Bytes(bytes.begin(), bytes.end());
            }
        }
        // Folders, links, extended headers and other files carry nothing of the profile.
        at = dataAt + (size + kBlock - 1) / kBlock * kBlock;
    }
    // An archive without the zero block still passes if its last entry reaches the end of the
    // input, even with its padding missing. A leftover of 1 to 511 bytes is refused.
    if (!ended && at < a.size()) return refuse("The archive is cut short.");
    if (!found[0]) return refuse("The archive holds no playerInfo.dat: it is not a saved game.");
    UnpackedArchive u;
    // The files come out in the order of known(), not in that of the archive.
    for (size_t k = 0; k < known().size(); ++k)
        if (found[k]) u.files.push_back({known()[k].name, std::move(*found[k])});
    return u;
}

}  // namespace state
