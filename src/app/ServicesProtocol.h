#pragma once
// What the game's clients of the services server share, whatever carries their requests (the
// desktop's HTTP library on a worker thread, the page's fetch): the shape of an answer, the
// messages the player reads, the board's rows as the server writes them and as the game keeps
// them, and the small codecs of the cloud save (base64, the archive's hash).
#include "platform/Json.h"
#include "platform/OnlineAccount.h"
#include "state/SaveArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ServicesReply {
    int status = 0;            // HTTP status; 0: no answer
    std::string body;
    std::string contentType;
    std::string etag;          // without quotes
    std::string retryAfter;    // seconds, as sent
    std::optional<plat::Json> json;   // the body, when it is a JSON document

    bool answered() const { return status != 0; }
    bool ok() const { return status >= 200 && status < 300; }
    // The server's error code ("bad_name"), or "".
    std::string error() const;
    // An integer field of the JSON body, or `fallback`.
    int64_t integer(const std::string& key, int64_t fallback = 0) const;
    std::string text(const std::string& key) const;
    // The generation in the body, else in the ETag; 0 when neither holds one.
    int64_t generation() const;
    // Not answered, busy or failing on the server's side: worth trying again later.
    bool worthRetrying() const { return !answered() || status == 401 || status == 429 || status >= 500; }
};

namespace services {

// The messages the player reads.
inline constexpr const char* kOfflineMessage = "서버에 연결하지 못했어요. 잠시 후 다시 해 주세요.";
inline constexpr const char* kBadNameMessage = "이름은 한글, 영문, 숫자와 띄어쓰기로 1~12자까지 쓸 수 있어요.";
inline constexpr const char* kBadCodeMessage = "코드가 맞지 않거나 시간이 지났어요. 새 코드를 받아 주세요.";
inline constexpr const char* kBusyMessage = "잠시 후 다시 해 주세요.";

// The largest account, board or cloud-state file that is ours.
inline constexpr size_t kMaxFileBytes = 1 << 20;
// The board's rows fetched for the screen.
inline constexpr int kBoardRows = 50;

std::optional<plat::Json> readJsonFile(const std::string& path);

std::string periodName(plat::BoardPeriod p);
// "entries": [{"rank", "name", "score"}, ...]
std::vector<plat::BoardEntry> entriesOf(const plat::Json* list);
// A board fetched now from the top list and the around-me answer.
plat::Board boardOf(const ServicesReply& top, const ServicesReply& mine, int64_t fetchedAt);
// A board as the game keeps it between runs, and back.
plat::Json boardJson(const plat::Board& b);
plat::Board boardFromJson(const plat::Json& j);

std::optional<state::Bytes> base64Decode(const std::string& in);
std::string archiveHash(const state::Bytes& archive);
bool sameFiles(const std::vector<state::ArchiveFile>& a, const std::vector<state::ArchiveFile>& b);
// The cloud save's archive from GET /v1/save (inside its JSON, or as the body).
state::Bytes archiveOf(const ServicesReply& r);
// A request's path for a log line: the identifiers in it are settings that stay out of the
// log, so only its first two segments ("/v1/leaderboards/...").
std::string loggedPath(const std::string& path);
// Percent-encodes one path segment or query value.
std::string encode(const std::string& part);

// The player's answers to a request that failed.
std::string nameRefusal(const ServicesReply& r);
std::string codeRefusal(const ServicesReply& r);

}  // namespace services
