#pragma once
// Everything the services keep, as operations on the database: accounts and their token hashes,
// boards, achievements, link codes and the address lockout, cloud saves. One implementation
// over either engine (SqlEngine.h); it keeps nothing in the process, so any number of server
// processes on one database behave as one. Every time is given by the caller (Unix seconds),
// so the rules about time are tested without waiting.
#include <optional>
#include <string>
#include <vector>

#include "ConnectionPool.h"

namespace services {

struct Account {
    int64_t id = 0;
    std::string name;
    int64_t createdAt = 0;
};

struct BoardEntry {
    int64_t rank = 0;
    int64_t account = 0;
    std::string name;
    int64_t score = 0;
};

struct Standing {
    int64_t best = 0;
    int64_t rank = 0;   // 1 is the top
};

struct Submitted {
    Standing all;
    Standing week;
};

struct Neighbourhood {
    Standing me;
    std::vector<BoardEntry> entries;   // up to five above, the account, up to five below
};

struct Achievement {
    std::string id;
    int64_t unlockedAt = 0;
};

struct LinkOutcome {
    enum class Kind { Linked, WrongCode, LockedOut } kind = Kind::WrongCode;
    int64_t account = 0;        // Linked
    int64_t retryAfter = 0;     // LockedOut: seconds
};

struct StoredSave {
    int64_t generation = 0;
    int64_t updatedAt = 0;
    Blob archive;
    std::string summaryJson;
};

struct SaveOutcome {
    bool stored = false;
    int64_t generation = 0;                 // the new one when stored
    int64_t updatedAt = 0;
    std::optional<StoredSave> current;      // on a conflict: the stored copy (without its bytes)
};

// Periods of a board.
enum class Period { All, Week };

class Storage {
public:
    explicit Storage(ConnectionPool& pool) : pool_(pool) {}

    void ping();

    int64_t createAccount(const std::string& name, const std::string& tokenHash, int64_t now);
    std::optional<Account> accountForToken(const std::string& tokenHash);
    std::optional<Account> account(int64_t id);
    void setName(int64_t account, const std::string& name);

    // Keeps the better of the stored and the new score on the all-time and this week's board.
    Submitted submitScore(const std::string& board, int64_t account, int64_t score, int64_t now);
    std::vector<BoardEntry> top(const std::string& board, Period period, int64_t limit, int64_t now);
    // nullopt when the account has no score on that board and period.
    std::optional<Neighbourhood> around(const std::string& board, Period period, int64_t account, int64_t now);

    // The unlock's time: the first one's, when it was unlocked before.
    int64_t unlock(int64_t account, const std::string& id, int64_t now);
    std::vector<Achievement> achievements(int64_t account);

    void addLinkCode(int64_t account, const std::string& codeHash, int64_t expiresAt);
    // Uses a code once (a new token hash for its account) unless the address is locked out;
    // a wrong code counts against the address.
    LinkOutcome link(const std::string& codeHash, const std::string& address, const std::string& newTokenHash,
                     int64_t now);

    // ifMatch: the generation the client last saw; none for a first upload.
    SaveOutcome putSave(int64_t account, std::optional<int64_t> ifMatch, const Blob& archive,
                        const std::string& summaryJson, int64_t now);
    std::optional<StoredSave> getSave(int64_t account);

    static constexpr int64_t kLinkFailures = 5;       // wrong codes from one address ...
    static constexpr int64_t kLinkWindow = 600;       // ... within this many seconds ...
    static constexpr int64_t kLinkLockout = 600;      // ... lock it out for this long

private:
    template <class F>
    auto transaction(bool writes, F&& work);
    template <class F>
    auto statement(F&& work);
    void lockAccount(SqlConnection& c, int64_t account);
    Standing submitOne(SqlConnection& c, const std::string& board, int64_t period, int64_t account, int64_t score,
                       int64_t now);
    int64_t rankOf(SqlConnection& c, const std::string& board, int64_t period, int64_t account);

    ConnectionPool& pool_;
};

int64_t periodKey(Period p, int64_t now);

}  // namespace services
