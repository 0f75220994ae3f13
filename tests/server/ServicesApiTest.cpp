// The API as a client sees it, on both engines: accounts and names, boards and ranks, achievements,
// link codes, cloud saves, the table of bad requests, rate limits and CORS.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "ServicesHarness.h"

namespace {

using nlohmann::json;
using svtest::auth;

// One server on a fresh database of the engine under test.
class ServicesApiTest : public ::testing::TestWithParam<std::string> {
protected:
    // Picks the engine from the test parameter and returns the address of an empty database. The
    // name is used only for the SQLite folder, and any parameter other than "postgresql" ends up
    // on SQLite, so a misspelt engine name would run there unnoticed.
    std::string database(const std::string& name) {
        if (GetParam() == "postgresql") {
            // Made at first use and then kept, so the SQLite runs need no PostgreSQL at all.
            if (!pg_) pg_ = std::make_unique<svtest::Postgres>();
            return pg_->newDatabase();
        }
        return "sqlite:" + (svtest::tempFolder(name) / "services.db").string();
    }
    // The first call in a test starts the server and settles its arguments; later calls return the
    // same one and ignore what they pass. A test that needs other limits must therefore give them
    // in its first call. GoogleTest builds a new fixture for each test, so no accounts or limits
    // carry over.
    svtest::Server& server(std::vector<std::string> args = svtest::generousLimits()) {
        if (!server_) server_ = std::make_unique<svtest::Server>(database("api"), std::move(args));
        return *server_;
    }

