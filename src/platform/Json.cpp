#include "Json.h"

#include "Portability.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {
const std::string kEmptyString;
const Json::Array kEmptyArray;
const Json::Object kEmptyObject;
const Json kNull;

void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);   // UTF-8 passes through
                }
        }
    }
    out += '"';
}

void writeValue(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::Type::Null: out += "null"; break;
        case Json::Type::Bool: out += v.asBool() ? "true" : "false"; break;
        case Json::Type::Int: out += std::to_string(v.asInt()); break;
        case Json::Type::Number: {
            const double d = v.asNumber();
            if (!std::isfinite(d)) { out += "null"; break; }
            char buf[32];
            auto r = plat::toChars(buf, buf + sizeof buf, d);   // shortest round-trip form
            out.append(buf, r.ptr);
            break;
        }
        case Json::Type::String: writeString(out, v.asString()); break;
        case Json::Type::Array: {
            out += '[';
            bool first = true;
            for (const auto& e : v.asArray()) {
                if (!first) out += ',';
                first = false;
                writeValue(out, e);
            }
            out += ']';
            break;
        }
        case Json::Type::Object: {
            out += '{';
            bool first = true;
            for (const auto& [k, e] : v.asObject()) {
                if (!first) out += ',';
                first = false;
                writeString(out, k);
                out += ':';
                writeValue(out, e);
            }
            out += '}';
            break;
        }
    }
}

class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}
    std::optional<Json> document(std::string* error) {
        auto v = value(0);
        skipWs();
        if (v && i_ != t_.size()) fail("trailing characters");
        if (!err_.empty()) {
            if (error) *error = err_ + " at offset " + std::to_string(i_);
            return std::nullopt;
        }
        return v;
    }

private:
    static constexpr int kMaxDepth = 200;
    void fail(const char* m) { if (err_.empty()) err_ = m; }
    void skipWs() { while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_; }
    bool lit(std::string_view w) {
        if (t_.substr(i_, w.size()) == w) { i_ += w.size(); return true; }
        return false;
    }
    std::optional<Json> value(int depth) {
        if (depth > kMaxDepth) { fail("nested too deeply"); return std::nullopt; }
        skipWs();
        if (i_ >= t_.size()) { fail("unexpected end"); return std::nullopt; }
        const char c = t_[i_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') { auto s = string(); if (!s) return std::nullopt; return Json(std::move(*s)); }
        if (lit("true")) return Json(true);
        if (lit("false")) return Json(false);
        if (lit("null")) return Json();
        return number();
    }
    std::optional<Json> number() {
        const size_t start = i_;
        if (i_ < t_.size() && t_[i_] == '-') ++i_;
        bool isFloat = false;
        while (i_ < t_.size()) {
            const char c = t_[i_];
            if (c >= '0' && c <= '9') { ++i_; continue; }
            if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') { isFloat = true; ++i_; continue; }
            break;
        }
        const std::string_view s = t_.substr(start, i_ - start);
        if (s.empty() || s == "-") { fail("bad value"); return std::nullopt; }
        if (!isFloat) {
            int64_t v = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return Json(static_cast<long long>(v));
        }
        double d = 0;
        auto r = plat::fromChars(s.data(), s.data() + s.size(), d);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) { fail("bad number"); return std::nullopt; }
        return Json(d);
    }
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18)); out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool hex4(uint32_t& cp) {
        if (i_ + 4 > t_.size()) return false;
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = t_[i_++];
            cp <<= 4;
            if (h >= '0' && h <= '9') cp |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') cp |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') cp |= static_cast<uint32_t>(h - 'A' + 10);
            else return false;
        }
        return true;
    }
    std::optional<std::string> string() {
        ++i_;   // opening quote
        std::string out;
        while (i_ < t_.size()) {
            const char c = t_[i_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) { fail("control character in string"); return std::nullopt; }
            if (c != '\\') { out += c; continue; }
            if (i_ >= t_.size()) break;
            const char e = t_[i_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!hex4(cp)) { fail("bad \\u escape"); return std::nullopt; }
                    if (cp >= 0xD800 && cp < 0xDC00 && i_ + 1 < t_.size() && t_[i_] == '\\' && t_[i_ + 1] == 'u') {
                        i_ += 2;
                        uint32_t lo;
                        if (!hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) { fail("bad surrogate pair"); return std::nullopt; }
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default: fail("bad escape"); return std::nullopt;
            }
        }
        fail("unterminated string");
        return std::nullopt;
    }
    std::optional<Json> array(int depth) {
        ++i_;
        Json::Array a;
        skipWs();
        if (i_ < t_.size() && t_[i_] == ']') { ++i_; return Json(std::move(a)); }
        for (;;) {
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            a.push_back(std::move(*v));
            skipWs();
            if (i_ < t_.size() && t_[i_] == ',') { ++i_; continue; }
            if (i_ < t_.size() && t_[i_] == ']') { ++i_; return Json(std::move(a)); }
            fail("expected , or ]");
            return std::nullopt;
        }
    }
    std::optional<Json> object(int depth) {
        ++i_;
        Json::Object o;
        skipWs();
        if (i_ < t_.size() && t_[i_] == '}') { ++i_; return Json(std::move(o)); }
        for (;;) {
            skipWs();
            if (i_ >= t_.size() || t_[i_] != '"') { fail("expected key"); return std::nullopt; }
            auto k = string();
            if (!k) return std::nullopt;
            skipWs();
            if (i_ >= t_.size() || t_[i_] != ':') { fail("expected :"); return std::nullopt; }
            ++i_;
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            o.emplace_back(std::move(*k), std::move(*v));
            skipWs();
            if (i_ < t_.size() && t_[i_] == ',') { ++i_; continue; }
            if (i_ < t_.size() && t_[i_] == '}') { ++i_; return Json(std::move(o)); }
            fail("expected , or }");
            return std::nullopt;
        }
    }
    std::string_view t_;
    size_t i_ = 0;
    std::string err_;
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
    std::string out;
    writeValue(out, *this);
    return out;
}

std::optional<Json> Json::parse(std::string_view text, std::string* error) {
    return Parser(text).document(error);
}

}  // namespace plat
