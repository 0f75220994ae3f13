#pragma once
// The can play controller: runs one serving at a time for the cat at the front of the queue. It
// sets the can up, reads the pointer every frame and hands presses, holds and releases to the
// can's opening gesture (CanMechanics) and to the paw check, and settles the serving as won, lost,
// fed by a treat or stolen. It also keeps the hearts, gold and diamond texts, the game-over dialog
// and the per-frame save of the three stores. Lives on "GameManager".
#include "guests/ServingEvents.h"
#include "options/OptionsEvents.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "play/NumberLabel.h"
#include "play/PlayHolds.h"

#include <array>
#include <string>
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

class MainGameControl : public plat::Component, public PlayOptionsListener, public ServingEvents {
    PLAT_COMPONENT(MainGameControl)
public:
    // --- what the options tell the play
    void optionsPanelOpened() override { holdPlay(); }
    void touchGuideSwitched() override { showTouchGuides(); }
    bool closeTopmostHold() override { return holds.closeTopmost(); }
    // --- what the guests tell the play
    plat::Sequence treatGiven(int cats) override;
    void pawTookCan() override { startCanTheft(); }
    bool canTaken() const override { return stolen_; }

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

    // --- the parts the scene hands over, by what they are. Each part struct walks its handles
    // in one place (eachHandle), for the wiring check.

