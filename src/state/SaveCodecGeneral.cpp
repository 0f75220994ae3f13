#include "state/SaveCodecGeneral.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

#include "state/NrbfReader.h"
#include "state/NrbfWriter.h"
#include "state/SaveCodecLayout.h"

namespace state::general {
namespace {

using state::Field;
using state::Member;
using state::Record;
using nrbf::BinaryType;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

std::string gameLibrary() { return std::string(kGameLibrary); }

// ---------------------------------------------------------------------------------------------
// Writing

// Builds a graph; equal strings become one string object, as the game's literals are.
class GraphBuilder {
public:
    nrbf::Graph graph;

    uint32_t addClass(const nrbf::ClassInfo& info) { return graph.addClass(info); }
    Value string(const std::optional<std::string>& s) {
        if (!s) return nrbf::Null{};
        auto it = strings_.find(*s);
        if (it != strings_.end()) return nrbf::Ref{it->second};
        const uint32_t n = graph.addString(*s);
        strings_.emplace(*s, n);
        return nrbf::Ref{n};
    }
    uint32_t object(uint32_t cls, std::vector<Value> members) {
        return graph.addNode(nrbf::Node{0, nrbf::ClassNode{cls, std::move(members)}});
    }
    uint32_t array(nrbf::ArrayNode a) { return graph.addNode(nrbf::Node{0, std::move(a)}); }

    // The member values of one record, in member order.
    template <class T>
    std::vector<Value> values(const T& record) {
        std::vector<Value> out;
        out.reserve(kMemberCount<T>);
        forEachMember<T>([&](auto k) {
            constexpr Member<T> m = Record<T>::kMembers[k];
            if constexpr (m.field == Field::Boolean)
                out.push_back(nrbf::Primitive::boolean(record.*m.boolean));
            else if constexpr (m.field == Field::Int32)
                out.push_back(nrbf::Primitive::int32(record.*m.int32));
            else if constexpr (m.field == Field::Single)
                out.push_back(nrbf::Primitive::single(record.*m.single));
            else if constexpr (m.field == Field::String)
                out.push_back(string(record.*m.string));
            else
                out.push_back(nrbf::Ref{flagList(record.*m.flags)});
        });
        return out;
    }

    // A list of bool, keeping its capacity and change counter.
    uint32_t flagList(const FlagList& flags) {
        if (!boolList_) boolList_ = addClass(layout::boolListInfo());
        nrbf::ArrayNode a;
        a.element = MemberType::of(PrimitiveType::Boolean);
        a.length = flags.capacity();
        a.lengths = {a.length};
        a.raw.assign(static_cast<size_t>(a.length), 0);
        for (size_t k = 0; k < flags.size(); ++k) a.raw[k] = flags[k] ? 1 : 0;
        const uint32_t arr = array(std::move(a));
        return object(*boolList_, {nrbf::Ref{arr}, nrbf::Primitive::int32(static_cast<int>(flags.size())),
                                   nrbf::Primitive::int32(flags.version())});
    }

    // A list of records as a list built by appending them one by one to a new list.
    template <class T>
    uint32_t recordList(const std::vector<T>& records) {
        const std::string className(Record<T>::kName);
        const uint32_t listClass = addClass(layout::recordListInfo(className));
        const uint32_t recordClass = addClass(layout::classInfo<T>());
        const auto size = static_cast<int32_t>(records.size());
        const uint32_t list = object(listClass, {});
        nrbf::ArrayNode a;
        a.element = MemberType::userClass(className, gameLibrary());
        a.length = grownCapacity(records.size());
        a.lengths = {a.length};
        const uint32_t arr = array(std::move(a));
        for (int32_t i = 0; i < size; ++i) {
            const uint32_t rec = object(recordClass, values(records[static_cast<size_t>(i)]));
            std::get<nrbf::ArrayNode>(graph.nodes[arr].body).items.emplace_back(i, nrbf::Ref{rec});
        }
        std::get<nrbf::ClassNode>(graph.nodes[list].body).members = {
            nrbf::Ref{arr}, nrbf::Primitive::int32(size), nrbf::Primitive::int32(size)};
        return list;
    }

private:
    std::map<std::string, uint32_t> strings_;
    std::optional<uint32_t> boolList_;
};

Bytes finish(GraphBuilder& b, uint32_t root) {
    b.graph.root = root;
    return nrbf::encode(b.graph);
}


// ---------------------------------------------------------------------------------------------
// Reading

// The file is not what it should be: it is refused (and what can be kept is salvaged).
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A member or object that the damage of a cut or broken stream left unread.
struct NotRead {};
// A member read with its default: the class lacks it, or its value does not fit the field.
struct Defaulted {
    std::string note;
};

class Shape {
public:
    // `inputSize` bounds what the records may copy out of the graph; `partial`: the graph is
    // what was read of a stream that broke off.
    Shape(const nrbf::Graph& g, size_t inputSize, bool partial)
        : g_(g), partial_(partial), stringBudget_(layout::copiedStringBudget(inputSize)) {}

