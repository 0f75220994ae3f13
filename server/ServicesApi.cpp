/*
 * Answers the HTTP API for accounts, leaderboards, achievements, device links and cloud saves.
 * install() registers the routes, and the /v1 ones all run through serve(), which applies the rate
 * limits, turns a bearer token into an account and then calls the route's own work. That work
 * checks its input, calls storage_ and sends JSON. Failures are thrown as ApiError from any depth
 * and become an answer in serve(), so helpers need no error returns. The limiters are shared by
 * all routes, while tokens and link codes reach storage as hashes.
 */
#include "ServicesApi.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <strings.h>

#include "PlayerName.h"
#include "RankIndex.h"
#include "SaveSummary.h"
#include "Secrets.h"

namespace services {

namespace {

using Json = nlohmann::ordered_json;

// A failure with its status, code and message; thrown by the routes, answered by serve().
struct ApiError {
    int status;
    std::string code;
    std::string message;
    // Seconds; 0 means that no Retry-After header is sent.
    int64_t retryAfter = 0;
};

// Wall-clock time, because these values are stored and sent to clients and must mean the same
// after a restart.
int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void sendJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

// A 401 must name the scheme the client should use, which is what WWW-Authenticate does.
void sendError(httplib::Response& res, const ApiError& e) {
    if (e.retryAfter > 0) res.set_header("Retry-After", std::to_string(e.retryAfter));
    if (e.status == 401) res.set_header("WWW-Authenticate", "Bearer");
    sendJson(res, e.status, Json{{"error", e.code}, {"message", e.message}});
}

// The body as a JSON object with only the given fields (each optional here; callers check).
Json objectBody(const httplib::Request& req, std::initializer_list<std::string_view> fields) {
    if (req.body.empty()) throw ApiError{400, "bad_json", "The request needs a JSON object as its body."};
    // With the last argument false, parse() returns a discarded value instead of throwing. An
    // exception here would end as a 500 in serve(), though the fault is the client's.
    Json j = Json::parse(req.body, nullptr, false);
    if (j.is_discarded()) throw ApiError{400, "bad_json", "The body is not valid JSON."};
    if (!j.is_object()) throw ApiError{400, "bad_json", "The body must be a JSON object."};
    // An empty field list accepts nothing but {}.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view f : fields) known = known || key == f;
        if (!known) throw ApiError{400, "unknown_field", "The body has an unknown field."};
    }
    return j;
}

// Returns a reference into `body`, so the body must outlive it; the routes keep it in a local
// variable.
const Json& field(const Json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end()) throw ApiError{400, "missing_field", std::string("The body needs the field \"") + name + "\"."};
    return *it;
}

// Board and achievement ids: the game's identifiers ("catcounter.leaderboard.best_run").
std::string checkedId(const std::string& id) {
    // Static, so the pattern is compiled once. regex_match() tests the whole id; the route
    // patterns themselves let through any character but a slash.
    static const std::regex pattern("[A-Za-z0-9._-]{1,64}");
    if (!std::regex_match(id, pattern))
        throw ApiError{400, "bad_id", "An id has 1 to 64 letters, digits, dots, dashes or underscores."};
    return id;
}

// No period means all time, but an empty or misspelt one is refused rather than taken as the
// default.
Period periodOf(const httplib::Request& req) {
    if (!req.has_param("period")) return Period::All;
    const std::string p = req.get_param_value("period");
    if (p == "all") return Period::All;
    if (p == "week") return Period::Week;
    throw ApiError{400, "bad_period", "The period is \"all\" or \"week\"."};
}

Json entryJson(const BoardEntry& e) {
    return Json{{"rank", e.rank}, {"account", e.account}, {"name", e.name}, {"score", e.score}};
}

// A score the game sends through a float: a whole number from 0 to 2^24, written either way.
int64_t scoreOf(const Json& v) {
    const char* problem = "The score is a whole number from 0 to 16777216.";
    if (v.is_number_unsigned() || v.is_number_integer()) {
        // An unsigned value above INT64_MAX does not fit the signed type, so it is turned into -1
        // and fails the range check below.
        const int64_t s = v.is_number_unsigned() ? (v.get<uint64_t>() > uint64_t(INT64_MAX) ? -1 : v.get<int64_t>())
                                                 : v.get<int64_t>();
        if (s < 0 || s > rank::kMaxScore) throw ApiError{400, "bad_score", problem};
        return s;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 12.0 passes and gives 12; 12.5 is refused because its floor is 12. The range is checked
        // first, so the cast below cannot overflow.
        if (!(d >= 0 && d <= static_cast<double>(rank::kMaxScore)) || std::floor(d) != d)
            throw ApiError{400, "bad_score", problem};
        return static_cast<int64_t>(d);
    }
    throw ApiError{400, "wrong_type", problem};
}

