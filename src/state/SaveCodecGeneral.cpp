#include "state/SaveCodecGeneral.h"

#include <map>
#include <stdexcept>

#include "state/NrbfReader.h"
#include "state/NrbfWriter.h"
#include "state/SaveCodecLayout.h"

namespace state::general {
namespace {

using layout::Members;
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

    uint32_t userClass(const std::string& name, const Members& members) {
        return cls(name, gameLibrary(), members);
    }
    uint32_t systemClass(const std::string& name, const Members& members) {
        return cls(name, {}, members);
    }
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

    // A list of records as a list built by appending them one by one to a new list.
    template <class T, class Values>
    uint32_t recordList(const std::string& className, const std::vector<T>& records,
                        const Members& members, Values values) {
        const uint32_t listClass =
            systemClass(layout::recordListName(className), layout::recordListMembers(className));
        const uint32_t recordClass = userClass(className, members);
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

    uint32_t cls(const std::string& name, std::string library, const Members& members) {
        nrbf::ClassInfo info;
        info.name = name;
        info.library = std::move(library);
        for (const auto& [n, t] : members) {
            info.memberNames.push_back(n);
            info.memberTypes.push_back(t);
        }
        return graph.addClass(std::move(info));
    }
};

Bytes finish(GraphBuilder& b, uint32_t root) {
    b.graph.root = root;
    return nrbf::encode(b.graph);
}

Value vi(int v) { return nrbf::Primitive::int32(v); }
Value vb(bool v) { return nrbf::Primitive::boolean(v); }
Value vf(float v) { return nrbf::Primitive::single(v); }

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

template <class T, class FromRecord>
Decoded<std::vector<T>> decodeList(ByteView bytes, const std::string& className,
                                   FromRecord from) {
    return decodeWith<std::vector<T>>(bytes, [&](const Shape& s, const nrbf::Graph& g) {
        std::vector<T> out;
        for (const nrbf::ClassNode* c : s.records(nrbf::Value{nrbf::Ref{g.root}}, className))
            out.push_back(from(s, *c));
        return out;
    });
}

}  // namespace

Bytes encodePlayer(const Player& p) {
    GraphBuilder b;
    const uint32_t playerClass = b.userClass("Player", layout::playerMembers());
    const uint32_t listClass = b.systemClass(layout::boolListName(), layout::boolListMembers());
    const state::FlagList& c = p.coupon;
    nrbf::ArrayNode a;
    a.element = MemberType::of(PrimitiveType::Boolean);
    a.length = c.capacity();
    a.lengths = {a.length};
    a.raw.assign(static_cast<size_t>(a.length), 0);
    for (size_t k = 0; k < c.size(); ++k) a.raw[k] = c[k] ? 1 : 0;
    const uint32_t arr = b.array(std::move(a));
    const uint32_t list = b.object(listClass, {nrbf::Ref{arr},
                                               vi(static_cast<int>(c.size())), vi(c.version())});
    const uint32_t root = b.object(
        playerClass,
        {vb(p.newPlayer), vb(p.tutorial), vi(p.Gold), vi(p.Dia), vi(p.getTotalGold()),
         vi(p.getTotalDia()), vi(p.Life), vi(p.maxLife), vi(p.curCan), vi(p.totalCan), vi(p.bestCan),
         vi(p.failCan), vi(p.brokenheart), vi(p.exp), vi(p.awareness), vi(p.achRate),
         vb(p.resetGameFlag), vi(p.stage), vi(p.catNum), vi(p.maxCatNum), vi(p.tablecloth),
         vi(p.curMap), vi(p.curDay), nrbf::Ref{list}});
    return finish(b, root);
}

Bytes encodeOption(const Option& o) {
    GraphBuilder b;
    const uint32_t cls = b.userClass("Option", layout::optionMembers());
    return finish(b, b.object(cls, {vf(o.bgmVol), vf(o.seVol), vf(o.uiseVol), vb(o.vib),
                                     vb(o.uiGuide)}));
}

Bytes encodeCats(const std::vector<Cats>& cats) {
    GraphBuilder b;
    return finish(b, b.recordList("Cats", cats, layout::catsMembers(), [](const Cats& c) {
        return std::vector<Value>{vi(c.exp), vi(c.level), vi(c.maxExp), vb(c.openFlag)};
    }));
}

Bytes encodeCans(const std::vector<CanData>& cans) {
    GraphBuilder b;
    return finish(b, b.recordList("CanData", cans, layout::canMembers(), [](const CanData& c) {
        return std::vector<Value>{vb(c.openFlag), vi(c.curLevel)};
    }));
}

Bytes encodeItems(const std::vector<Items>& items) {
    GraphBuilder b;
    return finish(b, b.recordList("Items", items, layout::itemsMembers(), [&b](const Items& it) {
        // The name is written before the type, so strings get their ids in that order.
        Value name = b.string(it.name);
        Value type = b.string(it.type);
        return std::vector<Value>{name, type, vi(it.possession)};
    }));
}

Bytes encodeQuests(const std::vector<Quest>& quests) {
    GraphBuilder b;
    return finish(b, b.recordList("Quest", quests, layout::questMembers(), [&b](const Quest& q) {
        return std::vector<Value>{b.string(q.name), vi(q.step), vb(q.clear)};
    }));
}

Decoded<Player> decodePlayer(ByteView bytes) {
    return decodeWith<Player>(bytes, [](const Shape& s, const nrbf::Graph&) {
        const nrbf::ClassNode& c = s.root("Player");
        Player p;
        p.Load(s.int32(c, "Gold"), s.int32(c, "Dia"), s.int32(c, "TotalGold"),
               s.int32(c, "TotalDia"), s.int32(c, "Life"), s.int32(c, "maxLife"),
               s.int32(c, "exp"), s.int32(c, "awareness"), s.int32(c, "achRate"),
               s.boolean(c, "resetGameFlag"), s.int32(c, "stage"), s.int32(c, "catNum"),
               s.int32(c, "maxCatNum"), s.int32(c, "curCan"), s.int32(c, "totalCan"),
               s.int32(c, "bestCan"), s.boolean(c, "newPlayer"), s.int32(c, "failCan"),
               s.int32(c, "brokenheart"), s.int32(c, "tablecloth"), s.int32(c, "curMap"),
               s.int32(c, "curDay"), s.boolean(c, "tutorial"), s.flags(s.member(c, "coupon")));
        return p;
    });
}

Decoded<Option> decodeOption(ByteView bytes) {
    return decodeWith<Option>(bytes, [](const Shape& s, const nrbf::Graph&) {
        const nrbf::ClassNode& c = s.root("Option");
        Option o;
        o.Load(s.single(c, "bgmVol"), s.single(c, "seVol"), s.single(c, "uiseVol"),
               s.boolean(c, "vib"), s.boolean(c, "uiGuide"));
        return o;
    });
}

Decoded<std::vector<Cats>> decodeCats(ByteView bytes) {
    return decodeList<Cats>(bytes, "Cats", [](const Shape& s, const nrbf::ClassNode& c) {
        Cats cat;
        cat.exp = s.int32(c, "exp");
        cat.level = s.int32(c, "level");
        cat.maxExp = s.int32(c, "maxExp");
        cat.openFlag = s.boolean(c, "openFlag");
        return cat;
    });
}

Decoded<std::vector<CanData>> decodeCans(ByteView bytes) {
    return decodeList<CanData>(bytes, "CanData", [](const Shape& s, const nrbf::ClassNode& c) {
        CanData can;
        can.openFlag = s.boolean(c, "openFlag");
        can.curLevel = s.int32(c, "curLevel");
        return can;
    });
}

Decoded<std::vector<Items>> decodeItems(ByteView bytes) {
    return decodeList<Items>(bytes, "Items", [](const Shape& s, const nrbf::ClassNode& c) {
        Items it;
        it.name = s.string(c, "name");
        it.type = s.string(c, "type");
        it.possession = s.int32(c, "possession");
        return it;
    });
}

Decoded<std::vector<Quest>> decodeQuests(ByteView bytes) {
    return decodeList<Quest>(bytes, "Quest", [](const Shape& s, const nrbf::ClassNode& c) {
        Quest q;
        q.name = s.string(c, "name");
        q.step = s.int32(c, "step");
        q.clear = s.boolean(c, "clear");
        return q;
    });
}

}  // namespace state::general
