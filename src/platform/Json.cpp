#include "Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace plat {

namespace {
const std::string kEmptyString;
const Json::Array kEmptyArray;
const Json::Object kEmptyObject;
const Json kNull;

using Text = nlohmann::ordered_json;

// Deeper than any document the game writes; a bound so that hostile input cannot make the tree
// (and its recursive copies and destruction) arbitrarily deep.
constexpr size_t kMaxDepth = 200;

// A double that holds a whole number within int64 is written as that integer: dumps have always
// shown a float such as a volume of 0 or a cool-down of 60 without a fraction, and scripts
// compare those lines as text.
bool wholeInt64(double d) {
    return d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}

Text toText(const Json& v) {
    switch (v.type()) {
        case Json::Type::Null: return nullptr;
        case Json::Type::Bool: return v.asBool();
        case Json::Type::Int: return v.asInt();
        case Json::Type::Number: {
            const double d = v.asNumber();
            if (!std::isfinite(d)) return nullptr;   // JSON has no infinities or NaN
            if (wholeInt64(d)) return static_cast<int64_t>(d);
            return d;
        }
        case Json::Type::String: return v.asString();
        case Json::Type::Array: {
            Text a = Text::array();
            for (const auto& e : v.asArray()) a.push_back(toText(e));
            return a;
        }
        case Json::Type::Object: {
            Text o = Text::object();
            for (const auto& [k, e] : v.asObject()) o.emplace(k, toText(e));
            return o;
        }
    }
    return nullptr;
}

// Builds our tree straight from the library's parse events, so a document is never held twice
// and the nesting bound applies while reading.
class TreeBuilder {
public:
    using Int = Text::number_integer_t;
    using Unsigned = Text::number_unsigned_t;
    using Float = Text::number_float_t;

    bool null() { return value(Json()); }
    bool boolean(bool b) { return value(Json(b)); }
    bool number_integer(Int i) { return value(Json(static_cast<long long>(i))); }
    bool number_unsigned(Unsigned u) {
        // Past int64 the number is kept as the nearest double, as any JSON reader would.
        if (u <= static_cast<Unsigned>(std::numeric_limits<int64_t>::max())) return value(Json(static_cast<long long>(u)));
        return value(Json(static_cast<double>(u)));
    }
    bool number_float(Float d, const std::string&) { return value(Json(d)); }   // 1e999 is the library's error
    bool string(std::string& s) { return value(Json(std::move(s))); }
    bool binary(Text::binary_t&) { return false; }   // never produced by JSON text
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        fail(e.what());
        return false;
    }

    Json& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    bool value(Json v) {
        place(std::move(v));
        return true;
    }
    // Where the next value goes: the root, the end of the open array, or the open object's key.
    Json* place(Json v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.isArray()) return &parent.push(std::move(v));
        Json& slot = parent[key_];   // a repeated key keeps its first place and takes the last value
        slot = std::move(v);
        return &slot;
    }
    bool open(Json container) {
        if (open_.size() >= kMaxDepth) {
            fail("nested more than " + std::to_string(kMaxDepth) + " deep");
            return false;
        }
        // Pointers stay valid: a container only grows while it is the innermost open one.
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }
    void fail(std::string message) {
        // The library's messages start with its own exception id; the rest says what and where.
        const std::string prefix = "[json.exception.";
        if (message.rfind(prefix, 0) == 0)
            if (const size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
        if (error_.empty()) error_ = std::move(message);
    }

    Json root_;
    std::vector<Json*> open_;
    std::string key_;
    std::string error_;
};
}  // namespace

bool Json::asBool() const { return isBool() ? std::get<bool>(v_) : false; }
int64_t Json::asInt() const {
    if (type() == Type::Int) return std::get<int64_t>(v_);
    if (type() == Type::Number) return static_cast<int64_t>(std::get<double>(v_));
    return 0;
}
double Json::asNumber() const {
    if (type() == Type::Number) return std::get<double>(v_);
    if (type() == Type::Int) return static_cast<double>(std::get<int64_t>(v_));
    return 0.0;
}
const std::string& Json::asString() const { return isString() ? std::get<std::string>(v_) : kEmptyString; }
const Json::Array& Json::asArray() const { return isArray() ? std::get<Array>(v_) : kEmptyArray; }
const Json::Object& Json::asObject() const { return isObject() ? std::get<Object>(v_) : kEmptyObject; }

Json& Json::operator[](const std::string& key) {
    if (!isObject()) v_ = Object{};
    auto& o = std::get<Object>(v_);
    for (auto& [k, v] : o)
        if (k == key) return v;
    o.emplace_back(key, Json());
    return o.back().second;
}

Json& Json::set(const std::string& key, Json value) {
    (*this)[key] = std::move(value);
    return *this;
}

const Json* Json::find(const std::string& key) const {
    if (!isObject()) return nullptr;
    for (const auto& [k, v] : std::get<Object>(v_))
        if (k == key) return &v;
    return nullptr;
}

Json& Json::push(Json value) {
    if (!isArray()) v_ = Array{};
    auto& a = std::get<Array>(v_);
    a.push_back(std::move(value));
    return a.back();
}

size_t Json::size() const {
    if (isArray()) return std::get<Array>(v_).size();
    if (isObject()) return std::get<Object>(v_).size();
    return 0;
}

const Json& Json::at(size_t i) const {
    if (isArray() && i < std::get<Array>(v_).size()) return std::get<Array>(v_)[i];
    return kNull;
}

std::string Json::dump() const {
    return toText(*this).dump(-1, ' ', /*ensure_ascii=*/false, Text::error_handler_t::replace);
}

std::optional<Json> Json::parse(std::string_view text, std::string* error) {
    TreeBuilder builder;
    const bool ok = Text::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                    /*strict=*/true, /*ignore_comments=*/false);
    if (!ok) {
        if (error) *error = builder.error().empty() ? std::string("not a JSON document") : builder.error();
        return std::nullopt;
    }
    return std::move(builder.root());
}

}  // namespace plat
