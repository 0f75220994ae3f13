#pragma once
// The leaderboard button: signs in, reports the best run, then opens the leaderboard screen.
#include "platform/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class RankingBoard : public plat::Component {
    PLAT_COMPONENT(RankingBoard)
public:
    RankingBoard();

    std::string leaderBoardId;

    // Scores sent during this run, in order (for the dump).
    std::vector<int64_t> reportedScores;

    void RankingButClick();
    void AuthenticateHandler(bool isSuccess);
};
