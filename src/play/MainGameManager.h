#pragma once
// The stage flow of a run: restores the stage position from the profile when the play scene
// starts, announces each stage, asks the guest queue for its cats and deals one serving at a time
// to the play controller with a can type drawn among the unlocked ones. Also owns the stage side
// of the game-over restarts and the tutorial's operations. Lives on "GameManager".
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "state/Counter.h"

#include <array>

namespace plat {
class Text;
class Button;
}
class MainGameControl;
class GuestCatControl;
class MapManager;

class MainGameManager : public plat::Component {
    PLAT_COMPONENT(MainGameManager)
public:
    // Can types, in the order the save files number them.
    enum GameNum { touch = 1, slice = 2, drag = 3, gauge = 4, pinata = 5 };

    bool gameClear = false;                 // the previous serving is over
    plat::ObjectRef canHolder;              // the can holder, with its animator
    int curStage = 0;
    bool stageComplete = false;
    int totalCatNum = 7;
    int curCatNum = 0;
    plat::ComponentRef<plat::Text> stageText;
    plat::ComponentRef<plat::Text> catNumText;
    // The game-over dialog: the stage flow hides it on a continue and writes the stage reached.
    struct GameOverParts {
        plat::ObjectRef popup;
        plat::ComponentRef<plat::Text> stageText;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("popup", p.popup)("stageText", p.stageText);
        }
    };
    GameOverParts gameOverDialog;
    plat::ObjectRef tutorial;               // the overlay: its pages and the skip question
    std::array<plat::ObjectRef, 19> tutorialPages;
    plat::ObjectRef skipPopup;              // "SkipPopup": whether to skip the tutorial
    plat::ComponentRef<plat::Button> tutorialButton;
    plat::ComponentRef<plat::Button> startButton;
    plat::ObjectRef rePopup;                // play is held while it shows; its close button resumes
    plat::ComponentRef<plat::Button> rePopupClose;
    // The sibling components on "GameManager", handed over by the scene.
    plat::ComponentRef<MainGameControl> gameControl;
    plat::ComponentRef<GuestCatControl> guestControl;
    plat::ComponentRef<MapManager> mapManager;

    static constexpr int kTutorialPages = 19;   // the size of tutorialPages
    // The continue: first for gold, then (once one was taken) for diamonds.
    static constexpr int kContinueGold = 500;
    static constexpr int kContinueDia = 50;
    // The tutorial's reward, paid once.
    static constexpr int kTutorialGold = 3000;
    static constexpr int kTutorialDia = 20;

    void start() override;
    void listHandles(plat::Wiring& w) const override;

    plat::Sequence setting();
    void startSetting();
    plat::Sequence loop();
    void startLoop();
    void stopLoop();
    void setGameClear(bool flag, int stage);
    // A serving has just been settled (paid, spoiled, stolen or fed): its cats count in the saved
    // stage position from this frame on, so that a quit during the walk-out neither deals them
    // again nor pays for them twice. setGameClear later brings the running count level with it.
    void settleServing(int cats);

    // Game over: continue (replay this stage) and restart from scratch (stage side).
    void restartGame();
    void resetGame();

    // Tutorial.
    void setTutorial();
    void skipTutorial();
    void rewardTutorial();
    void nextPage();
    void startPressed();

    // Cats in stage n (at most the largest int: the last stage the counter can reach).
    static int stageSize(int stage) { return counter::saturatingSum(1, int64_t{2} * stage); }

private:
    plat::SequenceHandle loopHandle_;
    GuestCatControl* guests() const;
    MainGameControl* control() const;
    int drawCanType();
    void announceStage();
    void writePosition();
    // The saved position is the start of that stage (a continue or a restart from scratch).
    void saveStageStart(int stage);
    void hideCan();
};
