/*
 * A press sets off a chain in which each step starts from the reply to the one before: sign-in,
 * score report, leaderboard screen. A failed sign-in ends the chain, but a refused score report
 * still opens the screen.
 */
#include "services/RankingBoard.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "services/ServiceIds.h"
#include "state/PlayerData.h"

// The identifier is copied here, so the settings must be filled before this component is built.
RankingBoard::RankingBoard() : leaderBoardId(ServiceIds::leaderboard()) {}

void RankingBoard::RankingButClick() {
    auto& client = world().services().gameServices();
    client.activate();
    auto self = plat::ComponentRef<RankingBoard>(this);
    client.authenticate([self](bool ok) {
        if (auto* s = self.get()) s->AuthenticateHandler(ok);
    });
    plat::logInfo("눌림");
}

void RankingBoard::AuthenticateHandler(bool isSuccess) {
    if (!isSuccess) return;
    // The best run goes through a 32-bit float on its way to the service (exact up to 2^24).
    const auto score = static_cast<int64_t>(static_cast<float>(PlayerData::getPlayer().bestCan));
    // Past that limit a neighbouring value is sent: 16777217 goes out as 16777216. Listed before
    // the reply, so a refused report is in the list too.
    reportedScores.push_back(score);
    auto self = plat::ComponentRef<RankingBoard>(this);
    world().services().gameServices().reportScore(score, leaderBoardId, [self](bool) {
        if (auto* s = self.get()) s->world().services().gameServices().showLeaderboardUI(s->leaderBoardId);
    });
}
