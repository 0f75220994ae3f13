#pragma once
// The can play controller: runs one serving at a time for the cat at the front of the queue. It
// sets the can up, reads the pointer every frame and hands presses, holds and releases to the
// can's opening gesture (CanMechanics) and to the paw check, and settles the serving as won, lost,
// fed by a treat or stolen. It also keeps the hearts, gold and diamond texts, the game-over dialog
// and the per-frame save of the three stores. Lives on "GameManager".
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "play/NumberLabel.h"
#include "play/PlayHolds.h"

#include <array>
#include <vector>

namespace plat {
class Camera;
class Text;
class Bar;
class Squash;
}
class CameraShake;
class GuestCatControl;
class MainGameManager;
class PlayFeedback;
class SoundManager;

class MainGameControl : public plat::Component {
    PLAT_COMPONENT(MainGameControl)
public:
    // Can types, in the order the save files number them.
    enum GameNum { touch = 1, slice = 2, drag = 3, gauge = 4, pinata = 5 };

    // A restart from scratch: the hearts and the gold a new run starts with.
    static constexpr int kStartingHearts = 5;
    static constexpr int kRestartGold = 3000;
    // The paw is hit only where it reaches over the counter (world y, exclusive); above that it
    // is still on its way down.
    struct Band { float bottom, top; };
    static constexpr Band kPawHitBand{-8.f, 3.9f};
    // The gestures' counts: taps that fill the gauge, the drag points in order, the range the
    // pinata's taps are drawn from, and the seconds before its bar and countdown show.
    static constexpr int kGaugeTaps = 10;
    static constexpr size_t kDragPoints = 10;
    struct TapRange { int least, most; };
    static constexpr TapRange kPinataTaps{20, 40};
    static constexpr double kPinataBarDelay = 1.0;

    plat::ComponentRef<plat::Camera> mainCamera;
    plat::ComponentRef<CameraShake> cameraShake;     // on "Main Camera"
    // The sibling components on "GameManager", handed over by the scene.
    plat::ComponentRef<GuestCatControl> guestControl;
    plat::ComponentRef<MainGameManager> gameManager;
    plat::ComponentRef<plat::Text> LifeText;
    plat::ComponentRef<plat::Text> GoldText;
    plat::ComponentRef<plat::Text> DiaText;
    plat::ObjectRef GameOverPopup;
    plat::ComponentRef<plat::Text> totalText;
    plat::ObjectRef AdButton;               // the continue button
    plat::ComponentRef<plat::Text> adButtonLabel;
    plat::ObjectRef gameOverConfirm;        // the dialog's "start from scratch?" question
    plat::ObjectRef newRecord;              // the stamp of a new best
    plat::ComponentRef<plat::Text> stageNumText;
    int curGame = 0;                        // can type being served, 0 between servings
    plat::ObjectRef canObject;              // holder of the can displays, with the can animator
    plat::ObjectRef can1;
    // Of each can display, in type order: the opened can and the gesture guide.
    std::array<plat::ObjectRef, 5> openCans;
    std::array<plat::ObjectRef, 5> touchGuides;
    plat::ObjectRef canGauge;
    plat::ObjectRef slider;                 // progress bar shared by the gauge and the pinata
    plat::ComponentRef<plat::Squash> canSquash;   // the can's drawing squashes on each gauge or pinata hit
    plat::ObjectRef gaugeCanOpenImg;        // holder of the crack pieces of the gauge lid
    std::vector<plat::ObjectRef> gaugeCracks;
    plat::ObjectRef sliceImg;
    bool sliceStartFlag = false;
    bool sliceEndFlag = false;
    plat::ObjectRef SliceCanRing;
    plat::ObjectRef sliceCanOpenImg;        // holder of the slice marks
    plat::ObjectRef sliceStartMark;
    plat::ObjectRef sliceCut;
    plat::ObjectRef sliceEndMark;
    // The slide under way, in the can's own space: where the finger pressed the ring, how far the
    // lid runs from the ring to the end point, and how far the ring's picture follows now.
    float slideFrom = 0.f, slideLength = 0.f, slideShift = 0.f;
    plat::ObjectRef dragImg;
    std::array<bool, kDragPoints> dragFlag{};
    plat::ObjectRef dragCanOpenImg;         // holder of the drag marks
    std::array<plat::ObjectRef, kDragPoints> dragMarks;   // one mark per drag point
    plat::ObjectRef CanPinata;
    float pinataDTime = 0.f;
    float pinataTime = 7.f;
    plat::ComponentRef<plat::Text> timeText;
    bool pinataTimeFlag = false;
    plat::ObjectRef succImg;
    bool successFlag = false;
    plat::ObjectRef failImg;
    bool catFootFlag = false;               // the paw was already hit in this approach
    plat::ObjectRef attack;
    bool stealCanFlag = false;
    bool chuhrFlag = false;                 // a treat may be given now
    bool loopTiming = false;
    // Every pop-up, panel and overlay that holds play while it shows (filled by the scene).
    PlayHolds holds;
    // Shows the paid gold and the lost hearts on the heads-up display; told after the fact.
    plat::ComponentRef<PlayFeedback> feedback;

