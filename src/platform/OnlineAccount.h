#pragma once
// What an online game-services account offers beyond sign-in and the reports: the board's rows,
// the player's name, a second device joined by a code, and the profile's copy in the cloud. A
// client without such an account (the desktop's local stand-in, the test fake) has none:
// GameServicesClient::online() answers null, and the game keeps the client's own screens.
// Every callback runs on the main thread between frames, never inside the call.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

enum class BoardPeriod { AllTime, Week };

struct BoardEntry {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
    bool operator==(const BoardEntry&) const = default;
};

struct Board {
    bool ok = false;                 // there is a board to show (fetched now or remembered)
    bool fresh = false;              // fetched just now; false: the last one fetched (offline)
    int64_t fetchedAt = 0;           // Unix seconds
    std::vector<BoardEntry> top;     // best first
    std::optional<BoardEntry> own;   // the player's row, when the player is on the board
};

// The answer to a request the player made; `message` is for the player (Korean) when it failed.
struct Answer {
    bool ok = false;
    std::string message;
};

struct LinkCode {
    bool ok = false;
    std::string code;          // shown to the player, typed on the other device
    int expiresInSeconds = 0;
    std::string message;       // why there is none (Korean)
};

// What one copy of the profile holds, for the player to choose between two.
struct ProfileSummary {
    int64_t gold = 0;
    int64_t diamonds = 0;
    int64_t stage = 0;
    int64_t bestRun = 0;
    int64_t cats = 0;        // cats befriended
    bool progress = false;   // anything played at all
};

// The cloud holds another profile than this device, and both hold progress: the player chooses.
struct CloudConflict {
    ProfileSummary device;
    ProfileSummary cloud;
    int64_t cloudSavedAt = 0;   // Unix seconds, 0 when not known
};

class OnlineAccount {
public:
    virtual ~OnlineAccount() = default;

    // The player's name on the board ("" before the first sign-in).
    virtual std::string playerName() const = 0;
    virtual void fetchBoard(const std::string& boardId, BoardPeriod period, std::function<void(Board)> callback) = 0;
    virtual void changeName(const std::string& name, std::function<void(Answer)> callback) = 0;

    // A code for another device to join this account with.
    virtual void createLinkCode(std::function<void(LinkCode)> callback) = 0;
    // Joins this device to the account a code of another device names; the cloud copy of the
    // profile is fetched next (a conflict goes to the conflict handler).
    virtual void redeemLinkCode(const std::string& code, std::function<void(Answer)> callback) = 0;

    // A point worth keeping was reached (a settled serving): the profile goes up in the
    // background, at most once a minute.
    virtual void profileSettled() = 0;
    // The game is ending or going to the background: what has not gone up goes now.
    virtual void profileLeaving() = 0;
    // Who shows the choice when the cloud copy and this device's both hold progress.
    virtual void setConflictHandler(std::function<void(CloudConflict)> handler) = 0;
    // Who reloads the game's stores once the cloud's files were written over this device's
    // (after the player chose them, or when this device held no progress yet).
    virtual void setProfileReplacedHandler(std::function<void()> handler) = 0;
    // The player's choice: this device's profile (it goes up over the cloud's, whose files are
    // kept aside here) or the cloud's (written over this device's, whose files are kept aside).
    virtual void resolveConflict(bool keepDevice) = 0;
};

}  // namespace plat
