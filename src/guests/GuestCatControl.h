#pragma once
// The guest cats at the counter: the queue of visiting cats, their reactions and friendship,
// the cat's paw that reaches for the can, and the toy and treat buttons.
//
// The queue: a stage's cats walk in from the right, up to five stand in the slots (slot 0, the
// front, is being served), the rest wait at the entry point; served cats walk out to the left and
// the gaps close one cat after another. `queueSettled()` tells the stage flow and the treats when the
// queue has settled. Movements are per-frame steps scaled by the frame time, not fixed tweens.
//
// The paw: after a random pause it comes down over the counter, hovers, wiggles for three
// seconds and withdraws while the cat takes the can, unless the toy sends it away first. The
// approach, the wiggle and the withdrawal are three timed sequences on this component, started
// and stopped by name; they share the paw object and the two paw flags.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "guests/ServingEvents.h"

#include <array>
#include <string>
#include <vector>

namespace plat {
class Button;
class Text;
}
class TreatFeedback;
class PawReach;

class GuestCatControl : public plat::Component {
    PLAT_COMPONENT(GuestCatControl)
public:
    // Holder of the cat templates: child k is the template of cat number k.
    plat::ObjectRef catTemplateHolder;
    // Where new queue cats are attached (the queue container itself).
    plat::ObjectRef queueParent;
    // The queue container: its children are the queue's cats, child 0 the front cat.
    plat::ObjectRef queueObject;

    // The paw: variant k is the paw of cats whose footNum is k, and open paw k (its child 0) is
    // shown while the variant reaches for the can. pawReach draws the paw where it reaches.
    plat::ObjectRef pawRoot;
    std::vector<plat::ObjectRef> pawVariants;
    std::vector<plat::ObjectRef> pawOpen;
    plat::ComponentRef<PawReach> pawReach;
    // The toy and the three treat buttons (toy, treat, treat bundle, great treat), each with its
    // count label, and the play controller on "GameManager" that hears how the serving goes.
    static constexpr int kTreatButtons = 4;
    std::array<plat::ComponentRef<plat::Button>, kTreatButtons> treatButtons;
    std::array<plat::ComponentRef<plat::Text>, kTreatButtons> treatCounts;
    plat::InterfaceRef<ServingEvents> serving;
    // Shows the toy and the treats going where they go; told after the item was given.
    plat::ComponentRef<TreatFeedback> feedback;

    // Queue places, local to the queue container (reference pixels).
    static constexpr float kEntryX = 864.f;
    static constexpr float kExitX = -864.f;
    static constexpr int kSlots = 5;
    static float slotX(int k) { return 216.f * static_cast<float>(k) - 442.f; }
    // Paw places, world units.
    static constexpr plat::Vec2 kPawRest{0.f, 15.f};
    static constexpr plat::Vec2 kPawOverCounter{0.f, 1.f};

    void start() override;
    void listHandles(plat::Wiring& w) const override;

    // --- the queue
    void settingGuestList();
    plat::Sequence settingGuest(int curCat, int totalCatNum);
    plat::Sequence settingPosition(int num, plat::ObjectRef obj);
    plat::Sequence walkOutGuests(int num);
    void playGuestAnimation(int num, std::string aniName, bool loop, float delay);
    void addCatExp(int exp, int num);
    void changeAwareness(int exp);
    void resetGame();

    // --- the paw
    plat::Sequence pawApproach();
    void startPawApproach();
    void stopPawApproach();
    plat::Sequence pawWiggle();
    void startPawWiggle();
    void stopPawWiggle();
    plat::Sequence pawWithdrawal();
    void startPawWithdrawal();
    void stopPawWithdrawal();
    // Play is held: the approach and the wiggle stop, and a paw that is out withdraws (once; a
    // withdrawal already under way goes on). The next approach starts from the top.
    void holdPaw();

    // --- the toy and the treats (button handlers)
    void toyButtonPressed();
    void treatButtonPressed();
    void treatBundleButtonPressed();
    void greatTreatButtonPressed();

    // --- what a player sees of the queue and the paw
    // The queue has settled: no cat is being brought in or sent out.
    bool queueSettled() const { return queueSettled_; }
    // Cat number (roster index) of every queue cat, front first; entry i is child i of queueObject.
    const std::vector<int>& catNumbers() const { return catNumber_; }
    // The cat templates, collected from catTemplateHolder's children in child order at the start.
    const std::vector<plat::ObjectRef>& catTemplates() const { return catTemplates_; }
    // The paw wiggles over the counter: the toy works, a hit hurts.
    bool pawOut() const { return pawOut_; }
    // The paw has started to withdraw; that ends the wiggle.
    bool pawWithdrawing() const { return withdrawing_; }
    // The cat at the front of the queue (being served), or nullptr for an empty queue.
    plat::SceneObject* frontCat() const;

private:
    std::vector<int> catNumber_;
    std::vector<plat::ObjectRef> catTemplates_;
    float queueLineY_ = -55.f;   // height of the queue line inside the container
    bool queueSettled_ = false;
    bool pawOut_ = false;
    bool withdrawing_ = false;

    // The queue's cats in order, leaving out those already destroyed this frame.
    std::vector<plat::SceneObject*> queueCats() const;
    // Draws a visiting cat, clones its template as the last queue cat and shows it.
    plat::ObjectRef bringCatIn();
    void placeAt(plat::SceneObject& cat, float x) const;
    // The paw variant of the front cat, or nullptr without a front cat or a known variant.
    plat::SceneObject* frontPawVariant() const;
    // The open paw of a paw variant (nullptr for none).
    plat::SceneObject* openPawOf(const plat::SceneObject* variant) const;
    void movePawToward(plat::Vec2 target);
    void placePaw(plat::Vec2 world);
    // Spends one of the item and writes the new count on the button; at 0 the button goes off.
    void spendItem(const char* itemName, int button);
    void giveTreat(int cats, const char* itemName, int button, const char* animation);
    void enableButtonIfHeld(int button, int possession);
    plat::SequenceHandle disappearHandle_;
};