    void start() override;
    void update() override;
    void remapReferences(const plat::CloneMap& m) override;
    void listHandles(plat::Wiring& w) const override;

    // --- a serving
    plat::Sequence gameSetting(int gameNum);
    plat::Sequence loop();
    // The serving's lead-in: presses count from this long after the can is dealt (the can's
    // appearing animation lasts as long, so it looks ready when it is).
    static constexpr double kLeadInSeconds = 0.5;
    void startLoop();
    void stopLoop();
    plat::Sequence PinataSetting();

    // --- outcomes
    plat::Sequence Success();
    plat::Sequence Failure(int num);
    plat::Sequence ChuhrSuccess(int num);   // started by a treat button, on GuestCatControl

    // --- the paw
    plat::Sequence StealCan();
    void startStealCan();
    void stopStealCan();
    plat::Sequence Attack();

    // --- game over and restart from scratch (play side)
    void GameOver();
    void resetGame();

    void setLifeText();
    // One heart less (never below none), shown at once; true when it was the last one.
    bool loseHeart();
    void setUIG();
    // Holds play: the play loop and the paw stop (a paw already out withdraws), the pinata
    // countdown stands still. Called on every frame something holds play.
    void holdPlay();
    // Resumes a held serving once nothing holds play any more; between servings and after the
    // game is over there is nothing to resume.
    void ContinueGame();
    // A can is on the counter and its serving is not settled yet (no success, failure or theft).
    bool servingOpen() const { return curGame != 0 && !successFlag && !stealCanFlag; }
    // A treat may be given now: the play loop runs on an open serving.
    bool treatAccepted() const { return chuhrFlag && servingOpen() && !holds.anyShown(); }
    plat::Sequence startChuhr();

    // The five can displays, in type order.
    std::array<plat::SceneObject*, 5> canDisplays() const;
    // The sibling components on "GameManager" and the sound manager (null when absent).
    GuestCatControl* guests() const;
    MainGameManager* manager() const;
    static SoundManager* sound();
    plat::Bar* bar() const;

    // Starts an outcome on this component (the gesture rules call these).
    void startSuccess();
    void startFailure();

private:
    friend class CanMechanics;
    plat::SequenceHandle loopHandle_;
    // The gold and diamond texts, which update() sets every frame.
    NumberLabel goldLabel_{"냥"};
    NumberLabel diaLabel_;
    bool loopRunning() const { return sequenceRunning(loopHandle_); }
    plat::Vec2 pointerWorld() const;
    void pawCheck(bool hitCatFoot, float worldY);
    void hideGaugeAndTimer();
    void endServingAsSuccess();
    void hideTouchGuides();
    void hideOverlayChildren();
    void endPaw();
};
