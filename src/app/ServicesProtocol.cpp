/*
 * Translates between the services server's replies and the game's own values: leaderboards, save
 * archives and the messages for a refusal. The reply accessors turn a missing body, a missing key
 * or a wrong type into an empty string or a fallback, so the functions built on them need no
 * checks of their own. Boards from the server and boards kept as JSON both pass through
 * entriesOf(), so boardJson() must write the same field names the server uses.
 */
#include "app/ServicesProtocol.h"

#include "app/AtomicFile.h"
#include "platform/Sha256.h"

#include <cctype>

std::string ServicesReply::error() const {
    if (!json) return {};
    const plat::Json* e = json->find("error");
    return e && e->isString() ? e->asString() : std::string();
}

int64_t ServicesReply::integer(const std::string& key, int64_t fallback) const {
    if (!json) return fallback;
    const plat::Json* v = json->find(key);
    if (v && v->type() == plat::Json::Type::Int) return v->asInt();
    if (v && v->isString()) {
        // A generation may come as text; only plain digits count.
        const std::string& s = v->asString();
        // At most 18 digits, which always fit in an int64_t, so stoll cannot throw; a sign or a
        // space gives the fallback.
        if (!s.empty() && s.size() < 19 && s.find_first_not_of("0123456789") == std::string::npos) return std::stoll(s);
    }
    return fallback;
}

std::string ServicesReply::text(const std::string& key) const {
    if (!json) return {};
    const plat::Json* v = json->find(key);
    return v && v->isString() ? v->asString() : std::string();
}

// The body's number wins and the ETag is the second choice; 0 means neither gave one, so a
// generation of 0 in the body counts as absent.
int64_t ServicesReply::generation() const {
    const int64_t g = integer("generation", 0);
    if (g != 0) return g;
    if (!etag.empty() && etag.size() < 19 && etag.find_first_not_of("0123456789") == std::string::npos) return std::stoll(etag);
    return 0;
}

