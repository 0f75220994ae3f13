#pragma once
// Start-up of the online game-services client, the automatic sign-in and the two achievement
// reports. Lives from the first scene that holds it to the end of the run.
#include "platform/Component.h"

#include <vector>

class GameServices : public plat::Component {
    PLAT_COMPONENT(GameServices)
public:
    // The surviving copy. Every scene carries one; a later copy removes itself, so the client is
    // set up and signed in once per run.
    static plat::ComponentRef<GameServices> gameServices;

    int nAchievement = 0;
    bool isNew = false;
    bool waitingForSignIn = false;

    // The two achievements, as the dump names them: identifiers are settings and stay out of
    // every log line and dump.
    enum class Achievement { First, Second };   // `achievement`, `achievement_2`
    // The achievements reported during this run, in order (for the dump).
    std::vector<Achievement> reportedAchievements;

    void awake() override;
    void start() override;

    void signInAutomatically();
    void signInFinished(bool succeeded);
    void lostTinlarkPressed();
    void welcomeToCatWorldPressed();

private:
    void reportAchievement(Achievement which);
};
