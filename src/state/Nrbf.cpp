/*
 * Holds the type facts and graph operations that readers and writers of NRBF data share. The add
 * functions append to the graph's two vectors and return the new index, which stays valid as the
 * vectors grow, while a pointer or reference into them may not. The typed lookups go from a Value
 * back to the node it refers to.
 */
#include "state/Nrbf.h"

#include "platform/Portability.h"

namespace nrbf {

size_t primitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        // The reader's array code takes 0 to mean that elements must be decoded one by one instead
        // of copied as length * size bytes.
        return 0;
    }
}

bool isValuePrimitive(PrimitiveType type) {
    // Char and Decimal are raw values too, but their size of 0 would shut them out, so they are
    // named.
    return primitiveSize(type) != 0 || type == PrimitiveType::Char ||
           type == PrimitiveType::Decimal;
}

const char* primitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    }
    return "unknown";
}

Primitive Primitive::single(float f) {
    // Copies the bit pattern rather than converting the number: 1.0f is kept as 0x3F800000, with
    // the upper 32 bits zero.
    return {PrimitiveType::Single, plat::bitCast<uint32_t>(f), {}};
}

float Primitive::asSingle() const {
    return plat::bitCast<float>(static_cast<uint32_t>(bits));
}

uint32_t Graph::addClass(ClassInfo info) {
    classes.push_back(std::move(info));
    return static_cast<uint32_t>(classes.size() - 1);
}

uint32_t Graph::addNode(Node node) {
    nodes.push_back(std::move(node));
    return static_cast<uint32_t>(nodes.size() - 1);
}

uint32_t Graph::addString(std::string value) {
    // The node gets id 0 because it was built, not read, and counts as whole by default.
    return addNode(Node{0, StringNode{std::move(value)}});
}

namespace {
template <class T>
const T* nodeAs(const Graph& g, const Value& v) {
    const Ref* r = std::get_if<Ref>(&v);
    // The range check matters for a partly read graph, whose root may be nodes.size(). That, a
    // value that is no reference and a node of another kind all give null.
    if (!r || r->node >= g.nodes.size()) return nullptr;
    return std::get_if<T>(&g.nodes[r->node].body);
}
}  // namespace

const StringNode* Graph::stringAt(const Value& v) const { return nodeAs<StringNode>(*this, v); }
const ClassNode* Graph::classAt(const Value& v) const { return nodeAs<ClassNode>(*this, v); }
const ArrayNode* Graph::arrayAt(const Value& v) const { return nodeAs<ArrayNode>(*this, v); }

}  // namespace nrbf