    // What was patched to read the file, each said once.
    std::vector<std::string> repairs;
    void repair(const std::string& what) {
        if (std::find(repairs.begin(), repairs.end(), what) == repairs.end()) repairs.push_back(what);
    }
    bool partial() const { return partial_; }

    const nrbf::ClassNode& root(const std::string& className) const {
        return record(nrbf::Value{nrbf::Ref{g_.root}}, className, "the root object");
    }

    // A record, whole or (in a broken stream) with the members read before the break.
    const nrbf::ClassNode& record(const Value& v, const std::string& className,
                                  const std::string& what) const {
        const nrbf::ClassNode* c = g_.classAt(v);
        if (!c) throw ShapeError(what + " is not a record of class " + className);
        const std::string& name = g_.classOf(*c).name;
        if (name != className)
            throw ShapeError(what + " is of class " + quoted(name) + ", not " + className);
        return *c;
    }

    // The index of member `name` in the class of `c`, or none.
    std::optional<size_t> indexOf(const nrbf::ClassNode& c, const std::string& name) const {
        const nrbf::ClassInfo& info = g_.classOf(c);
        for (size_t k = 0; k < info.memberNames.size(); ++k)
            if (info.memberNames[k] == name) return k;
        return std::nullopt;
    }

    const Value& member(const nrbf::ClassNode& c, const std::string& name) const {
        const std::optional<size_t> k = indexOf(c, name);
        if (!k) throw Defaulted{g_.classOf(c).name + " has no member " + quoted(name)};
        if (*k >= c.members.size()) throw NotRead{};
        return c.members[*k];
    }

    const nrbf::Primitive& primitive(const nrbf::ClassNode& c, const std::string& name,
                                     PrimitiveType type) const {
        const auto* p = std::get_if<nrbf::Primitive>(&member(c, name));
        if (!p || p->type != type) throw wrongType(c, name, nrbf::primitiveName(type));
        return *p;
    }
    // An Int32 member stored as an integer of another width is taken when its value fits.
    int int32(const nrbf::ClassNode& c, const std::string& name) {
        const auto* p = std::get_if<nrbf::Primitive>(&member(c, name));
        if (!p) throw wrongType(c, name, "Int32");
        if (p->type == PrimitiveType::Int32) return p->asInt32();
        const std::optional<int64_t> v = integerValue(*p);
        if (!v) throw wrongType(c, name, "Int32");
        const std::string stored = quoted(name) + " of " + g_.classOf(c).name + " is stored as " +
                                   nrbf::primitiveName(p->type);
        if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
            throw Defaulted{stored + " and its value " + std::to_string(*v) +
                            " does not fit Int32"};
        repair(stored + "; its value is taken");
        return static_cast<int>(*v);
    }
    bool boolean(const nrbf::ClassNode& c, const std::string& name) const {
        return primitive(c, name, PrimitiveType::Boolean).asBool();
    }
    float single(const nrbf::ClassNode& c, const std::string& name) const {
        return primitive(c, name, PrimitiveType::Single).asSingle();
    }
    std::optional<std::string> string(const nrbf::ClassNode& c, const std::string& name) const {
        const Value& v = member(c, name);
        if (std::holds_alternative<nrbf::Null>(v)) return std::nullopt;
        unread(v);
        const nrbf::StringNode* s = g_.stringAt(v);
        if (!s)
            throw ShapeError("member " + quoted(name) + " of " + g_.classOf(c).name +
                             " is not a string");
        if (s->value.size() > stringBudget_)
            throw ShapeError("strings are shared by more records than the file can account for");
        stringBudget_ -= s->value.size();
        return s->value;
    }

