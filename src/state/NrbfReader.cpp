/*
 * Decodes a byte stream into a Graph in one forward pass, throwing inside and returning a result
 * outside. decode() runs a Decoder once; run() reads the header and then the top-level records up
 * to the end record, while objects nested in members and arrays come back through element() into
 * the same object(). Object ids map to node indexes, so a reference may come before its object,
 * but a library or class layout must come before its use. After a format error, partial() hands
 * over what was read so far.
 */
#include "state/NrbfReader.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "state/NrbfByteReader.h"
#include "state/Utf8.h"

namespace nrbf {
namespace {

// Kept apart from other exceptions so that decode() can return the partial graph for a format
// error but not when memory runs out.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One element of an array as read: a value, or a run of that many nulls.
struct Element {
    Value value;
    bool run = false;      // a null run record: `nulls` elements
    // A run of 5 arrives as run = true, nulls = 5. A single null has run = false and nulls = 0,
    // and elements() counts it as one element.
    int64_t nulls = 0;
};

class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> in) : r_(in) {}

    Graph run() {
        record_ = 0;
        if (r_.size() == 0) fail("the file is empty");
        if (u8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            fail("the stream does not start with a header record");
        rootId_ = i32();
        const int32_t rootId = rootId_;
        i32();   // header id: no meaning for an object graph
        const int32_t major = i32();
        const int32_t minor = i32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." +
                 std::to_string(minor));
        for (;;) {
            // Set before the type byte is read, so that messages give the record's first byte.
            // Nested records move it on, so an error names the record begun last.
            record_ = r_.position();
            if (r_.left() == 0) fail("the stream ends without its end record");
            const uint8_t type = u8();
            if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
                library();
                continue;
            }
            // Nulls, references and typed primitives are values inside an object, so at the top
            // level they are refused.
            if (!definesObject(type)) fail(cannotStand(type));
            object(type);
        }
        // Bytes after the end record are counted for the caller, not treated as an error.
        trailing_ = r_.left();
        // Only now can a Pending node be called missing, since its record could have come at any
        // point before the end. These errors belong to no single record, so they are thrown
        // without a byte position.
        for (const Node& n : g_.nodes)
            if (std::holds_alternative<Pending>(n.body))
                throw Failure("object " + std::to_string(n.id) +
                              " is referenced but never defined");
        auto root = byId_.find(rootId);
        if (root == byId_.end())
            throw Failure("the root object " + std::to_string(rootId) + " is not in the stream");
        g_.root = root->second;
        return std::move(g_);
    }

    size_t trailing() const { return trailing_; }

    // What was read before a failure, the root resolved if it was reached.
    Graph partial() && {
        auto root = byId_.find(rootId_);
        // An unresolved root becomes an index one past the last node, which the graph's lookups
        // answer with null instead of some unrelated node.
        g_.root = root == byId_.end() ? static_cast<uint32_t>(g_.nodes.size()) : root->second;
        return std::move(g_);
    }

