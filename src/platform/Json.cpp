#include "platform/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <variant>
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
            // Straight onto the ordered map's vector: its emplace() looks for the key first,
            // which makes a big object quadratic; our objects hold each key once already (or,
            // read from a document that repeated one, as it came, and so it is written).
            auto& items = static_cast<Text::object_t::Container&>(o.get_ref<Text::object_t&>());
            for (const auto& [k, e] : v.asObject()) items.emplace_back(k, toText(e));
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
    bool start_object(std::size_t) { return open(Json::Object{}); }
    bool key(std::string& k) {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::Array{}); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        fail(e.what());
        return false;
    }

    Json& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    // A container being read: its elements so far, and the key of the value that comes next.
    struct Open {
        std::variant<Json::Array, Json::Object> items;
        std::string key;
    };

    // The next value goes to the root, the end of the open array, or the open object's key (a
    // repeated key is kept as it came; find() answers the first).
    bool value(Json v) {
        if (open_.empty()) root_ = std::move(v);
        else if (auto* a = std::get_if<Json::Array>(&open_.back().items)) a->push_back(std::move(v));
        else std::get<Json::Object>(open_.back().items).emplace_back(std::move(open_.back().key), std::move(v));
        return true;
    }
    bool open(std::variant<Json::Array, Json::Object> items) {
        if (open_.size() >= kMaxDepth) {
            fail("nested more than " + std::to_string(kMaxDepth) + " deep");
            return false;
        }
        open_.push_back({std::move(items), {}});
        return true;
    }
    bool close() {
        Open done = std::move(open_.back());
        open_.pop_back();
        return std::visit([this](auto& items) { return value(Json(std::move(items))); }, done.items);
    }
    void fail(std::string message) {
        // The library's messages start with its own exception id; the rest says what and where.
        const std::string prefix = "[json.exception.";
        if (message.rfind(prefix, 0) == 0)
            if (const size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
        if (error_.empty()) error_ = std::move(message);
    }

    Json root_;
    std::vector<Open> open_;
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