namespace services {

std::optional<plat::Json> readJsonFile(const std::string& path) {
    const auto text = atomicfile::read(path, kMaxFileBytes);
    if (!text) return std::nullopt;
    auto doc = plat::Json::parse(*text);
    // Callers look fields up by key, so a valid document that is an array or a bare value counts
    // as unreadable too.
    if (!doc || !doc->isObject()) return std::nullopt;
    return doc;
}

std::string periodName(plat::BoardPeriod p) { return p == plat::BoardPeriod::Week ? "week" : "all"; }

// An entry lacking a field, or whose name is not a string, is skipped and the rest keep their
// order; anything but an array gives an empty list.
std::vector<plat::BoardEntry> entriesOf(const plat::Json* list) {
    std::vector<plat::BoardEntry> out;
    if (!list || !list->isArray()) return out;
    for (const auto& e : list->asArray()) {
        const plat::Json* rank = e.find("rank");
        const plat::Json* name = e.find("name");
        const plat::Json* score = e.find("score");
        if (!rank || !name || !score || !name->isString()) continue;
        out.push_back({rank->asInt(), name->asString(), score->asInt()});
    }
    return out;
}

// The top list decides whether there is a board at all; a failed `mine` only leaves the player's
// own entry unset.
plat::Board boardOf(const ServicesReply& top, const ServicesReply& mine, int64_t fetchedAt) {
    plat::Board b;
    if (!top.ok() || !top.json) return b;
    b.ok = b.fresh = true;
    b.fetchedAt = fetchedAt;
    b.top = entriesOf(top.json->find("entries"));
    if (mine.ok() && mine.json) {
        const int64_t rank = mine.integer("rank", 0);
        for (const auto& e : entriesOf(mine.json->find("entries")))
            if (rank > 0 && e.rank == rank) b.own = e;
        // The player's rank was not among the listed entries, so the entry is built from the
        // reply's top-level fields. The fallback of -1 tells a missing score from a real score of
        // 0.
        if (!b.own && rank > 0) {
            const int64_t score = mine.integer("score", -1);
            if (score >= 0) b.own = plat::BoardEntry{rank, mine.text("name"), score};
        }
    }
    return b;
}

plat::Json boardJson(const plat::Board& b) {
    auto entry = [](const plat::BoardEntry& e) {
        plat::Json o = plat::Json::object();
        o.set("rank", e.rank);
        o.set("name", e.name);
        o.set("score", e.score);
        return o;
    };
    plat::Json o = plat::Json::object();
    o.set("fetched_at", b.fetchedAt);
    plat::Json top = plat::Json::array();
    for (const auto& e : b.top) top.push(entry(e));
    o.set("entries", std::move(top));
    if (b.own) o.set("own", entry(*b.own));
    return o;
}

// Reads back what boardJson() wrote. The result is ok, but fresh is left at its default, since
// only boardOf() marks a board as just fetched.
plat::Board boardFromJson(const plat::Json& v) {
    plat::Board b;
    b.ok = true;
    b.fetchedAt = v.find("fetched_at") ? v.find("fetched_at")->asInt() : 0;
    b.top = entriesOf(v.find("entries"));
    if (const plat::Json* own = v.find("own"); own && own->isObject()) {
        // Wrapped in an array of one so that the own entry passes the same checks as the others.
        const plat::Json one(plat::Json::Array{*own});
        auto e = entriesOf(&one);
        if (!e.empty()) b.own = e.front();
    }
    return b;
}

// Takes the standard and the URL-safe alphabet, skips padding and line ends, and gives nothing at
// any other character. Each character adds 6 bits and a byte leaves once 8 are waiting: for
// "TWE=", T and W (19, 22) make 1238, whose top 8 of 12 bits are 77 ('M'); E then completes 97
// ('a'), and the 2 bits left over are dropped.
std::optional<state::Bytes> base64Decode(const std::string& in) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    state::Bytes out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=' || c == '\n' || c == '\r') continue;
        const int v = value(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    return out;
}

std::string archiveHash(const state::Bytes& archive) {
    return plat::sha256Hex(std::string_view(reinterpret_cast<const char*>(archive.data()), archive.size()));
}

// Compares position by position, so the same files in another order count as different.
bool sameFiles(const std::vector<state::ArchiveFile>& a, const std::vector<state::ArchiveFile>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].bytes != b[i].bytes) return false;
    return true;
}

// A JSON reply carries the archive as base64 text, any other reply is the archive itself. Text
// that does not decode gives an empty archive, as a missing field does.
state::Bytes archiveOf(const ServicesReply& r) {
    if (r.json) return base64Decode(r.text("archive")).value_or(state::Bytes{});
    return state::Bytes(r.body.begin(), r.body.end());
}

std::string loggedPath(const std::string& path) {
    const std::string bare = path.substr(0, path.find('?'));
    // Searching from index 4 passes the slashes of "/v1/", so "/v1/boards/x?n=5" is logged as
    // "/v1/boards/..." and "/v1/me" stays whole.
    const size_t second = bare.find('/', 4);
    return second == std::string::npos ? bare : bare.substr(0, second) + "/...";
}

std::string encode(const std::string& part) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because bytes of 0x80 and up would be negative as a signed char, which isalnum and
    // the hex index cannot take. A slash is escaped as %2F, so a part cannot add a path segment.
    for (unsigned char c : part) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string nameRefusal(const ServicesReply& r) {
    if (r.status == 400 || r.status == 422) return kBadNameMessage;
    if (r.status == 429) return kBusyMessage;
    return kOfflineMessage;
}

std::string codeRefusal(const ServicesReply& r) {
    // Tested first because 429 is also below 500 and would otherwise be reported as a bad code.
    if (r.status == 429) return kBusyMessage;
    if (r.answered() && r.status < 500) return kBadCodeMessage;
    return kOfflineMessage;
}

}  // namespace services