private:
    ByteReader r_;
    int32_t rootId_ = 0;
    size_t trailing_ = 0;
    size_t record_ = 0;   // where the record being read began, for messages
    Graph g_;
    // Holds each id met so far, whether by reference or by definition. An id found here but not in
    // defined_ is a forward reference still waiting for its record.
    std::unordered_map<int32_t, uint32_t> byId_;
    std::unordered_set<int32_t> defined_;
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record carried the layout; the value is an index into
    // g_.classes.
    std::unordered_map<int32_t, uint32_t> classById_;
    int depth_ = 0;

    [[noreturn]] void fail(const std::string& what) const {
        throw Failure("record at byte " + std::to_string(record_) + ": " + what);
    }

    static bool definesObject(uint8_t t) {
        return (t >= 1 && t <= 7) || (t >= 15 && t <= 17);
    }
    static std::string cannotStand(uint8_t t) {
        // Types 18 to 20 and those above 22 are unknown. The others are real record types that
        // have no place at this point of an object graph.
        if (t > 22 || (t > 17 && t < 21)) return "unknown record type " + std::to_string(t);
        return "a record of type " + std::to_string(t) + " cannot stand here";
    }

    // Turns a fault of the byte reader into the error of the record being read.
    void check() const {
        // The byte reader gives zeros after a fault, so each read is followed by this check before
        // its value is used.
        switch (r_.fault()) {
        case ByteReader::Fault::None:
            return;
        case ByteReader::Fault::PastEnd:
            fail("it runs past the end of the file, which ends at byte " +
                 std::to_string(r_.size()));
        case ByteReader::Fault::LongString:
            fail("string length does not fit 31 bits");
        case ByteReader::Fault::NotUtf8:
            fail("a string is not valid UTF-8");
        case ByteReader::Fault::Mismatch:
            break;
        }
        fail("unexpected bytes");
    }
    // Called before memory is reserved or elements are read, so a huge count in a short file fails
    // here and not in the allocator. The 64-bit parameter keeps products of count and size from
    // wrapping.
    void need(uint64_t n) const {
        if (n > r_.left())
            fail("it runs past the end of the file, which ends at byte " +
                 std::to_string(r_.size()));
    }
    uint8_t u8() {
        const uint8_t b = r_.u8();
        check();
        return b;
    }
    uint64_t le(size_t n) {
        const uint64_t v = r_.le(n);
        check();
        return v;
    }
    // Goes through uint32_t to keep the sign: the bytes FF FF FF FF give -1.
    int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(le(4))); }
    int32_t count(const char* what) {
        const int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }

    std::string lps() {
        const std::string_view s = r_.lps();
        check();
        // The view points into the input bytes, so the text is copied for a graph that may outlive
        // them.
        return std::string(s);
    }

    void library() {
        const int32_t id = i32();
        std::string name = lps();
        // emplace leaves an existing entry alone and reports it, which makes a repeated id an
        // error rather than a silent replacement.
        if (!libraries_.emplace(id, std::move(name)).second)
            fail("library id " + std::to_string(id) + " is defined twice");
    }
    const std::string& libraryName(int32_t id) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) fail("library id " + std::to_string(id) + " is not defined");
        return it->second;
    }

    PrimitiveType primitiveType() {
        const uint8_t t = u8();
        const auto p = static_cast<PrimitiveType>(t);
        // 4 is a gap in the enum, while 17 and 18 (Null and String) are named there but have no
        // raw form, so isValuePrimitive turns them away.
        if (t > 18 || t == 0 || t == 4 || !isValuePrimitive(p))
            fail("invalid primitive type " + std::to_string(t));
        return p;
    }

    Primitive primitive(PrimitiveType type) {
        Primitive p{type, 0, {}};
        if (type == PrimitiveType::Decimal) {
            p.text = lps();
        } else if (type == PrimitiveType::Char) {
            need(1);
            // A Char has no length prefix, so its first byte must tell its length: E2 82 AC starts
            // with E2 and takes 3 bytes. The first byte proves nothing about the rest, hence the
            // full check afterwards.
            const size_t n = state::utf8SequenceLength(r_.peek());
            if (n == 0) fail("a character is not valid UTF-8");
            // Without this, take() would return an empty view on a shortfall, and the assign below
            // would still read n bytes from it.
            need(n);
            const auto bytes = r_.take(n);
            p.text.assign(reinterpret_cast<const char*>(bytes.data()), n);
            if (!state::isValidUtf8(p.text)) fail("a character is not valid UTF-8");
        } else {
            p.bits = le(primitiveSize(type));
        }
        return p;
    }

    // Reserves the node of an object id: a node created by an earlier reference is filled now.
    // The node is whole once its record has been read to its end (object()).
    uint32_t defineNode(int32_t id) {
        // An id that was only referenced is in byId_ but not here, so it passes. If a reference to
        // id 7 made node 3, the record of object 7 fills node 3 and the earlier Ref stays right.
        if (!defined_.insert(id).second) fail("object id " + std::to_string(id) + " is defined twice");
        auto it = byId_.find(id);
        const uint32_t n = it != byId_.end() ? it->second : g_.addNode(Node{id, Pending{}, false});
        if (it == byId_.end()) byId_.emplace(id, n);
        g_.nodes[n].whole = false;
        return n;
    }
    Ref refTo(int32_t id) {
        auto it = byId_.find(id);
        if (it != byId_.end()) return Ref{it->second};
        // The stream's id is stored in the placeholder so that run() can name the object if it is
        // never defined.
        const uint32_t n = g_.addNode(Node{id, Pending{}, false});
        byId_.emplace(id, n);
        return Ref{n};
    }

    MemberType typeInfo(BinaryType b) {
        MemberType t;
        t.binary = b;
        switch (b) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            t.primitive = primitiveType();
            break;
        case BinaryType::SystemClass:
            t.className = lps();
            break;
        case BinaryType::Class:
            t.className = lps();
            t.library = libraryName(i32());
            break;
        default:
            break;
        }
        return t;
    }
    BinaryType binaryType() {
        const uint8_t b = u8();
        if (b > 7) fail("invalid member type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    uint32_t object(uint8_t type) {
        const uint32_t n = readObject(type);
        // Reached only when the record was read to its end; a failure throws past this line and
        // leaves the flag false. The node is indexed again because nested records may have moved
        // the vector.
        g_.nodes[n].whole = true;
        return n;
    }

    uint32_t readObject(uint8_t type) {
        switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryObjectString: {
            // The node is reserved before the text is read, so a string cut short leaves a Pending
            // node behind.
            const uint32_t n = defineNode(i32());
            std::string s = lps();
            g_.nodes[n].body = StringNode{std::move(s)};
            return n;
        }
        case RecordType::ClassWithId: {
            const int32_t id = i32();
            const int32_t meta = i32();
            // The id must be that of a record that carried the layout itself. If object 3 carried
            // it and object 5 reused it, object 7 must name 3, because 5 is not entered in
            // classById_.
            auto it = classById_.find(meta);
            if (it == classById_.end())
                fail("it reuses the members of object " + std::to_string(meta) +
                     ", which is not an earlier class record");
            const uint32_t n = defineNode(id);
            return members(n, it->second);
        }
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return classRecord(static_cast<RecordType>(type));
        case RecordType::BinaryArray:
            return binaryArray();
        case RecordType::ArraySinglePrimitive:
            return singlePrimitiveArray();
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            const uint32_t n = defineNode(i32());
            ArrayNode a;
            a.element.binary = type == static_cast<uint8_t>(RecordType::ArraySingleString)
                                   ? BinaryType::String
                                   : BinaryType::Object;
            a.length = count("array length");
            a.lengths = {a.length};
            // Elements gather in the local array and reach the node only when complete. Damage in
            // the middle leaves this node Pending, though objects nested in it keep their own
            // nodes.
            elements(a);
            g_.nodes[n].body = std::move(a);
            return n;
        }
        default:
            fail(cannotStand(type));
        }
    }

    uint32_t classRecord(RecordType type) {
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        const bool user = type == RecordType::ClassWithMembers ||
                          type == RecordType::ClassWithMembersAndTypes;
        const int32_t id = i32();
        ClassInfo info;
        info.name = lps();
        const int32_t n = count("member count");
        need(static_cast<uint64_t>(n));   // every member name takes at least one byte
        info.memberNames.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) info.memberNames.push_back(lps());
        if (typed) {
            need(static_cast<uint64_t>(n));
            std::vector<BinaryType> kinds;
            kinds.reserve(static_cast<size_t>(n));
            // The stream lists the kinds of all members before the details of any, so they are
            // collected first and completed in a second loop.
            for (int32_t i = 0; i < n; ++i) kinds.push_back(binaryType());
            info.memberTypes.reserve(static_cast<size_t>(n));
            for (BinaryType b : kinds) info.memberTypes.push_back(typeInfo(b));
        }
        if (user) info.library = libraryName(i32());
        // The id is claimed only once the whole layout is read, so a record cut off in its layout
        // adds no node of its own.
        const uint32_t node = defineNode(id);
        const uint32_t cls = g_.addClass(std::move(info));
        // Registered before the members are read, because an object nested in them may already
        // reuse this layout.
        classById_.emplace(id, cls);
        return members(node, cls);
    }

    // The members are kept as they are read, so that a stream damaged inside a record still
    // leaves the members read before the damage.
    uint32_t members(uint32_t node, uint32_t cls) {
        const size_t n = g_.classes[cls].memberNames.size();
        // Without member types each member is read as a full record, so a primitive must then
        // bring its own type. A class with no members also lands here, but the loop does not run
        // for it.
        const bool typed = !g_.classes[cls].memberTypes.empty();
        ClassNode c;
        c.classIndex = cls;
        c.members.reserve(std::min(n, r_.left()));   // every member value takes a byte or more
        g_.nodes[node].body = std::move(c);
        for (size_t i = 0; i < n; ++i) {
            // Copy what is needed: nested records may add classes and nodes and move the vectors.
            const BinaryType b = typed ? g_.classes[cls].memberTypes[i].binary : BinaryType::Object;
            Value v = b == BinaryType::Primitive
                          ? Value{primitive(g_.classes[cls].memberTypes[i].primitive)}
                          : valueRecord();
            std::get<ClassNode>(g_.nodes[node].body).members.push_back(std::move(v));
        }
        return node;
    }

    // The record of a member value or array element; null runs only where `inArray`.
    Element element(bool inArray) {
        // Repeats only after a library record, which may stand in front of the object that needs
        // it and is not a value itself.
        for (;;) {
            record_ = r_.position();
            const uint8_t type = u8();
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                library();
                continue;
            case RecordType::ObjectNull:
                return {Null{}, false, 0};
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!inArray) fail("a run of nulls stands outside an array");
                // The two forms differ in width: one has a four-byte count that must not be
                // negative, the other a single byte, at most 255.
                const int64_t run = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple)
                                        ? count("null count")
                                        : u8();
                return {Null{}, true, run};
            }
            case RecordType::MemberReference:
                return {refTo(i32()), false, 0};
            case RecordType::MemberPrimitiveTyped:
                return {primitive(primitiveType()), false, 0};
            default:
                break;
            }
            if (!definesObject(type)) fail(cannotStand(type));
            // Each level of nesting is a round of recursive calls, so the limit protects the call
            // stack. A top-level object is read at depth 0 and does not count.
            if (depth_ >= kMaxNesting)
                fail("objects nest more than " + std::to_string(kMaxNesting) + " deep");
            ++depth_;
            const uint32_t n = object(type);
            --depth_;
            return {Ref{n}, false, 0};
        }
    }
    Value valueRecord() { return element(false).value; }

    void elements(ArrayNode& a) {
        // Nulls only move the index and are not stored. With length 5, a string, a run of 3 nulls
        // and another string leave items at 0 and 4.
        int64_t index = 0;
        while (index < a.length) {
            Element e = element(true);
            if (e.run) {
                // A run may end exactly at the array's end: at index 2 of 5, a run of 3 fits and a
                // run of 4 fails. Comparing with what is left keeps index within the length.
                if (e.nulls > a.length - index) fail("a run of nulls overruns its array");
                index += e.nulls;
                continue;
            }
            if (!std::holds_alternative<Null>(e.value))
                a.items.emplace_back(static_cast<int32_t>(index), std::move(e.value));
            ++index;
        }
    }

    void primitiveElements(ArrayNode& a) {
        const PrimitiveType p = a.element.primitive;
        const size_t size = primitiveSize(p);
        if (size) {
            // Widened before multiplying, since a length near the 31-bit limit times 8 does not
            // fit 32 bits.
            need(static_cast<uint64_t>(a.length) * size);
            const auto bytes = r_.take(static_cast<size_t>(a.length) * size);
            a.raw.assign(bytes.begin(), bytes.end());
            return;
        }
        need(static_cast<uint64_t>(a.length));   // Char and Decimal take a byte or more each
        // Such elements cannot be null, so each index from 0 to length - 1 gets an item.
        for (int32_t i = 0; i < a.length; ++i) a.items.emplace_back(i, primitive(p));
    }

    uint32_t singlePrimitiveArray() {
        const uint32_t n = defineNode(i32());
        ArrayNode a;
        a.length = count("array length");
        a.lengths = {a.length};
        // In this record the element type follows the length, and it is a bare primitive type with
        // no kind byte before it.
        a.element = MemberType::of(primitiveType());
        primitiveElements(a);
        g_.nodes[n].body = std::move(a);
        return n;
    }

    uint32_t binaryArray() {
        const int32_t id = i32();
        ArrayNode a;
        const uint8_t kind = u8();
        if (kind > 5) fail("invalid array kind " + std::to_string(kind));
        a.kind = static_cast<ArrayKind>(kind);
        const int32_t rank = count("array rank");
        const bool multi = a.kind == ArrayKind::Rectangular ||
                           a.kind == ArrayKind::RectangularOffset;
        // Only the rectangular kinds may have more than one dimension. Refusing other ranks here
        // also keeps the loops below to at most 32 rounds.
        if (rank < 1 || (!multi && rank != 1) || rank > 32)
            fail("invalid array rank " + std::to_string(rank));
        int64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            const int32_t len = count("array length");
            a.lengths.push_back(len);
            // Both factors are at most 2^31 - 1, so the product fits 64 bits before it is checked.
            // Lengths 3 and 4 give 12 elements; a zero length gives an empty array.
            total *= len;
            if (total > std::numeric_limits<int32_t>::max()) fail("the array is too large");
        }
        // The bounds follow all the lengths in the stream, so they need a loop of their own.
        if (a.kind == ArrayKind::SingleOffset || a.kind == ArrayKind::JaggedOffset ||
            a.kind == ArrayKind::RectangularOffset)
            for (int32_t i = 0; i < rank; ++i) a.lowerBounds.push_back(i32());
        a.length = static_cast<int32_t>(total);
        a.element = typeInfo(binaryType());
        const uint32_t n = defineNode(id);
        // Primitive elements are packed without record headers, while all other kinds are read as
        // records. Either way they are numbered in one flat sequence over every dimension.
        if (a.element.binary == BinaryType::Primitive)
            primitiveElements(a);
        else
            elements(a);
        g_.nodes[n].body = std::move(a);
        return n;
    }
};

}  // namespace

DecodeResult decode(std::span<const uint8_t> bytes) {
    Decoder d(bytes);
    try {
        DecodeResult r{d.run(), {}, 0, std::nullopt};
        // Read after run() has returned, because the count is set only at the end record.
        r.trailingBytes = d.trailing();
        return r;
    } catch (const Failure& f) {
        // The nodes are moved out of the decoder, which is not used again.
        return {std::nullopt, f.what(), 0, std::move(d).partial()};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, "out of memory while reading", 0, std::nullopt};
    }
}

}  // namespace nrbf
