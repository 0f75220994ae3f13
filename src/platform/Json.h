#pragma once
// The project's one JSON value type: build a value, write it on one line, parse it back.
// Objects keep their keys in insertion order so dumps are stable and diffable. The text itself,
// both ways, is nlohmann's JSON library (its ordered_json keeps that order); this type is the
// small, never-throwing tree the game builds and reads.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace plat {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;
    enum class Type { Null, Bool, Int, Number, String, Array, Object };

    Json() = default;                       // null
    Json(std::nullptr_t) {}
    Json(bool b) : v_(b) {}
    Json(int i) : v_(static_cast<int64_t>(i)) {}
    Json(long i) : v_(static_cast<int64_t>(i)) {}
    Json(long long i) : v_(static_cast<int64_t>(i)) {}
    Json(unsigned i) : v_(static_cast<int64_t>(i)) {}
    Json(unsigned long i) : v_(static_cast<int64_t>(i)) {}
    Json(unsigned long long i) : v_(static_cast<int64_t>(i)) {}
    Json(double d) : v_(d) {}
    Json(float f) : v_(static_cast<double>(f)) {}
    Json(const char* s) : v_(std::string(s)) {}
    Json(std::string s) : v_(std::move(s)) {}
    Json(std::string_view s) : v_(std::string(s)) {}
    Json(Array a) : v_(std::move(a)) {}
    Json(Object o) : v_(std::move(o)) {}

    static Json array() { return Json(Array{}); }
    static Json object() { return Json(Object{}); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Int || type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // Accessors return a neutral value (false, 0, "", empty) on the wrong type.
    bool asBool() const;
    int64_t asInt() const;
    double asNumber() const;
    const std::string& asString() const;
    const Array& asArray() const;
    const Object& asObject() const;

    // Object access: operator[] on a null value makes it an object; set() replaces a key.
    Json& operator[](const std::string& key);
    Json& set(const std::string& key, Json value);
    const Json* find(const std::string& key) const;   // null if absent or not an object
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    // Array access: push() on a null value makes it an array.
    Json& push(Json value);
    size_t size() const;                               // elements or keys; 0 otherwise
    const Json& at(size_t i) const;                    // a null value when out of range

    // One line, no spaces; numbers written so they read back the same, a double holding a whole
    // number as that integer ("60", not "60.0"); bytes that are not UTF-8 come out as U+FFFD.
    std::string dump() const;
    // Strict parse of a whole document (RFC 8259, UTF-8, nesting at most 200 deep); nullopt and
    // an error message with the line and column on bad input.
    static std::optional<Json> parse(std::string_view text, std::string* error = nullptr);

    bool operator==(const Json& o) const { return v_ == o.v_; }

private:
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, Array, Object> v_{nullptr};
};

}  // namespace plat