    // Declared before server_ on purpose: members are destroyed in reverse order, so the server is
    // gone before the database helper it may be connected to.
    std::unique_ptr<svtest::Postgres> pg_;
    std::unique_ptr<svtest::Server> server_;
};

// Turns a reply into JSON without throwing from the parse: a lost connection gives an object with
// only "no_response", and text that is not JSON gives a discarded value, because the last argument
// switches parse exceptions off.
json body(const httplib::Result& r) {
    if (!r) return json{{"no_response", true}};
    return json::parse(r->body, nullptr, false);
}

TEST_P(ServicesApiTest, AccountsAreAnonymousAndTokensWork) {
    auto c = server().client();
    const auto r = c.Post("/v1/accounts", "", "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201);
    const json a = body(r);
    EXPECT_TRUE(std::regex_match(a["token"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_TRUE(std::regex_match(a["name"].get<std::string>(), std::regex("냥집사[0-9]{4}")));
    const auto me = c.Get("/v1/me", auth(a["token"]));
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
    EXPECT_EQ(body(me)["account"], a["account"]);
    EXPECT_EQ(body(me)["name"], a["name"]);
    // Another account's token is another account; a token that was never issued is nobody.
    const svtest::Player other = svtest::signUp(c);
    EXPECT_NE(other.account, a["account"].get<int64_t>());
    std::string forged = a["token"];
    // Changes one digit and stays within hex, so the token still has the right form and is refused
    // for being unknown. A token starting "3f" becomes "af", one starting "af" becomes "bf"; the
    // result always differs from the issued one.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    // No header at all, a well-formed but unknown token, and another scheme than Bearer must all
    // get the same answer.
    for (const httplib::Headers& h : {httplib::Headers{}, auth(forged), httplib::Headers{{"Authorization", "Basic x"}}}) {
        const auto bad = c.Get("/v1/me", h);
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->status, 401);
        EXPECT_EQ(body(bad)["error"], "unauthorized");
    }
}

TEST_P(ServicesApiTest, NamesFollowTheRules) {
    auto c = server().client();
    const svtest::Player p = svtest::signUp(c);
    struct Case {
        const char* sent;
        const char* stored;   // nullptr: refused with 400
    };
    // Outer spaces are trimmed, but a double space inside is refused. The limit counts characters
    // and not bytes: the 12 syllables accepted below already take 36 bytes in UTF-8. The cases
    // share one account, so each accepted name replaces the one before it.
    const Case cases[] = {
        {"  고양이 집사  ", "고양이 집사"},
        {"Cat 42", "Cat 42"},
        {"\u1100\u1161\u11A8", "각"},          // conjoining letters compose (NFC)
        {"Rene\u0301", "René"},                  // a combining accent composes
        {"ㅋㅋㅋ", "ㅋㅋㅋ"},
        {"가나다라마바사아자차카타", "가나다라마바사아자차카타"},   // 12
        {"가나다라마바사아자차카타파", nullptr},                   // 13
        {"", nullptr},
        {"    ", nullptr},
        {"a  b", nullptr},
        {"cat!", nullptr},
        {"고양이😺", nullptr},
        {"a\tb", nullptr},
        {"猫", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sent);
        // dump() escapes the tab of "a\tb", so that name arrives as valid JSON and is refused by
        // the name rules (bad_name) and not by the parser (bad_json).
        const auto r = c.Put("/v1/me/name", auth(p.token), json{{"name", k.sent}}.dump(), "application/json");
        ASSERT_TRUE(r);
        if (k.stored) {
            EXPECT_EQ(r->status, 200);
            // Read back with a second request, so the check is on what was stored, in its trimmed
            // and composed form.
            EXPECT_EQ(body(c.Get("/v1/me", auth(p.token)))["name"], k.stored);
        } else {
            EXPECT_EQ(r->status, 400);
            EXPECT_EQ(body(r)["error"], "bad_name");
        }
    }
}

TEST_P(ServicesApiTest, BoardKeepsBestsAndRanksTiesByWhoReachedFirst) {
    auto c = server().client();
    std::vector<svtest::Player> p;
    // Players 0 to 11 fill the board, 12 sends the floating-point score, and 13 never scores, for
    // the check of a player without a rank.
    for (int i = 0; i < 14; ++i) p.push_back(svtest::signUp(c));
    // Takes the score as JSON so that whole numbers and floats go out as they are. It uses EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    const auto submit = [&](size_t who, json score) {
        const auto r = c.Post("/v1/leaderboards/best_run/scores", auth(p[who].token), json{{"score", score}}.dump(),
                              "application/json");
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no response");
        return body(r);
    };
    // Players 0..11 score 100, 92, 84, ... (8 apart), except that 5 and then 3 reach 70: a tie
    // that 5 reached first.
    for (size_t i = 0; i < 12; ++i)
        if (i != 3) submit(i, 100 - 8 * static_cast<int>(i));
    // Player 5 already has 100 - 40 = 60, so this raises its best, while player 3 gets its first
    // score. The order of these two calls decides the tie; swapping them would swap the two
    // players in both expected lists below.
    submit(5, 70);
    submit(3, 70);
    const json lower = submit(0, 20);   // a lower score changes nothing
    EXPECT_EQ(lower["best"], 100);
    EXPECT_EQ(lower["rank"], 1);
    const json fl = submit(12, 55.0);   // a float holding a whole number is a score
    EXPECT_EQ(fl["best"], 55);
    // Tied players do not share a rank: the two 70s take 4 and 5, so 68 is 6th and 55 is 7th.
    EXPECT_EQ(fl["rank"], 7);           // 100 92 84 70 70 68 55
    EXPECT_EQ(fl["week"]["rank"], 7);

    // Thirteen players have a score by now; the limit cuts the list after the 8th, player 6 with
    // 100 - 48 = 52.
    const json top = body(c.Get("/v1/leaderboards/best_run?limit=8", auth(p[0].token)));
    std::vector<std::pair<int64_t, int64_t>> got;
    for (const json& e : top["entries"]) got.emplace_back(e["account"], e["score"]);
    const std::vector<std::pair<int64_t, int64_t>> want = {
        {p[0].account, 100}, {p[1].account, 92}, {p[2].account, 84}, {p[5].account, 70},
        {p[3].account, 70},  {p[4].account, 68}, {p[12].account, 55}, {p[6].account, 52}};
    EXPECT_EQ(got, want);
    for (size_t i = 0; i < top["entries"].size(); ++i) EXPECT_EQ(top["entries"][i]["rank"], i + 1);

    // Around the 8th: ranks 3 to 7 above, 9 to 13 below.
    const json around = body(c.Get("/v1/leaderboards/best_run/around-me?period=all", auth(p[6].token)));
    EXPECT_EQ(around["rank"], 8);
    EXPECT_EQ(around["score"], 52);
    // Five above, the player, and five below.
    ASSERT_EQ(around["entries"].size(), 11u);
    // Player indexes in board order; position i holds rank i + 3. The list starts with player 2
    // (84, rank 3) and ends with player 11 (100 - 88 = 12, rank 13).
    const std::vector<size_t> order = {2, 5, 3, 4, 12, 6, 7, 8, 9, 10, 11};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(around["entries"][i]["account"], p[order[i]].account) << i;
        EXPECT_EQ(around["entries"][i]["rank"], i + 3) << i;
    }
    // At the top there is nobody above.
    const json atTop = body(c.Get("/v1/leaderboards/best_run/around-me", auth(p[0].token)));
    // The player and the five below: the missing places above are not made up with more from
    // below.
    ASSERT_EQ(atTop["entries"].size(), 6u);
    EXPECT_EQ(atTop["entries"][0]["account"], p[0].account);
    // The week's board has the same entries (all this week), and a player with no score has no rank.
    EXPECT_EQ(body(c.Get("/v1/leaderboards/best_run?period=week&limit=100", auth(p[0].token)))["entries"].size(), 13u);
    // Player 13 has an account but no score, which is answered with a null rank and an empty list,
    // not with an error.
    const json none = body(c.Get("/v1/leaderboards/best_run/around-me?period=week", auth(p[13].token)));
    EXPECT_TRUE(none["rank"].is_null());
    EXPECT_TRUE(none["entries"].empty());
    // Another board is another board.
    EXPECT_TRUE(body(c.Get("/v1/leaderboards/other", auth(p[0].token)))["entries"].empty());
}

TEST_P(ServicesApiTest, AchievementsUnlockOnceAndKeepTheFirstTime) {
    auto c = server().client();
    const svtest::Player p = svtest::signUp(c);
    const auto first = body(c.Post("/v1/achievements/catcounter.achievement.lost_tinlark", auth(p.token), "", "application/json"));
    // Longer than a second, so that even a time kept in whole seconds would come out different if
    // the second unlock overwrote the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const auto again = body(c.Post("/v1/achievements/catcounter.achievement.lost_tinlark", auth(p.token), "", "application/json"));
    EXPECT_EQ(first["unlocked_at"], again["unlocked_at"]);
    c.Post("/v1/achievements/welcome", auth(p.token), "", "application/json");
    const json list = body(c.Get("/v1/achievements", auth(p.token)));
    // Three posts, two of them for the same id, leave two entries.
    ASSERT_EQ(list["achievements"].size(), 2u);
    EXPECT_EQ(list["achievements"][0]["id"], "catcounter.achievement.lost_tinlark");
    // Someone else's list is their own.
    const svtest::Player q = svtest::signUp(c);
    EXPECT_TRUE(body(c.Get("/v1/achievements", auth(q.token)))["achievements"].empty());
}

TEST_P(ServicesApiTest, LinkCodeGivesTheSameAccountOnceAndWrongCodesLockTheAddressOut) {
    auto c = server().client();
    const svtest::Player p = svtest::signUp(c);
    const auto made = c.Post("/v1/link-codes", auth(p.token), "", "application/json");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->status, 201);
    const std::string code = body(made)["code"];
    // The alphabet leaves out I, L, O, 0 and 1, which are easily mistaken for one another when a
    // code is copied by hand.
    EXPECT_TRUE(std::regex_match(code, std::regex("[ABCDEFGHJKMNPQRSTUVWXYZ2-9]{8}")));
    EXPECT_EQ(body(made)["expires_in"], 600);
    // Sent without a token: the new device has no account yet, and the code alone says which one
    // it joins.
    const auto linked = c.Post("/v1/link", json{{"code", code}}.dump(), "application/json");
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->status, 200);
    const std::string newToken = body(linked)["token"];
    EXPECT_NE(newToken, p.token);
    EXPECT_EQ(body(c.Get("/v1/me", auth(newToken)))["account"], p.account);
    EXPECT_EQ(c.Get("/v1/me", auth(p.token))->status, 200);   // the first device keeps its token
    EXPECT_EQ(c.Post("/v1/link", json{{"code", code}}.dump(), "application/json")->status, 400);   // once only