    // A generic list of `element` whose class name (before the library) is as given; returns
    // the backing array and the entry count, both checked.
    std::pair<const nrbf::ArrayNode*, int32_t> list(const Value& v,
                                                    const std::string& element) const {
        unread(v);
        const nrbf::ClassNode* c = g_.classAt(v);
        const std::string want = std::string(layout::kListPrefix) + element + ",";
        if (!c || g_.classOf(*c).name.rfind(want, 0) != 0)
            throw ShapeError("the list is not a list of " + element + describe(v));
        const int32_t size = primitive(*c, "_size", PrimitiveType::Int32).asInt32();
        const Value& items = member(*c, "_items");
        unread(items);
        const nrbf::ArrayNode* a = g_.arrayAt(items);
        if (std::holds_alternative<nrbf::Null>(items)) {
            if (size != 0) throw ShapeError("the list has no entries but counts " + count(size));
            return {nullptr, 0};
        }
        if (!a || a->lengths.size() != 1) throw ShapeError("the list's entries are not an array");
        if (size < 0 || size > a->length)
            throw ShapeError("the list counts " + count(size) + " but holds " +
                             std::to_string(a->length) + " slots");
        return {a, size};
    }

    // The first `size` entries of a record list, every one a record of `className`, up to the
    // first that is null or was not read whole (which `error` then names, if the graph is
    // whole).
    std::vector<const nrbf::ClassNode*> records(const Value& v, const std::string& className,
                                                int32_t& size, std::string& error) const {
        auto [a, counted] = list(v, className);
        size = counted;
        std::vector<const nrbf::ClassNode*> out;
        if (!a) return out;
        if (a->element.binary == BinaryType::Primitive)
            throw ShapeError("the " + className + " list's entries are not records");
        // Null slots are not stored: nothing is reserved for more entries than the array holds.
        out.reserve(std::min(a->items.size(), static_cast<size_t>(size)));
        int32_t next = 0;
        for (const auto& [index, value] : a->items) {
            if (index >= size || index != next || std::holds_alternative<nrbf::Null>(value)) break;
            const nrbf::Node* n = node(value);
            if (partial_ && (!n || !n->whole)) return out;
            out.push_back(&record(value, className, "entry " + std::to_string(index)));
            ++next;
        }
        if (next < size && !partial_)
            error = "entry " + std::to_string(next) + " of the " + className + " list is null";
        return out;
    }

    FlagList flags(const Value& v) const {
        if (std::holds_alternative<nrbf::Null>(v)) return FlagList{};
        auto [a, size] = list(v, "System.Boolean");
        if (!a) return FlagList{};
        if (a->element.binary != BinaryType::Primitive ||
            a->element.primitive != PrimitiveType::Boolean)
            throw ShapeError("the coupon list's entries are not Booleans");
        std::vector<bool> flags(static_cast<size_t>(size));
        for (int32_t k = 0; k < size; ++k) flags[static_cast<size_t>(k)] = a->raw[k] != 0;
        const nrbf::ClassNode* c = g_.classAt(v);
        int32_t version = size;
        const nrbf::ClassInfo& info = g_.classOf(*c);
        for (size_t k = 0; k < info.memberNames.size() && k < c->members.size(); ++k)
            if (info.memberNames[k] == "_version")
                if (const auto* p = std::get_if<nrbf::Primitive>(&c->members[k]);
                    p && p->type == PrimitiveType::Int32)
                    version = p->asInt32();
        return FlagList(std::move(flags), a->length, version);
    }

private:
    const nrbf::Graph& g_;
    bool partial_;
    mutable size_t stringBudget_;

