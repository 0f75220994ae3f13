#pragma once
// MS-NRBF object graphs in memory: what the save-file writer emits and what the reader builds.
// The graph is an arena of nodes; references are node indexes, so cyclic or shared graphs read
// from a file need no ownership games.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayKind : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Byte size of a fixed-size primitive, 0 for Char and Decimal (variable) and for Null and String
// (not primitives that can stand as raw values).
size_t primitiveSize(PrimitiveType type);
bool isValuePrimitive(PrimitiveType type);   // may appear as a raw value
const char* primitiveName(PrimitiveType type);

// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class: the library's full name

    static MemberType of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType string() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static MemberType systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static MemberType userClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
    }
    static MemberType primitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, {}, {}};
    }
    bool operator==(const MemberType&) const = default;
};

struct ClassInfo {
    std::string name;
    std::string library;                   // empty: the system library
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;   // empty when the stream carried no member types
};

struct Null {};
// A primitive value. Fixed-size types keep their little-endian bits in `bits`; Char keeps its
// UTF-8 bytes and Decimal its text in `text`.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    uint64_t bits = 0;
    std::string text;

    static Primitive boolean(bool b) { return {PrimitiveType::Boolean, b ? 1u : 0u, {}}; }
    static Primitive int32(int32_t v) {
        return {PrimitiveType::Int32, static_cast<uint32_t>(v), {}};
    }
    static Primitive single(float f);
    bool asBool() const { return bits != 0; }
    int32_t asInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    float asSingle() const;
};
struct Ref {
    uint32_t node = 0;
};
using Value = std::variant<Null, Primitive, Ref>;

struct StringNode {
    std::string value;
};
struct ClassNode {
    uint32_t classIndex = 0;
    std::vector<Value> members;   // in the class's member order
};
struct ArrayNode {
    ArrayKind kind = ArrayKind::Single;
    MemberType element;
    std::vector<int32_t> lengths;      // one per dimension
    std::vector<int32_t> lowerBounds;  // Offset kinds only
    int32_t length = 0;                // all elements, over every dimension
    // Fixed-size primitive elements: length * primitiveSize bytes, as stored.
    std::vector<uint8_t> raw;
    // Every other element kind: the elements that are not null, by index, in index order.
    std::vector<std::pair<int32_t, Value>> items;
};
// A node that a reference named before its record was read; never left in a finished graph.
struct Pending {};

struct Node {
    int32_t id = 0;   // the object id of the stream that the node was read from (0 when built)
    std::variant<Pending, StringNode, ClassNode, ArrayNode> body;
    // False for a record that a damaged stream cut off: in what the reader kept of such a stream
    // a class record may hold only the members read before the damage.
    bool whole = true;
};

struct Graph {
    std::vector<ClassInfo> classes;
    std::vector<Node> nodes;
    uint32_t root = 0;

    uint32_t addClass(ClassInfo info);
    uint32_t addNode(Node node);
    uint32_t addString(std::string value);

    const StringNode* stringAt(const Value& v) const;
    const ClassNode* classAt(const Value& v) const;
    const ArrayNode* arrayAt(const Value& v) const;
    const ClassInfo& classOf(const ClassNode& c) const { return classes[c.classIndex]; }
};

}  // namespace nrbf