    // Wrong codes: the fifth locks the address out, even for a right code.
    const std::string fresh = body(c.Post("/v1/link-codes", auth(p.token), "", "application/json"))["code"];
    // Even rounds send text that cannot be a code, odd rounds a well-formed code that was not
    // issued; both kinds count. With the one spent above that makes five. The fifth itself still
    // gets 400, and the lock shows on the request after it.
    for (int i = 0; i < 4; ++i) {   // one wrong code was spent above
        const auto r = c.Post("/v1/link", json{{"code", i % 2 ? "AAAAAAAA" : "not a code"}}.dump(), "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(body(r)["error"], "bad_code");
    }
    const auto locked = c.Post("/v1/link", json{{"code", fresh}}.dump(), "application/json");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->status, 429);
    EXPECT_EQ(body(locked)["error"], "locked_out");
    // The wait counts down from 600 seconds; the lower bound leaves room for a slow run.
    const int retry = std::stoi(locked->get_header_value("Retry-After"));
    EXPECT_GT(retry, 500);
    EXPECT_LE(retry, 600);
}

TEST_P(ServicesApiTest, CloudSaveKeepsGenerationsAndRefusesDamage) {
    auto c = server().client();
    const svtest::Player p = svtest::signUp(c);
    EXPECT_EQ(c.Get("/v1/save", auth(p.token))->status, 404);
    // Two archives with different contents, so that the summary shows which one is stored: 250 and
    // 30 come back below as gold and best_run.
    const std::string v1 = svtest::saveArchive(100, 12, 2), v2 = svtest::saveArchive(250, 30, 3);

    const auto first = c.Put("/v1/save", auth(p.token), v1, "application/x-tar");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 201) << first->body;
    EXPECT_EQ(body(first)["generation"], 1);
    // The ETag is the generation in quotes, whereas the If-Match headers sent below carry the bare
    // number.
    EXPECT_EQ(first->get_header_value("ETag"), "\"1\"");

    // If-Match names the generation the client last saw. As it is the stored one, the upload is
    // accepted as generation 2, with 200 where the first upload got 201.
    httplib::Headers h = auth(p.token);
    h.emplace("If-Match", "1");
    const auto second = c.Put("/v1/save", h, v2, "application/x-tar");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);
    EXPECT_EQ(body(second)["generation"], 2);

    // A stale generation, or a first upload when there is one: 409 with what is stored.
    for (const char* ifMatch : {static_cast<const char*>("1"), static_cast<const char*>(nullptr)}) {
        httplib::Headers stale = auth(p.token);
        // In the second round the header is left out altogether, as from a device that believes
        // nothing is stored yet.
        if (ifMatch) stale.emplace("If-Match", ifMatch);
        const auto r = c.Put("/v1/save", stale, v1, "application/x-tar");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 409);
        const json j = body(r);
        EXPECT_EQ(j["error"], "conflict");
        EXPECT_EQ(j["current"]["generation"], 2);
        EXPECT_EQ(j["current"]["summary"],
                  (json{{"gold", 250}, {"diamonds", 7}, {"stage", 3}, {"best_run", 30}, {"cats_befriended", 3}}));
    }
    // Damaged archives: 422 with the reader's message, and the stored save is untouched.
    std::string cut = v2.substr(0, 700);
    std::string flipped = v2;
    flipped[5] = static_cast<char>(flipped[5] ^ 0x5a);   // a file name: the header's checksum fails
    // Three kinds of damage: text shorter than one 512-byte tar header, an archive that ends 188
    // bytes into its second block, and one of full length with a changed header byte.
    for (const std::string& bad : {std::string("not a tar"), cut, flipped}) {
        httplib::Headers hm = auth(p.token);
        // The right generation, so that the refusal comes from the archive and not from a
        // conflict.
        hm.emplace("If-Match", "2");
        const auto r = c.Put("/v1/save", hm, bad, "application/x-tar");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 422);
        EXPECT_EQ(body(r)["error"], "bad_save");
        EXPECT_FALSE(body(r)["message"].get<std::string>().empty());
    }
    const json got = body(c.Get("/v1/save", auth(p.token)));
    // Still 2: neither the conflicts nor the damaged uploads used up a generation.
    EXPECT_EQ(got["generation"], 2);
    EXPECT_EQ(got["summary"]["gold"], 250);
    // The archive comes back byte for byte (base64).
    const std::string decoded = svtest::decodeBase64(got["archive"]);
    EXPECT_EQ(decoded, v2);
    // Another account sees nothing of it.
    const svtest::Player q = svtest::signUp(c);
    EXPECT_EQ(c.Get("/v1/save", auth(q.token))->status, 404);
}