    const nrbf::Node* node(const Value& v) const {
        const auto* r = std::get_if<nrbf::Ref>(&v);
        return r && r->node < g_.nodes.size() ? &g_.nodes[r->node] : nullptr;
    }
    // In what a broken stream left, an object that was never reached or not read to its end
    // counts as not read.
    void unread(const Value& v) const {
        if (!partial_ || !std::holds_alternative<nrbf::Ref>(v)) return;
        const nrbf::Node* n = node(v);
        if (!n || !n->whole) throw NotRead{};
    }
    std::string describe(const Value& v) const {
        const nrbf::ClassNode* c = g_.classAt(v);
        return c ? " but of class " + quoted(g_.classOf(*c).name) : "";
    }
    ShapeError wrongType(const nrbf::ClassNode& c, const std::string& name, const char* type) const {
        return ShapeError("member " + quoted(name) + " of " + g_.classOf(c).name +
                          " is not of type " + type);
    }
    static std::optional<int64_t> integerValue(const nrbf::Primitive& p) {
        switch (p.type) {
        case PrimitiveType::Byte: return static_cast<int64_t>(static_cast<uint8_t>(p.bits));
        case PrimitiveType::SByte: return static_cast<int64_t>(static_cast<int8_t>(p.bits));
        case PrimitiveType::Int16: return static_cast<int64_t>(static_cast<int16_t>(p.bits));
        case PrimitiveType::UInt16: return static_cast<int64_t>(static_cast<uint16_t>(p.bits));
        case PrimitiveType::Int32: return static_cast<int64_t>(static_cast<int32_t>(p.bits));
        case PrimitiveType::UInt32: return static_cast<int64_t>(static_cast<uint32_t>(p.bits));
        case PrimitiveType::Int64: return static_cast<int64_t>(p.bits);
        case PrimitiveType::UInt64:
            if (p.bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return std::numeric_limits<int64_t>::max();   // beyond any field: not taken
            return static_cast<int64_t>(p.bits);
        default: return std::nullopt;
        }
    }
    static std::string quoted(const std::string& s) { return "\"" + s + "\""; }
    static std::string count(int32_t n) { return std::to_string(n) + " entries"; }
};

// One record of class T, every member found by name and checked against the table. A member
// that cannot be taken keeps its default: the first that is not of its type is named in
// `error` (the file is then refused, and the record is what is salvaged); one the class lacks,
// or whose value does not fit, is a repair. Returns how many members were taken from the file.
template <class T>
size_t fromRecord(Shape& s, const nrbf::ClassNode& c, const nrbf::Graph& g, T& record,
                  std::string& error) {
    size_t taken = 0;
    std::optional<size_t> last;
    bool reordered = false;
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        const std::string name(m.name);
        if (const std::optional<size_t> at = s.indexOf(c, name)) {
            if (last && *at < *last) reordered = true;
            last = at;
        }
        try {
            if constexpr (m.field == Field::Boolean)
                record.*m.boolean = s.boolean(c, name);
            else if constexpr (m.field == Field::Int32)
                record.*m.int32 = s.int32(c, name);
            else if constexpr (m.field == Field::Single)
                record.*m.single = s.single(c, name);
            else if constexpr (m.field == Field::String)
                record.*m.string = s.string(c, name);
            else
                record.*m.flags = s.flags(s.member(c, name));
            ++taken;
        } catch (const Defaulted& d) {
            s.repair(d.note + ": default kept");
        } catch (const NotRead&) {
        } catch (const ShapeError& e) {
            if (error.empty()) error = e.what();
        }
    });
    if (reordered) s.repair("the members of " + g.classOf(c).name + " are in another order");
    return taken;
}

// Reads the stream and hands its graph, or what a broken stream left of it, to `build`, which
// fills `out.value` (or, for a partial graph, what is salvaged) and throws ShapeError for a
// file that is not the records at all.
template <class T, class Build>
Decoded<T> decodeWith(ByteView bytes, Build build) {
    nrbf::DecodeResult r = nrbf::decode(bytes);
    Decoded<T> out;
    const nrbf::Graph* g = r.graph ? &*r.graph : r.partial ? &*r.partial : nullptr;
    if (!g) {
        out.error = r.error;
        return out;
    }
    Shape s(*g, bytes.size(), !r.graph);
    std::string memberError;
    T records{};
    try {
        out.kept = build(s, *g, records, memberError);
    } catch (const ShapeError& e) {
        out.error = r.graph ? e.what() : r.error;
        return out;
    } catch (const NotRead&) {   // the damage came before the root record
        out.error = r.error;
        return out;
    } catch (const Defaulted& d) {   // the list lacks a member that it cannot do without
        out.error = d.note;
        return out;
    }
    if (!r.graph || !memberError.empty()) {
        out.error = r.graph ? memberError : r.error;
        out.salvaged = std::move(records);
        return out;
    }
    out.value = std::move(records);
    out.kept.clear();
    out.repairs = std::move(s.repairs);
    if (r.trailingBytes)
        out.repairs.push_back(std::to_string(r.trailingBytes) +
                              " bytes after the end record ignored");
    return out;
}

template <class T>
Bytes encodeRoot(const T& record) {
    GraphBuilder b;
    const uint32_t cls = b.addClass(layout::classInfo<T>());
    return finish(b, b.object(cls, b.values(record)));
}

template <class T>
Bytes encodeList(const std::vector<T>& records) {
    GraphBuilder b;
    return finish(b, b.recordList(records));
}

template <class T>
Decoded<T> decodeRoot(ByteView bytes) {
    return decodeWith<T>(bytes, [](Shape& s, const nrbf::Graph& g, T& record, std::string& error) {
        const size_t taken = fromRecord(s, s.root(std::string(Record<T>::kName)), g, record, error);
        return std::to_string(taken) + " of " + std::to_string(kMemberCount<T>) +
               " members of " + std::string(Record<T>::kName);
    });
}

template <class T>
Decoded<std::vector<T>> decodeList(ByteView bytes) {
    return decodeWith<std::vector<T>>(bytes, [](Shape& s, const nrbf::Graph& g,
                                                std::vector<T>& out, std::string& error) {
        const std::string name(Record<T>::kName);
        int32_t size = 0;
        const auto entries = s.records(nrbf::Value{nrbf::Ref{g.root}}, name, size, error);
        for (const nrbf::ClassNode* c : entries) {
            T record;
            fromRecord(s, *c, g, record, error);
            out.push_back(std::move(record));
        }
        return std::to_string(out.size()) + " of " + std::to_string(size) + " " + name +
               " records";
    });
}

}  // namespace

Bytes encodePlayer(const Player& p) { return encodeRoot(p); }
Bytes encodeOption(const Option& o) { return encodeRoot(o); }
Bytes encodeCats(const std::vector<Cats>& cats) { return encodeList(cats); }
Bytes encodeCans(const std::vector<CanData>& cans) { return encodeList(cans); }
Bytes encodeItems(const std::vector<Items>& items) { return encodeList(items); }
Bytes encodeQuests(const std::vector<Quest>& quests) { return encodeList(quests); }

Decoded<Player> decodePlayer(ByteView bytes) { return decodeRoot<Player>(bytes); }
Decoded<Option> decodeOption(ByteView bytes) { return decodeRoot<Option>(bytes); }
Decoded<std::vector<Cats>> decodeCats(ByteView bytes) { return decodeList<Cats>(bytes); }
Decoded<std::vector<CanData>> decodeCans(ByteView bytes) { return decodeList<CanData>(bytes); }
Decoded<std::vector<Items>> decodeItems(ByteView bytes) { return decodeList<Items>(bytes); }
Decoded<std::vector<Quest>> decodeQuests(ByteView bytes) { return decodeList<Quest>(bytes); }

}  // namespace state::general