    // The numbers along the top of the screen.
    struct TopBar {
        plat::ComponentRef<plat::Text> lifeText, goldText, diamondText;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("lifeText", p.lifeText)("goldText", p.goldText)("diamondText", p.diamondText);
        }
    };
    // The game-over dialog.
    struct GameOverDialog {
        plat::ObjectRef popup;
        plat::ComponentRef<plat::Text> totals;          // cans opened and gold of the run
        plat::ObjectRef continueButton;
        plat::ComponentRef<plat::Text> continueLabel;   // its price
        plat::ObjectRef confirm;                        // the "start from scratch?" question
        plat::ObjectRef newRecord;                      // the stamp of a new best
        plat::ComponentRef<plat::Text> stageText;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("popup", p.popup)("totals", p.totals)("continueButton", p.continueButton);
            w("continueLabel", p.continueLabel)("confirm", p.confirm)("newRecord", p.newRecord)("stageText", p.stageText);
        }
    };
    // The can displays, one per can type, under a holder with the can's animator.
    struct CanDisplays {
        plat::ObjectRef holder;
        plat::ObjectRef touch, slice, drag, gauge, pinata;
        // Of each display, in type order: the opened can and the gesture guide.
        std::array<plat::ObjectRef, 5> opened;
        std::array<plat::ObjectRef, 5> guides;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("holder", p.holder)("touch", p.touch)("slice", p.slice)("drag", p.drag)("gauge", p.gauge)("pinata", p.pinata);
            for (size_t i = 0; i < p.opened.size(); ++i)
                w("opened[" + std::to_string(i) + "]", p.opened[i])("guides[" + std::to_string(i) + "]", p.guides[i]);
        }
    };
    // The slice can's ring and the marks of its cut.
    struct SliceParts {
        plat::ObjectRef ring;
        plat::ObjectRef marks;   // holder of the three marks
        plat::ObjectRef startMark, cut, endMark;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("ring", p.ring)("marks", p.marks)("startMark", p.startMark)("cut", p.cut)("endMark", p.endMark);
        }
    };
    // The drag can's marks, one per drag point.
    struct DragParts {
        plat::ObjectRef marksHolder;
        std::array<plat::ObjectRef, kDragPoints> marks;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("marksHolder", p.marksHolder);
            for (size_t i = 0; i < p.marks.size(); ++i) w("marks[" + std::to_string(i) + "]", p.marks[i]);
        }
    };
    // The gauge can's lid cracks, and the squash of the can on each gauge or pinata hit.
    struct GaugeParts {
        plat::ObjectRef cracksHolder;
        std::vector<plat::ObjectRef> cracks;
        plat::ComponentRef<plat::Squash> squash;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("cracksHolder", p.cracksHolder);
            for (size_t i = 0; i < p.cracks.size(); ++i) w("cracks[" + std::to_string(i) + "]", p.cracks[i]);
        }
    };
    // The pictures of a serving's end: opened, spoiled, and the paw hit.
    struct OutcomePictures {
        plat::ObjectRef success, failure, pawHit;
        template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
            w("success", p.success)("failure", p.failure)("pawHit", p.pawHit);
        }
    };

    plat::ComponentRef<plat::Camera> mainCamera;
    plat::ComponentRef<CameraShake> cameraShake;     // on "Main Camera"
    // The sibling components on "GameManager", handed over by the scene.
    plat::ComponentRef<GuestCatControl> guestControl;
    plat::ComponentRef<MainGameManager> gameManager;
    TopBar topBar;
    GameOverDialog gameOverDialog;
    CanDisplays cans;
    SliceParts sliceParts;
    DragParts dragParts;
    GaugeParts gaugeParts;
    OutcomePictures outcomePictures;
    plat::ObjectRef progressBar;                     // shared by the gauge and the pinata
    plat::ComponentRef<plat::Text> pinataTimeText;   // the pinata's countdown
    float pinataSeconds = 7.f;                       // the pinata's time
    // The slide under way, in the can's own space: where the finger pressed the ring, how far the
    // lid runs from the ring to the end point, and how far the ring's picture follows now (the
    // slice rule's working state, kept here for the serving).
    struct Slide {
        float from = 0.f, length = 0.f, shift = 0.f;
    };
    Slide slide;
    // Every pop-up, panel and overlay that holds play while it shows (filled by the scene).
    PlayHolds holds;
    // Shows the paid gold and the lost hearts on the heads-up display; told after the fact.
    plat::ComponentRef<PlayFeedback> feedback;

    // --- what a player sees of a serving
    // The can type being served, 0 between servings.
    int servedCan() const { return curGame_; }
    // The play loop reads the pointer: a can is dealt and nothing holds play.
    bool playRunning() const { return playLoopOn_; }
    // This serving was won (opened, or fed by a treat).
    bool servingWon() const { return won_; }
    // The cat took this serving's can.
    bool canStolen() const { return stolen_; }
    // The lead-in is over and the serving still open: a treat would be taken now.
    bool treatWindowOpen() const { return treatWindow_; }
    // The paw was hit in its present approach (a second hit does not count).
    bool pawHitThisApproach() const { return pawHit_; }
    // The pinata's countdown: the seconds left and whether it runs (it stands while play holds).
    float pinataSecondsLeft() const { return pinataLeft_; }
    bool pinataClockRunning() const { return pinataClock_; }
    // The slice began at its start mark; the drag passed drag point `i`.
    bool sliceStarted() const { return sliceStarted_; }
    bool dragPointPassed(size_t i) const { return i < dragPointsPassed_.size() && dragPointsPassed_[i]; }
    // A continue deals a new serving: no treat is taken until its lead-in is over.
    void closeTreatWindow() { treatWindow_ = false; }

    void start() override;
    void update() override;
    void listHandles(plat::Wiring& w) const override;

    // --- a serving
    plat::Sequence dealCan(int gameNum);
    plat::Sequence loop();
    // The serving's lead-in: presses count from this long after the can is dealt (the can's
    // appearing animation lasts as long, so it looks ready when it is).
    static constexpr double kLeadInSeconds = 0.5;
    void startLoop();
    void stopLoop();
    plat::Sequence pinataCountdown();

    // --- outcomes
    plat::Sequence settleAsWon();
    plat::Sequence settleAsLost();
    plat::Sequence settleAsFed(int num);   // started by a treat button, on GuestCatControl

    // --- the paw
    plat::Sequence settleAsStolen();
    void startCanTheft();
    void stopCanTheft();
    plat::Sequence showPawHit();

    // --- game over and restart from scratch (play side)
    void showGameOver();
    void resetGame();

    void setLifeText();
    // One heart less (never below none), shown at once; true when it was the last one.
    bool loseHeart();
    void showTouchGuides();
    // Holds play: the play loop and the paw stop (a paw already out withdraws), the pinata
    // countdown stands still. Called on every frame something holds play.
    void holdPlay();
    // Resumes a held serving once nothing holds play any more; between servings and after the
    // game is over there is nothing to resume.
    void resumePlay();
    // A can is on the counter and its serving is not settled yet (no success, failure or theft).
    bool servingOpen() const { return curGame_ != 0 && !won_ && !stolen_; }
    // A treat may be given now: the play loop runs on an open serving.
    bool treatAccepted() const override { return treatWindow_ && servingOpen() && !holds.anyShown(); }

    // The five can displays, in type order.
    std::array<plat::SceneObject*, 5> canDisplays() const;
    // The sibling components on "GameManager" (null when absent).
    GuestCatControl* guests() const;
    MainGameManager* manager() const;
    plat::Bar* bar() const;

    // Starts an outcome on this component (the gesture rules call these).
    void startSuccess();
    void startFailure();

private:
    friend class CanMechanics;
    int curGame_ = 0;
    bool playLoopOn_ = false;
    bool won_ = false;
    bool stolen_ = false;
    bool treatWindow_ = false;
    bool pawHit_ = false;
    float pinataLeft_ = 0.f;
    bool pinataClock_ = false;
    bool sliceStarted_ = false;
    bool sliceEnded_ = false;
    std::array<bool, kDragPoints> dragPointsPassed_{};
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