// Each bad request: its status and error code, on a server that is otherwise happy.
TEST_P(ServicesApiTest, BadRequestsGetTheirStatusAndMessage) {
    auto c = server().client();
    const svtest::Player p = svtest::signUp(c);
    // One byte over 64 KiB. It is neither JSON nor a tar archive, yet both rows that send it
    // expect 413, so the size has to be checked before the content.
    const std::string big(64 * 1024 + 1, 'x');
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        bool withToken;
        int status;
        const char* error;
        // Empty means that no If-Match header is sent. It comes last with a default so that the
        // other rows can leave it out.
        std::string ifMatch = "";
    };
    // Some rows also fix which complaint wins. {"nick": "x"} lacks "name" as well, but the unknown
    // field is reported. A body of "x" is no archive, but a bad If-Match is reported first;
    // without the header the same body reaches the archive check and gets 422. Scores that are not
    // numbers are wrong_type, while numbers that are negative, fractional or too large, such as
    // 2^64 - 1, are bad_score.
    const std::vector<Case> cases = {
        {"PUT", "/v1/me/name", "{\"name\": ", true, 400, "bad_json"},
        {"PUT", "/v1/me/name", "[\"x\"]", true, 400, "bad_json"},
        {"PUT", "/v1/me/name", "", true, 400, "bad_json"},
        {"PUT", "/v1/me/name", "{\"name\": 5}", true, 400, "wrong_type"},
        {"PUT", "/v1/me/name", "{\"nick\": \"x\"}", true, 400, "unknown_field"},
        {"PUT", "/v1/me/name", "{\"name\": \"x\", \"admin\": true}", true, 400, "unknown_field"},
        {"PUT", "/v1/me/name", "{}", true, 400, "missing_field"},
        {"PUT", "/v1/me/name", "{\"name\": \"\xff\xfe\"}", true, 400, "bad_json"},   // not UTF-8
        {"PUT", "/v1/me/name", "{\"name\": \"x\"}", false, 401, "unauthorized"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": \"5\"}", true, 400, "wrong_type"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": true}", true, 400, "wrong_type"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": null}", true, 400, "wrong_type"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": 16777217}", true, 400, "bad_score"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": -1}", true, 400, "bad_score"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": 1.5}", true, 400, "bad_score"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": 1e300}", true, 400, "bad_score"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": 18446744073709551615}", true, 400, "bad_score"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": 1, \"x\": 1}", true, 400, "unknown_field"},
        {"POST", "/v1/leaderboards/b%27%3B/scores", "{\"score\": 1}", true, 400, "bad_id"},
        {"POST", "/v1/leaderboards/b/scores", "{\"score\": 1}", false, 401, "unauthorized"},
        {"GET", "/v1/leaderboards/b?period=month", "", true, 400, "bad_period"},
        {"GET", "/v1/leaderboards/b?limit=0", "", true, 400, "bad_limit"},
        {"GET", "/v1/leaderboards/b?limit=101", "", true, 400, "bad_limit"},
        {"GET", "/v1/leaderboards/b?limit=ten", "", true, 400, "bad_limit"},
        {"GET", "/v1/leaderboards/b/around-me?period=day", "", true, 400, "bad_period"},
        {"POST", "/v1/achievements/a%20b", "", true, 400, "bad_id"},
        {"POST", "/v1/achievements/ok", "{\"when\": 1}", true, 400, "unknown_field"},
        {"POST", "/v1/link", "{\"code\": 12345678}", false, 400, "wrong_type"},
        {"POST", "/v1/link", "{}", false, 400, "missing_field"},
        {"PUT", "/v1/save", "x", true, 400, "bad_if_match", "soon"},
        {"PUT", "/v1/save", "x", true, 400, "bad_if_match", "0"},
        {"PUT", "/v1/save", "x", true, 422, "bad_save"},
        {"PUT", "/v1/save", big, true, 413, "too_large"},
        {"PUT", "/v1/me/name", big, true, 413, "too_large"},
        {"GET", "/v1/nothing", "", true, 404, "not_found"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " " + k.path + " " + k.body.substr(0, 40));
        httplib::Headers h = k.withToken ? auth(p.token) : httplib::Headers{};
        if (!k.ifMatch.empty()) h.emplace("If-Match", k.ifMatch);
        // Whatever is neither GET nor PUT goes out as POST, so a row with another method needs a
        // branch here. GET rows ignore their body.
        httplib::Result r = std::string(k.method) == "GET"    ? c.Get(k.path.c_str(), h)
                            : std::string(k.method) == "PUT" ? c.Put(k.path.c_str(), h, k.body, "application/json")
                                                             : c.Post(k.path.c_str(), h, k.body, "application/json");
        // Even the oversized bodies must get a proper answer and not just a closed connection.
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, k.status);
        const json j = body(r);
        EXPECT_EQ(j["error"], k.error);
        EXPECT_TRUE(j["message"].is_string() && !j["message"].get<std::string>().empty());
    }
    // None of it changed the account.
    EXPECT_TRUE(std::regex_match(body(c.Get("/v1/me", auth(p.token)))["name"].get<std::string>(), std::regex("냥집사[0-9]{4}")));
    EXPECT_EQ(c.Get("/v1/save", auth(p.token))->status, 404);
}

