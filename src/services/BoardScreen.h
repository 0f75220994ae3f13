#pragma once
// The game's own board screen, for an account on a services server: two tabs (all time, this
// week), the top rows with rank, name and best run, the player's own row with its rank however
// far down it is, and the player's name with a box to change it. Offline it shows the last board
// fetched and says when that was. Built by scenes/OnlineScreens; answers come from the account
// (platform/OnlineAccount.h) between frames, and an answer for a tab no longer shown is dropped.
#include "platform/Component.h"
#include "platform/InputField.h"
#include "platform/OnlineAccount.h"
#include "platform/SceneObject.h"

#include <string>
#include <vector>

namespace plat {
class Image;
class Text;
}

class BoardScreen : public plat::Component {
    PLAT_COMPONENT(BoardScreen)
public:
    static constexpr size_t kRows = 10;
    // The tint of the player's own row, and of a row the player does not own.
    static constexpr plat::Color kOwnTint{1.f, 0.82f, 0.55f, 1.f};
    static constexpr plat::Color kPlainTint{1.f, 1.f, 1.f, 1.f};

    std::string boardId;
    struct Row {
        plat::ObjectRef object;
        plat::ComponentRef<plat::Image> face;
        plat::ComponentRef<plat::Text> rank, name, score;
    };
    std::vector<Row> rows;   // kRows, best first
    Row own;                 // the player's own row under the list
    plat::ComponentRef<plat::Image> allTab, weekTab;
    plat::ComponentRef<plat::Text> status;       // loading, offline since when, or nothing
    plat::ComponentRef<plat::Text> playerName;
    plat::ObjectRef nameBox;
    plat::ComponentRef<plat::InputField> nameInput;
    plat::ComponentRef<plat::Text> nameMessage;
    std::string selectedFace, plainFace;

    void start() override { show(plat::BoardPeriod::AllTime); }

    void show(plat::BoardPeriod period);
    void openNameBox();
    void submitName();
    void closeNameBox();
    plat::BoardPeriod period() const { return period_; }

    // The line under the board that names the player.
    static std::string nameLine(const std::string& name);
    // "1월 4일 14:05" in local time.
    static std::string shortTime(int64_t unixSeconds);

private:
    void fill(const plat::Board& board);
    plat::OnlineAccount* account();

    plat::BoardPeriod period_ = plat::BoardPeriod::AllTime;
    uint64_t request_ = 0;
};
