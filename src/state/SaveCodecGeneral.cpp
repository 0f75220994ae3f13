#include "state/SaveCodecGeneral.h"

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

struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Shape {
public:
    // `inputSize` bounds what the records may copy out of the graph.
    Shape(const nrbf::Graph& g, size_t inputSize)
        : g_(g), stringBudget_(layout::copiedStringBudget(inputSize)) {}

    const nrbf::ClassNode& root(const std::string& className) const {
        return record(nrbf::Value{nrbf::Ref{g_.root}}, className, "the root object");
    }

    const nrbf::ClassNode& record(const Value& v, const std::string& className,
                                  const std::string& what) const {
        const nrbf::ClassNode* c = g_.classAt(v);
        if (!c) throw ShapeError(what + " is not a record of class " + className);
        const std::string& name = g_.classOf(*c).name;
        if (name != className)
            throw ShapeError(what + " is of class " + quoted(name) + ", not " + className);
        return *c;
    }

    const Value& member(const nrbf::ClassNode& c, const std::string& name) const {
        const nrbf::ClassInfo& info = g_.classOf(c);
        for (size_t k = 0; k < info.memberNames.size(); ++k)
            if (info.memberNames[k] == name) return c.members[k];
        throw ShapeError(info.name + " has no member " + quoted(name));
    }

    const nrbf::Primitive& primitive(const nrbf::ClassNode& c, const std::string& name,
                                     PrimitiveType type) const {
        const auto* p = std::get_if<nrbf::Primitive>(&member(c, name));
        if (!p || p->type != type)
            throw ShapeError("member " + quoted(name) + " of " + g_.classOf(c).name +
                             " is not of type " + nrbf::primitiveName(type));
        return *p;
    }
    int int32(const nrbf::ClassNode& c, const std::string& name) const {
        return primitive(c, name, PrimitiveType::Int32).asInt32();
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
        const nrbf::ClassNode* c = g_.classAt(v);
        const std::string want = std::string(layout::kListPrefix) + element + ",";
        if (!c || g_.classOf(*c).name.rfind(want, 0) != 0)
            throw ShapeError("the list is not a list of " + element);
        const int32_t size = int32(*c, "_size");
        const Value& items = member(*c, "_items");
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

    // The first `size` entries of a record list, every one a record of `className`.
    std::vector<const nrbf::ClassNode*> records(const Value& v,
                                                const std::string& className) const {
        auto [a, size] = list(v, className);
        std::vector<const nrbf::ClassNode*> out;
        if (!a) return out;
        if (a->element.binary == BinaryType::Primitive)
            throw ShapeError("the " + className + " list's entries are not records");
        // Null slots are not stored, so a list that counts more entries than the array holds
        // records is refused before anything is allocated for it.
        int32_t present = 0;
        for (const auto& [index, value] : a->items)
            if (index < size && !std::holds_alternative<nrbf::Null>(value)) ++present;
        if (present != size)
            throw ShapeError("entry " + std::to_string(firstGap(*a, size)) + " of the " +
                             className + " list is null");
        out.reserve(static_cast<size_t>(size));
        for (const auto& [index, value] : a->items) {
            if (index >= size) break;
            out.push_back(&record(value, className, "entry " + std::to_string(index)));
        }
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
        for (size_t k = 0; k < info.memberNames.size(); ++k)
            if (info.memberNames[k] == "_version")
                if (const auto* p = std::get_if<nrbf::Primitive>(&c->members[k]);
                    p && p->type == PrimitiveType::Int32)
                    version = p->asInt32();
        return FlagList(std::move(flags), a->length, version);
    }

private:
    const nrbf::Graph& g_;
    mutable size_t stringBudget_;

    static std::string quoted(const std::string& s) { return "\"" + s + "\""; }
    static std::string count(int32_t n) { return std::to_string(n) + " entries"; }
    static int32_t firstGap(const nrbf::ArrayNode& a, int32_t size) {
        int32_t expect = 0;
        for (const auto& [index, value] : a.items) {
            if (index != expect || std::holds_alternative<nrbf::Null>(value)) break;
            ++expect;
        }
        return expect < size ? expect : 0;
    }
};

template <class T, class Build>
Decoded<T> decodeWith(ByteView bytes, Build build) {
    nrbf::DecodeResult r = nrbf::decode(bytes);
    if (!r.graph) return {std::nullopt, r.error};
    try {
        return {build(Shape(*r.graph, bytes.size()), *r.graph), {}};
    } catch (const ShapeError& e) {
        return {std::nullopt, e.what()};
    }
}

// One record of class T, every member found by name and checked against the table.
template <class T>
T fromRecord(const Shape& s, const nrbf::ClassNode& c) {
    T record;
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        const std::string name(m.name);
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
    });
    return record;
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
    return decodeWith<T>(bytes, [](const Shape& s, const nrbf::Graph&) {
        return fromRecord<T>(s, s.root(std::string(Record<T>::kName)));
    });
}

template <class T>
Decoded<std::vector<T>> decodeList(ByteView bytes) {
    return decodeWith<std::vector<T>>(bytes, [&](const Shape& s, const nrbf::Graph& g) {
        std::vector<T> out;
        for (const nrbf::ClassNode* c :
             s.records(nrbf::Value{nrbf::Ref{g.root}}, std::string(Record<T>::kName)))
            out.push_back(fromRecord<T>(s, *c));
        return out;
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