TEST_P(ServicesApiTest, RateLimitsAnswer429WithRetryAfter) {
    // Passed in this first call because the server starts here. Sign-ups and requests of an
    // account have separate limits.
    auto c = server({"--account-rate", "0.5", "--account-burst", "3", "--signup-rate", "0.1", "--signup-burst", "2"}).client();
    const svtest::Player p = svtest::signUp(c);
    // Together with the player above this uses up the sign-up burst of 2, so the next one is
    // refused.
    svtest::signUp(c);
    const auto third = c.Post("/v1/accounts", "", "application/json");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 429);
    EXPECT_GE(std::stoi(third->get_header_value("Retry-After")), 1);
    int limited = 0;
    for (int i = 0; i < 5; ++i) {
        const auto r = c.Get("/v1/me", auth(p.token));
        ASSERT_TRUE(r);
        if (r->status == 429) {
            ++limited;
            EXPECT_EQ(body(r)["error"], "rate_limited");
            EXPECT_GE(std::stoi(r->get_header_value("Retry-After")), 1);
        }
    }
    // A burst of 3 lets three of the five requests through. Signing up did not count against it,
    // and the total holds as long as the slow refill adds no whole request during the loop.
    EXPECT_EQ(limited, 2);
}

TEST_P(ServicesApiTest, CorsAllowsOnlyTheConfiguredOrigin) {
    // Starts from the generous limits so that only the origin can make a difference here.
    std::vector<std::string> args = svtest::generousLimits();
    args.insert(args.end(), {"--cors-origin", "https://cats.example"});
    auto c = server(args).client();
    const svtest::Player p = svtest::signUp(c);
    httplib::Headers h = auth(p.token);
    h.emplace("Origin", "https://cats.example");
    const auto ok = c.Get("/v1/me", h);
    EXPECT_EQ(ok->get_header_value("Access-Control-Allow-Origin"), "https://cats.example");
    // The preflight carries no token, since browsers send none with it, and must still be
    // answered. If-Match has to be among the allowed headers, or a browser would not send the
    // upload of a save that replaces an older one.
    const auto pre = c.Options("/v1/save", {{"Origin", "https://cats.example"}, {"Access-Control-Request-Method", "PUT"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("If-Match"), std::string::npos);
    const auto other = c.Get("/v1/me", {{"Authorization", "Bearer " + p.token}, {"Origin", "https://evil.example"}});
    // Without this header a browser keeps the reply from the page that asked.
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

TEST_P(ServicesApiTest, HealthzAndACleanStopOnSigterm) {
    svtest::Server& s = server();
    auto c = s.client();
    const auto h = c.Get("/healthz");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->status, 200);
    // Checked after a request was answered, so the server is known to be running when it is told
    // to stop.
    EXPECT_EQ(s.terminate(), 0);
}

// Runs every test above once per engine. The generator puts the engine's name at the end of the
// test's name, which makes it easy to filter by; GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Engines, ServicesApiTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