// nullopt means that the header was absent, which putSave() gets as a separate case from any
// generation. Quotes are optional: "7" and a bare 7 both give 7.
std::optional<int64_t> ifMatchOf(const httplib::Request& req) {
    if (!req.has_header("If-Match")) return std::nullopt;
    std::string v = req.get_header_value("If-Match");
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    int64_t g = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), g);
    // from_chars() stops at the first character it cannot use, so for 7x it reports success;
    // comparing `end` with the end of the text is what refuses it. `ec` covers text without a
    // number and overflow.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || g < 1)
        throw ApiError{400, "bad_if_match", "If-Match holds the save's generation, a whole number from 1."};
    return g;
}

// Three bytes become four characters of six bits each, and a short last group is padded with '='.
// The single byte 0x4D gives v = 0x4D0000, the indexes 19 and 16, and so "TQ==".
std::string base64(const Blob& b) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((b.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap for an empty or
    // one-byte blob.
    for (; i + 2 < b.size(); i += 3) {
        const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    if (i + 1 == b.size()) {
        const uint32_t v = uint32_t(b[i]) << 16;
        out += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == b.size()) {
        const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8;
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return out;
}

// Parses the stored text so that it is nested in the answer as an object, not as a quoted string.
// Text that does not parse gives {}, and the rest of the answer still goes out.
Json summaryOf(const std::string& stored) {
    Json j = Json::parse(stored, nullptr, false);
    return j.is_discarded() ? Json::object() : j;
}

// HTTP wants the quotes around an entity tag; ifMatchOf() takes them off when the client sends the
// tag back.
std::string etag(int64_t generation) { return "\"" + std::to_string(generation) + "\""; }

}  // namespace

// The limiters count separately. A request may spend a token in two of them: byAddress_ first,
// then signups_ for new accounts and links, or byAccount_ where a token is required.
ServicesApi::ServicesApi(Storage& storage, const ServerOptions& options)
    : storage_(storage),
      options_(options),
      byAddress_(options.addressRate, options.addressBurst),
      byAccount_(options.accountRate, options.accountBurst),
      signups_(options.signupRate, options.signupBurst) {}

// With a trusted proxy, "a, b" gives "b". When the header is missing or its last entry is blank,
// the connection's own address is used. The result is the key for the rate limits and for counting
// wrong link codes.
std::string ServicesApi::clientAddress(const httplib::Request& req) const {
    if (options_.trustProxy && req.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw last; what comes before it the client wrote.
        std::string v = req.get_header_value("X-Forwarded-For");
        const auto comma = v.rfind(',');
        if (comma != std::string::npos) v = v.substr(comma + 1);
        const auto b = v.find_first_not_of(' '), e = v.find_last_not_of(' ');
        if (b != std::string::npos) return v.substr(b, e - b + 1);
    }
    return req.remote_addr;
}

// Without a matching entry no header is set, and the browser keeps the answer from the page. The
// first match in the list decides whether "*" or the origin itself is sent.
void ServicesApi::allowOrigin(const httplib::Request& req, httplib::Response& res) const {
    if (!req.has_header("Origin")) return;
    const std::string origin = req.get_header_value("Origin");
    for (const std::string& o : options_.corsOrigins) {
        if (o == "*" || o == origin) {
            res.set_header("Access-Control-Allow-Origin", o == "*" ? "*" : origin);
            // The answer's headers depend on the request's Origin, so a cache must not reuse them
            // for another one.
            res.set_header("Vary", "Origin");
            // Scripts from another origin cannot read these two headers unless they are named
            // here.
            res.set_header("Access-Control-Expose-Headers", "ETag, Retry-After");
            return;
        }
    }
}

// The checks run in order of cost: the address limits need only memory, the token needs a database
// lookup, and the account limit needs the id that lookup finds. A token spent on one limiter is
// not given back when a later check refuses the request.
void ServicesApi::serve(const httplib::Request& req, httplib::Response& res, Auth auth, bool signup, const Work& work) {
    try {
        const std::string address = clientAddress(req);
        if (int64_t wait = byAddress_.take(address))
            throw ApiError{429, "rate_limited", "Too many requests from this address.", wait};
        if (signup)
            if (int64_t wait = signups_.take(address))
                throw ApiError{429, "rate_limited", "Too many new sign-ins from this address.", wait};
        std::optional<Account> account;
        if (auth == Auth::Required) {
            const std::string h = req.get_header_value("Authorization");
            const std::string_view scheme = "Bearer ";
            std::string token;
            // The scheme is compared without regard to case, as HTTP asks. Anything else leaves
            // `token` empty, which looksLikeToken() refuses.
            if (h.size() > scheme.size() && strncasecmp(h.c_str(), scheme.data(), scheme.size()) == 0)
                token = h.substr(scheme.size());
            // The order of the two tests matters: malformed text is refused before it costs a
            // query. The second one also assigns `account`, so after this line it is set.
            if (!looksLikeToken(token) || !(account = storage_.accountForToken(secretHash(token))))
                throw ApiError{401, "unauthorized", "A valid token is needed (Authorization: Bearer TOKEN)."};
            if (int64_t wait = byAccount_.take(std::to_string(account->id)))
                throw ApiError{429, "rate_limited", "Too many requests for this account.", wait};
        }
        // Routes with Auth::Required can use the account pointer unchecked; those with Auth::None
        // get nullptr.
        work(req, res, account ? &*account : nullptr);
    } catch (const ApiError& e) {
        // ApiError has no std::exception base, so it needs this clause of its own.
        sendError(res, e);
    } catch (const DbUnavailable& e) {
        // The database's own message goes to stderr alone. The client gets a fixed text and is
        // told to try again after 1 second.
        std::fprintf(stderr, "catcounter-services: %s %s: database unavailable: %s\n", req.method.c_str(),
                     req.path.c_str(), e.what());
        sendError(res, ApiError{503, "unavailable", "The service is unavailable for a moment; try again.", 1});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "catcounter-services: %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
        sendError(res, ApiError{500, "internal", "The server failed on this request."});
    }
}

// The handlers keep `this`, so this object must live for as long as the server can call them.
void ServicesApi::install(httplib::Server& svr) {
    // The library refuses a larger body with a 413, and the error handler below gives that its
    // JSON text.
    svr.set_payload_max_length(kMaxBodyBytes);
    // Set before routing, so that error answers carry the origin headers too and a page can read
    // why its request failed.
    svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        allowOrigin(req, res);
        if (req.method == "OPTIONS") {
            // A browser's preflight: what a page may send.
            res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, If-Match");
            res.set_header("Access-Control-Max-Age", "600");
            // A preflight carries no token. Ending it here keeps it away from serve(), so it
            // spends nothing from the rate limits.
            res.status = 204;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library calls this for error statuses, including those the routes set. A body that is
    // already there came from sendError() or sendJson() and must stay; only bare errors from the
    // library are filled in.
    svr.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        ApiError e{res.status, "bad_request", "The request is malformed."};
        if (res.status == 404) e = {404, "not_found", "There is nothing at this path."};
        else if (res.status == 413) e = {413, "too_large", "The body is larger than 64 KB."};
        else if (res.status == 405) e = {405, "bad_method", "This path does not take that method."};
        else if (res.status >= 500) e = {res.status, "internal", "The server failed on this request."};
        sendError(res, e);
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Takes what gets past serve(), such as a thrown type that none of its clauses match.
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        sendError(res, ApiError{500, "internal", "The server failed on this request."});
    });
    if (options_.accessLog) {
        svr.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // The path only: no query, no header, no body (tokens, codes and saves stay out).
            std::fprintf(stderr, "catcounter-services: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    }

    // Does not go through serve(), so a monitor needs no token and its polling spends nothing from
    // an address's limit. The ping makes the answer cover the database as well as the process.
    svr.Get("/healthz", [this](const httplib::Request& req, httplib::Response& res) {
        try {
            storage_.ping();
            sendJson(res, 200, Json{{"status", "ok"}});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "catcounter-services: healthz: %s\n", e.what());
            sendError(res, ApiError{503, "unavailable", "The database cannot be reached.", 1});
        }
        (void)req;
    });

    svr.Post("/v1/accounts", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::None, true, [this](const httplib::Request&, httplib::Response& r, const Account*) {
            // The plain token exists just for this answer. Storage gets its hash, so the token
            // cannot be sent a second time.
            const std::string token = newToken();
            // The number is from 0 to 9999, so two accounts can draw the same one; the id is what
            // tells accounts apart.
            const std::string name = defaultPlayerName(randomBelow(10000));
            const int64_t id = storage_.createAccount(name, secretHash(token), nowSeconds());
            sendJson(r, 201, Json{{"account", id}, {"name", name}, {"token", token}});
        });
    });

    svr.Get("/v1/me", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [](const httplib::Request&, httplib::Response& r, const Account* a) {
            sendJson(r, 200, Json{{"account", a->id}, {"name", a->name}, {"created_at", a->createdAt}});
        });
    });

    svr.Put("/v1/me/name", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request& q, httplib::Response& r, const Account* a) {
            const Json body = objectBody(q, {"name"});
            const Json& n = field(body, "name");
            if (!n.is_string()) throw ApiError{400, "wrong_type", "The name is a string."};
            const NameCheck check = checkPlayerName(n.get<std::string>());
            if (!check.problem.empty()) throw ApiError{400, "bad_name", check.problem};
            // The name that checkPlayerName() returns is stored and answered, not the text as
            // sent, so a client should show the one in the answer.
            storage_.setName(a->id, check.name);
            sendJson(r, 200, Json{{"account", a->id}, {"name", check.name}});
        });
    });

    svr.Post(R"(/v1/leaderboards/([^/]+)/scores)", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request& q, httplib::Response& r, const Account* a) {
            const std::string board = checkedId(q.matches[1]);
            const Json body = objectBody(q, {"score"});
            const int64_t score = scoreOf(field(body, "score"));
            const Submitted s = storage_.submitScore(board, a->id, score, nowSeconds());
            // The outer best and rank are for all time. Both bests come from storage, so they need
            // not equal the score just sent.
            sendJson(r, 200, Json{{"best", s.all.best}, {"rank", s.all.rank},
                                  {"week", Json{{"best", s.week.best}, {"rank", s.week.rank}}}});
        });
    });

    svr.Get(R"(/v1/leaderboards/([^/]+)/around-me)", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request& q, httplib::Response& r, const Account* a) {
            const std::string board = checkedId(q.matches[1]);
            const Period period = periodOf(q);
            const auto n = storage_.around(board, period, a->id, nowSeconds());
            Json entries = Json::array();
            // An empty `n` is not an error: the answer is still a 200, with null rank and score
            // and an empty list.
            if (n)
                for (const BoardEntry& e : n->entries) entries.push_back(entryJson(e));
            sendJson(r, 200, Json{{"board", board}, {"period", period == Period::All ? "all" : "week"},
                                  {"rank", n ? Json(n->me.rank) : Json(nullptr)},
                                  {"score", n ? Json(n->me.best) : Json(nullptr)}, {"entries", entries}});
        });
    });

    // This pattern cannot match the around-me path, because [^/]+ stops at a slash; the order of
    // the two routes does not matter.
    svr.Get(R"(/v1/leaderboards/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request& q, httplib::Response& r, const Account*) {
            const std::string board = checkedId(q.matches[1]);
            const Period period = periodOf(q);
            int64_t limit = 50;
            if (q.has_param("limit")) {
                const std::string v = q.get_param_value("limit");
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), limit);
                // On failure from_chars() leaves `limit` at 50, so `ec` has to be tested as well
                // as the range. "20x" parses as 20 but is refused because `end` falls short.
                if (v.empty() || ec != std::errc() || end != v.data() + v.size() || limit < 1 || limit > kMaxBoardLimit)
                    throw ApiError{400, "bad_limit", "The limit is a whole number from 1 to 100."};
            }
            Json entries = Json::array();
            for (const BoardEntry& e : storage_.top(board, period, limit, nowSeconds())) entries.push_back(entryJson(e));
            sendJson(r, 200, Json{{"board", board}, {"period", period == Period::All ? "all" : "week"}, {"entries", entries}});
        });
    });

    svr.Post(R"(/v1/achievements/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request& q, httplib::Response& r, const Account* a) {
            const std::string id = checkedId(q.matches[1]);
            // The body may be left out; if there is one it has to be {}. The call is made for its
            // checks and the result is dropped.
            if (!q.body.empty()) objectBody(q, {});
            // The time sent back is the one storage returns, not the one passed in.
            const int64_t at = storage_.unlock(a->id, id, nowSeconds());
            sendJson(r, 200, Json{{"id", id}, {"unlocked_at", at}});
        });
    });

    svr.Get("/v1/achievements", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request&, httplib::Response& r, const Account* a) {
            Json list = Json::array();
            for (const Achievement& x : storage_.achievements(a->id))
                list.push_back(Json{{"id", x.id}, {"unlocked_at", x.unlockedAt}});
            sendJson(r, 200, Json{{"achievements", list}});
        });
    });

    svr.Post("/v1/link-codes", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request& q, httplib::Response& r, const Account* a) {
            if (!q.body.empty()) objectBody(q, {});
            const std::string code = newLinkCode();
            // Storage gets an absolute expiry time, while the client gets a duration, which holds
            // even if its clock is wrong.
            storage_.addLinkCode(a->id, secretHash(code), nowSeconds() + kLinkCodeSeconds);
            sendJson(r, 201, Json{{"code", code}, {"expires_in", kLinkCodeSeconds}});
        });
    });

    svr.Post("/v1/link", [this](const httplib::Request& req, httplib::Response& res) {
        // The device asking has no token yet, hence Auth::None. Passing true for signup makes
        // attempts share the limiter used for new accounts.
        serve(req, res, Auth::None, true, [this](const httplib::Request& q, httplib::Response& r, const Account*) {
            const Json body = objectBody(q, {"code"});
            const Json& c = field(body, "code");
            if (!c.is_string()) throw ApiError{400, "wrong_type", "The code is a string."};
            const std::string code = normalLinkCode(c.get<std::string>());
            // Made before the outcome is known, because link() takes the new token's hash in the
            // same call that checks the code. When the code is refused, the token is simply
            // dropped.
            const std::string token = newToken();
            // A code of the wrong form is a wrong code: it counts against the address too.
            const LinkOutcome o = storage_.link(code.empty() ? std::string() : secretHash(code), clientAddress(q),
                                                secretHash(token), nowSeconds());
            // retryAfter goes through sendError() into the Retry-After header.
            if (o.kind == LinkOutcome::Kind::LockedOut)
                throw ApiError{429, "locked_out", "Too many wrong codes from this address; try again later.", o.retryAfter};
            if (o.kind == LinkOutcome::Kind::WrongCode)
                throw ApiError{400, "bad_code", "The code is wrong, used or expired."};
            sendJson(r, 200, Json{{"account", o.account}, {"token", token}});
        });
    });

    svr.Put("/v1/save", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request& q, httplib::Response& r, const Account* a) {
            const std::optional<int64_t> ifMatch = ifMatchOf(q);
            // The body is the raw archive, not JSON. On the way down it is sent as base64 inside
            // the JSON answer.
            const Blob archive(q.body.begin(), q.body.end());
            // Read in full before putSave() is called, so a damaged upload cannot replace a good
            // stored save.
            const SaveReading reading = readSaveArchive(archive);
            if (!reading.ok()) throw ApiError{422, "bad_save", reading.error};
            const SaveOutcome o = storage_.putSave(a->id, ifMatch, archive, reading.summary.json(), nowSeconds());
            // Sent directly and not thrown, since ApiError has no place for `current`. That field
            // shows the client what is stored, or null if nothing is.
            if (!o.stored) {
                Json current = nullptr;
                if (o.current)
                    current = Json{{"generation", o.current->generation}, {"updated_at", o.current->updatedAt},
                                   {"summary", summaryOf(o.current->summaryJson)}};
                sendJson(r, 409, Json{{"error", "conflict"},
                                      {"message", o.current ? "The stored save is newer than the one this upload replaces."
                                                            : "There is no stored save to replace: upload without If-Match."},
                                      {"current", current}});
                return;
            }
            r.set_header("ETag", etag(o.generation));
            // 200 for replacing the generation named in If-Match, 201 for an upload without it.
            sendJson(r, ifMatch ? 200 : 201, Json{{"generation", o.generation}, {"updated_at", o.updatedAt},
                                                  {"summary", summaryOf(reading.summary.json())}});
        });
    });

    svr.Get("/v1/save", [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, Auth::Required, false, [this](const httplib::Request&, httplib::Response& r, const Account* a) {
            const auto s = storage_.getSave(a->id);
            if (!s) throw ApiError{404, "no_save", "This account has no cloud save."};
            // The client sends this tag back as If-Match with its next upload: generation 7 goes
            // out as "7" in quotes and is read back as 7.
            r.set_header("ETag", etag(s->generation));
            sendJson(r, 200, Json{{"generation", s->generation}, {"updated_at", s->updatedAt},
                                  {"summary", summaryOf(s->summaryJson)}, {"archive", base64(s->archive)}});
        });
    });
}

}  // namespace services
