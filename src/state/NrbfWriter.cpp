/*
 * Turns a graph of nodes into a byte stream in one breadth-first pass. A single-use Encoder writes
 * the header, then drains a queue that starts with the root; writeNode picks the writer for each
 * node, and class members and array slots that are records go through valueRecord, which queues
 * the objects it meets for the first time. Ids, libraries and class layouts already written are
 * remembered for the whole run, so the order of calls decides the bytes. A graph of the wrong
 * shape ends in std::logic_error and yields no bytes.
 */
#include "state/NrbfWriter.h"

#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>

#include "state/NrbfByteWriter.h"
#include "state/NrbfClassRecord.h"
#include "state/NrbfObjectIds.h"

namespace nrbf {
namespace {

class Encoder {
public:
    explicit Encoder(const Graph& g) : g_(g), ids_(g.nodes.size(), 0), out_(1024) {}

    std::vector<uint8_t> run() && {
        if (g_.root >= g_.nodes.size()) throw std::logic_error("nrbf: graph has no root");
        // The root takes its id before anything else does, because the header names it and is
        // written first.
        const int32_t rootId = lookup(g_.root).first;
        u8(RecordType::SerializedStreamHeader);
        i32(rootId);
        i32(-1);
        i32(1);
        i32(0);
        queue_.push_back(g_.root);
        // Writing a node may append more nodes. Each is queued only by the lookup that gave it its
        // id, so cycles and shared objects still end with one record per object.
        while (!queue_.empty()) {
            const uint32_t n = queue_.front();
            queue_.pop_front();
            writeNode(n);
        }
        u8(RecordType::MessageEnd);
        return std::move(out_).finish();
    }

private:
    const Graph& g_;
    // Indexed like g_.nodes; an entry stays 0 until the node is first looked up.
    std::vector<int32_t> ids_;
    ByteWriter out_;
    ObjectIds idRule_;
    std::map<std::string, int32_t> libraries_;
    // Maps class name and library to the object id of the first instance written, whose record
    // holds the member layout.
    std::map<std::pair<std::string, std::string>, int32_t> classRecords_;
    std::deque<uint32_t> queue_;

    // The object's id, and whether this lookup gave it.
    std::pair<int32_t, bool> lookup(uint32_t node) {
        const bool isNew = idRule_.lookup(ids_[node]);
        return {ids_[node], isNew};
    }

    void u8(uint8_t b) { out_.u8(b); }
    void u8(RecordType r) { u8(static_cast<uint8_t>(r)); }
    void i32(int32_t v) { out_.i32(v); }
    void lps(const std::string& s) { out_.lps(s); }

    // Writes the library record at the current position if the name is new, so it must be called
    // before the record that uses the id is begun, not halfway through it.
    int32_t library(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        const int32_t id = idRule_.library();
        libraries_.emplace(name, id);
        u8(RecordType::BinaryLibrary);
        i32(id);
        lps(name);
        return id;
    }

    // Writes the bare value with no type tag; the reader knows the type from the class record, the
    // array header or the byte valueRecord writes first. Char goes out as its text bytes without a
    // length, Decimal as length-prefixed text, the rest as little-endian bytes.
    void raw(const Primitive& p) {
        if (p.type == PrimitiveType::Char) {
            out_.bytes({reinterpret_cast<const uint8_t*>(p.text.data()), p.text.size()});
            return;
        }
        if (p.type == PrimitiveType::Decimal) {
            lps(p.text);
            return;
        }
        const size_t n = primitiveSize(p.type);
        if (n == 0) throw std::logic_error("nrbf: not a value primitive");
        out_.le(p.bits, n);
    }

    // The additional type information of an array's elements.
    void typeInfo(const MemberType& t) {
        if (t.binary == BinaryType::Primitive || t.binary == BinaryType::PrimitiveArray)
            u8(static_cast<uint8_t>(t.primitive));
        else if (t.binary == BinaryType::SystemClass)
            lps(t.className);
        else if (t.binary == BinaryType::Class) {
            lps(t.className);
            // The library must have been announced already; at() throws if it was not.
            i32(libraries_.at(t.library));
        }
    }

    // A member or array element that is a record: null, a boxed primitive, a string in place the
    // first time, or a reference to an object written later.
    void valueRecord(const Value& v) {
        if (std::holds_alternative<Null>(v)) {
            u8(RecordType::ObjectNull);
            return;
        }
        if (const auto* p = std::get_if<Primitive>(&v)) {
            u8(RecordType::MemberPrimitiveTyped);
            u8(static_cast<uint8_t>(p->type));
            raw(*p);
            return;
        }
        const uint32_t n = std::get<Ref>(v).node;
        const auto [id, isNew] = lookup(n);
        if (isNew) {
            // A string holds no references, so it can be written in place without nesting;
            // anything else waits in the queue and is referenced by an id whose record comes
            // later.
            if (const auto* s = std::get_if<StringNode>(&g_.nodes[n].body)) {
                u8(RecordType::BinaryObjectString);
                i32(id);
                lps(s->value);
                return;
            }
            queue_.push_back(n);
        }
        u8(RecordType::MemberReference);
        i32(id);
    }

    void writeNode(uint32_t n) {
        const Node& node = g_.nodes[n];
        // Reached only when the root itself is a string, since valueRecord never queues one.
        if (const auto* s = std::get_if<StringNode>(&node.body)) {
            u8(RecordType::BinaryObjectString);
            i32(ids_[n]);
            lps(s->value);
        } else if (const auto* c = std::get_if<ClassNode>(&node.body)) {
            writeClass(n, *c);
        } else if (const auto* a = std::get_if<ArrayNode>(&node.body)) {
            writeArray(n, *a);
        } else {
            throw std::logic_error("nrbf: unfinished node in graph");
        }
    }

    void writeClass(uint32_t n, const ClassNode& c) {
        const ClassInfo& info = g_.classes.at(c.classIndex);
        if (info.memberTypes.size() != info.memberNames.size() ||
            c.members.size() != info.memberNames.size())
            throw std::logic_error("nrbf: class members do not match their class");
        int32_t libId = 0;
        if (!info.library.empty()) libId = library(info.library);
        // Member types name their libraries by id inside the class record, so all of them are
        // announced before that record opens.
        for (const MemberType& t : info.memberTypes)
            if (t.binary == BinaryType::Class) library(t.library);

        // Classes that share name and library count as one: later instances point at the first
        // layout, so their members must agree in order and type.
        const auto key = std::make_pair(info.name, info.library);
        auto known = classRecords_.find(key);
        if (known != classRecords_.end()) {
            u8(RecordType::ClassWithId);
            i32(ids_[n]);
            i32(known->second);
        } else {
            classRecords_.emplace(key, ids_[n]);
            writeClassRecord(out_, ids_[n], info, libId,
                             [this](const std::string& lib) { return libraries_.at(lib); });
        }
        for (size_t i = 0; i < c.members.size(); ++i) {
            const MemberType& t = info.memberTypes[i];
            // The member's declared type decides the form: a primitive is written bare, while a
            // primitive held by an Object member is boxed by valueRecord with its type byte.
            if (t.binary == BinaryType::Primitive) {
                const auto* p = std::get_if<Primitive>(&c.members[i]);
                if (!p || p->type != t.primitive)
                    throw std::logic_error("nrbf: primitive member without its value");
                raw(*p);
            } else {
                valueRecord(c.members[i]);
            }
        }
    }

    void writeArray(uint32_t n, const ArrayNode& a) {
        if (a.kind != ArrayKind::Single || a.lengths.size() != 1 || a.lengths[0] != a.length)
            throw std::logic_error("nrbf: only single-dimension arrays are written");
        const MemberType& e = a.element;
        if (e.binary == BinaryType::Primitive) {
            const size_t size = primitiveSize(e.primitive);
            // The raw bytes are copied unchanged, so their count must match exactly: three Int32
            // elements need 12 bytes.
            if (size == 0 || a.raw.size() != size * static_cast<size_t>(a.length))
                throw std::logic_error("nrbf: primitive array without its values");
            u8(RecordType::ArraySinglePrimitive);
            i32(ids_[n]);
            i32(a.length);
            u8(static_cast<uint8_t>(e.primitive));
            out_.bytes(a.raw);
            return;
        }
        if (e.binary == BinaryType::String || e.binary == BinaryType::Object) {
            u8(e.binary == BinaryType::String ? RecordType::ArraySingleString
                                              : RecordType::ArraySingleObject);
            i32(ids_[n]);
            i32(a.length);
        } else {
            if (e.binary == BinaryType::Class) library(e.library);
            u8(RecordType::BinaryArray);
            i32(ids_[n]);
            u8(static_cast<uint8_t>(ArrayKind::Single));
            i32(1);
            i32(a.length);
            u8(static_cast<uint8_t>(e.binary));
            typeInfo(e);
        }
        // First slot not yet written. With length 10 and items at 2 and 3, the output is a run of
        // 2 nulls, two values, then a run of 6.
        int32_t next = 0;
        auto nulls = [&](int32_t count) {
            if (count == 1) {
                u8(RecordType::ObjectNull);
            } else if (count > 1 && count < 256) {
                // The count is a single byte here, so 255 is the longest run this form can hold; a
                // count of 0 writes nothing.
                u8(RecordType::ObjectNullMultiple256);
                u8(static_cast<uint8_t>(count));
            } else if (count >= 256) {
                u8(RecordType::ObjectNullMultiple);
                i32(count);
            }
        };
        for (const auto& [index, value] : a.items) {
            if (std::holds_alternative<Null>(value)) continue;   // part of a run of nulls
            // Also catches a repeated index, because next is already one past it.
            if (index < next || index >= a.length)
                throw std::logic_error("nrbf: array items out of order");
            nulls(index - next);
            valueRecord(value);
            next = index + 1;
        }
        nulls(a.length - next);
    }
};

}  // namespace

std::vector<uint8_t> encode(const Graph& graph) { return Encoder(graph).run(); }

}  // namespace nrbf
