#include "guests/GuestCatControl.h"

#include "guests/GuestCatParts.h"
#include "guests/TreatFeedback.h"
#include "guests/PawReach.h"

#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Text.h"
#include "platform/Wiring.h"
#include "platform/World.h"
#include "sound/SoundManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Upper ends for one cat's experience and for the player's awareness; both have 0 as their lower
// end.
constexpr int kMaxCatExp = 2000;
constexpr int kMaxAwareness = 2000000;

// The step of a frame-time-scaled approach: a fraction of the remaining way, never past it.
plat::Vec2 approach(plat::Vec2 from, plat::Vec2 to, float factor) {
    // At 7 per second a slow frame of 0.2 s gives a factor of 1.4, which is cut to 1 and lands on
    // the target.
    return plat::lerp(from, to, std::clamp(factor, 0.f, 1.f));
}

// Returns a pointer into the inventory itself, so changes made through it are changes to the
// player's stock. Entries without a name are passed over; null means no such item.
Items* inventoryItem(const char* name) {
    for (Items& it : ItemData::getInventoryItem())
        if (it.name && *it.name == name) return &it;
    return nullptr;
}

// Without a store the changed values stay in memory only.
void saveProfile() {
    if (auto* store = PlayerData::instance.get()) store->Save();
}

// Callers add in 64 bits and cut afterwards, so the sum cannot overflow an int on the way. Both
// limits have to fit an int themselves.
int clampToInt(int64_t v, int64_t lo, int64_t hi) { return static_cast<int>(std::clamp(v, lo, hi)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene start

void GuestCatControl::start() {
    catNumber_.clear();
    withdrawing_ = false;
    catTemplates_.clear();
    settingGuestList();

    // The buttons start switched off in the scene; here they are only ever switched on.
    const auto& inventory = ItemData::getInventoryItem();
    if (!inventory.empty()) enableButtonIfHeld(0, inventory[0].possession);
    if (const Items* it = inventoryItem("GoldChuhr")) enableButtonIfHeld(1, it->possession);
    if (const Items* it = inventoryItem("GoldChuhr2")) enableButtonIfHeld(2, it->possession);
}

void GuestCatControl::listHandles(plat::Wiring& w) const {
    w("catTemplateHolder", catTemplateHolder)("queueParent", queueParent)("queueObject", queueObject)("pawRoot", pawRoot);
    w.add("pawVariants", !pawVariants.empty());
    for (size_t i = 0; i < pawVariants.size(); ++i) w("pawVariants[" + std::to_string(i) + "]", pawVariants[i]);
    for (size_t i = 0; i < pawOpen.size(); ++i) w("pawOpen[" + std::to_string(i) + "]", pawOpen[i]);
    w("pawReach", pawReach);
    for (size_t i = 0; i < treatButtons.size(); ++i)
        w("treatButtons[" + std::to_string(i) + "]", treatButtons[i])("treatCounts[" + std::to_string(i) + "]", treatCounts[i]);
    w("serving", serving)("feedback", feedback);
}

void GuestCatControl::settingGuestList() {
    plat::SceneObject* holder = catTemplateHolder.get();
    if (!holder) return;
    for (size_t i = 0; i < holder->childCount(); ++i) catTemplates_.push_back(plat::ObjectRef(holder->child(i)));
}

// Only ever switches on; with nothing held the button stays as it was. The index is not checked
// here, so callers pass one that exists.
void GuestCatControl::enableButtonIfHeld(int button, int possession) {
    if (possession <= 0) return;
    if (plat::Button* b = treatButtons[static_cast<size_t>(button)].get()) b->interactable = true;
}

// ---------------------------------------------------------------------------------------------
// The queue

namespace {
// A child of the queue holder that is one of the queue's cats: not destroyed this frame.
bool inQueue(const plat::SceneObject* c) { return c && !c->pendingDestroy(); }
}  // namespace

std::vector<plat::SceneObject*> GuestCatControl::queueCats() const {
    std::vector<plat::SceneObject*> out;
    if (plat::SceneObject* q = queueObject.get()) {
        out.reserve(q->childCount());
        for (size_t i = 0; i < q->childCount(); ++i)
            if (plat::SceneObject* c = q->child(i); inQueue(c)) out.push_back(c);
    }
    return out;
}

plat::SceneObject* GuestCatControl::frontCat() const {
    // queueCats().front() without the list: the paw asks every frame.
    if (plat::SceneObject* q = queueObject.get())
        for (size_t i = 0; i < q->childCount(); ++i)
            if (plat::SceneObject* c = q->child(i); inQueue(c)) return c;
    return nullptr;
}

void GuestCatControl::placeAt(plat::SceneObject& cat, float x) const {
    cat.setLocalPosition({x, queueLineY_});
}

plat::ObjectRef GuestCatControl::bringCatIn() {
    const int templates = catTemplateHolder ? static_cast<int>(catTemplateHolder->childCount()) : 0;
    // Every visit is an independent, uniform draw: any cat at any stage, repeats allowed.
    const int n = world().random().rangeExclusive(0, templates);
    if (n < 0 || static_cast<size_t>(n) >= catTemplates_.size() || !catTemplates_[static_cast<size_t>(n)]) {
        plat::logOnce(plat::LogLevel::Warning, "guests:no-template", "no guest cat template to bring in");
        return {};
    }
    plat::SceneObject* cat = world().instantiate(catTemplates_[static_cast<size_t>(n)], queueParent);
    if (!cat) return {};
    catNumber_.push_back(n);
    cat->setActive(true);
    cat->setLocalScale(1.f);
    if (const auto* parts = cat->getComponent<GuestCatParts>()) {
        if (plat::SceneObject* body = parts->body.get()) body->setDrawingOrder(3);
        if (plat::SceneObject* overlay = parts->emotion.get()) overlay->setDrawingOrder(4);
    }
    return cat->ref();
}

plat::Sequence GuestCatControl::settingGuest(int curCat, int totalCatNum) {
    queueSettled_ = false;
    const int toCome = totalCatNum - curCat;
    for (int i = 0; i != kSlots && i < toCome; ++i) {
        plat::ObjectRef cat = bringCatIn();
        if (cat) startSequence(settingPosition(i, cat));
        co_await plat::wait(0.3);
    }
    queueSettled_ = true;
    co_await plat::nextFrame();
}

plat::Sequence GuestCatControl::settingPosition(int num, plat::ObjectRef obj) {
    queueSettled_ = false;
    if (plat::SceneObject* cat = obj.get()) placeAt(*cat, kEntryX);
    if (num > kSlots - 1) co_return;   // waits at the entry point for a free slot
    const plat::Vec2 target{slotX(num), queueLineY_};
    for (int step = 0; step < 100; ++step) {
        plat::SceneObject* cat = obj.get();
        if (!cat) co_return;
        cat->setLocalPosition(approach(cat->localPosition(), target, world().time().deltaTime() * 7.f));
        co_await plat::wait(0.0001);
    }
}

plat::Sequence GuestCatControl::walkOutGuests(int num) {
    queueSettled_ = false;
    const plat::Vec2 exitPoint{kExitX, queueLineY_};

    for (int i = 0; i < num; ++i) {
        const auto cats = queueCats();
        if (cats.empty()) continue;
        plat::ObjectRef leaving = cats.front()->ref();
        for (;;) {
            plat::SceneObject* cat = leaving.get();
            if (!cat) break;
            cat->setLocalPosition(approach(cat->localPosition(), exitPoint, world().time().deltaTime() * 10.f));
            co_await plat::wait(0.0001);
            cat = leaving.get();
            if (!cat || cat->localPosition().x < exitPoint.x + 1.f) break;
        }
        world().destroy(leaving);
        if (!catNumber_.empty()) catNumber_.erase(catNumber_.begin());
        // One frame, so that the destroyed cat has left the queue.
        co_await plat::wait(0.001);
    }

    // Refill from the stage's cats not yet shown. The saved position already counts the cats
    // of the serving that just ended (it moves when a serving is settled, before the walk-out);
    // the five that stood in the queue before them had been shown already.
    const Player& p = PlayerData::getPlayer();
    const int64_t refill = static_cast<int64_t>(p.maxCatNum) - (static_cast<int64_t>(p.catNum) - num) - kSlots;
    for (int64_t i = 0; i < refill; ++i) {
        if (queueCats().size() > static_cast<size_t>(kSlots - 1)) break;
        plat::ObjectRef cat = bringCatIn();
        if (plat::SceneObject* c = cat.get()) placeAt(*c, kEntryX);
    }

    // Close the gaps, one cat after another; a cat already in its slot takes one step.
    for (int k = 0; k != kSlots; ++k) {
        const auto cats = queueCats();
        if (static_cast<size_t>(k) >= cats.size()) break;
        plat::ObjectRef moving = cats[static_cast<size_t>(k)]->ref();
        const plat::Vec2 target{slotX(k), queueLineY_};
        for (;;) {
            plat::SceneObject* cat = moving.get();
            if (!cat) break;
            cat->setLocalPosition(approach(cat->localPosition(), target, world().time().deltaTime() * 13.f));
            co_await plat::wait(0.0001);
            cat = moving.get();
            if (!cat || cat->localPosition().x < target.x + 1.f) break;
        }
    }
    const auto cats = queueCats();
    for (size_t k = kSlots; k < cats.size(); ++k) placeAt(*cats[k], kEntryX);

    queueSettled_ = true;
    co_await plat::nextFrame();
}

void GuestCatControl::playGuestAnimation(int num, std::string aniName, bool loop, float delay) {
    // Reactions that open with a short lead-in before their loop.
    struct TwoPart { const char* name; const char* first; const char* then; };
    static constexpr TwoPart kTwoPart[] = {
        {"sad", "sad00", "sad01"},
        {"curiosity01", "curiosity00", "curiosity01"},
        {"eat00", "eat00-00", "eat00-01"},
        {"eat01", "eat01-00", "eat01-01"},
        {"eat02", "eat02-00", "eat02-01"},
    };
    const bool withOverlay = aniName == "happy" || aniName == "curiosity01" || aniName == "angry";

    const auto cats = queueCats();
    for (int i = 0; i < num && static_cast<size_t>(i) < cats.size(); ++i) {
        const auto* parts = cats[static_cast<size_t>(i)]->getComponent<GuestCatParts>();
        if (!parts) continue;
        if (plat::SceneObject* body = parts->body.get())
            if (auto* anim = body->getComponent<plat::SkeletonAnimation>()) {
                const TwoPart* two = nullptr;
                for (const auto& t : kTwoPart)
                    if (aniName == t.name) two = &t;
                if (two) {
                    anim->state().setAnimation(0, two->first, false);
                    anim->state().addAnimation(0, two->then, loop, 0.f);
                } else {
                    anim->state().addAnimation(0, aniName, loop, delay);
                }
            }
        if (plat::SceneObject* overlay = parts->emotion.get()) {
            overlay->setActive(withOverlay);
            if (withOverlay)
                if (auto* anim = overlay->getComponent<plat::SkeletonAnimation>())
                    anim->state().addAnimation(0, aniName, loop, delay);
        }
    }
}

void GuestCatControl::addCatExp(int exp, int num) {
    auto& cats = PlayerData::getCats();
    for (int i = 0; i < num && static_cast<size_t>(i) < catNumber_.size(); ++i) {
        const int n = catNumber_[static_cast<size_t>(i)];
        if (n < 0 || static_cast<size_t>(n) >= cats.size()) continue;
        Cats& c = cats[static_cast<size_t>(n)];
        c.exp = clampToInt(static_cast<int64_t>(c.exp) + exp, 0, kMaxCatExp);
    }
    const size_t templates = catTemplateHolder ? catTemplateHolder->childCount() : 0;
    int64_t total = 0;
    for (size_t i = 0; i < templates && i < cats.size(); ++i) total += cats[i].exp;
    PlayerData::getPlayer().exp =
        clampToInt(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    saveProfile();
}

void GuestCatControl::changeAwareness(int exp) {
    Player& p = PlayerData::getPlayer();
    p.awareness = clampToInt(static_cast<int64_t>(p.awareness) + exp, 0, kMaxAwareness);
    saveProfile();
}

void GuestCatControl::resetGame() {
    for (plat::SceneObject* cat : queueCats()) world().destroy(cat->ref());
    catNumber_.clear();
}

// ---------------------------------------------------------------------------------------------
// The paw

plat::SceneObject* GuestCatControl::frontPawVariant() const {
    if (!pawRoot || catNumber_.empty()) return nullptr;
    for (const CatData& cat : PlayerData::getCatData())
        if (cat.getNo() == catNumber_.front())
            return cat.footNum >= 0 && static_cast<size_t>(cat.footNum) < pawVariants.size()
                       ? pawVariants[static_cast<size_t>(cat.footNum)].get()
                       : nullptr;
    return nullptr;
}

void GuestCatControl::movePawToward(plat::Vec2 target) {
    plat::SceneObject* paw = pawRoot.get();
    if (!paw) return;
    const plat::Vec2 pos = paw->worldPosition();
    const plat::Vec2 d = target - pos;
    const float len = d.length();
    placePaw(len <= 1.f ? target : pos + d / len);
}

void GuestCatControl::placePaw(plat::Vec2 world) {
    plat::SceneObject* paw = pawRoot.get();
    if (!paw) return;
    paw->setWorldPosition(world);
    // Drawn where it reaches in the same step, so the picture and the hit box never lag a move.
    if (PawReach* look = pawReach.get()) look->follow();
}

// Pairs a variant with its open paw by index, so both lists need the same order. A null variant,
// or one beyond the shorter list, gives null.
plat::SceneObject* GuestCatControl::openPawOf(const plat::SceneObject* variant) const {
    for (size_t k = 0; k < pawVariants.size() && k < pawOpen.size(); ++k)
        if (variant && pawVariants[k].get() == variant) return pawOpen[k].get();
    return nullptr;
}

plat::Sequence GuestCatControl::pawApproach() {
    if (pawRoot) {
        if (!pawVariants.empty()) plat::setShown(pawVariants.front(), true);
        placePaw(kPawRest);
    }
    withdrawing_ = false;

    co_await plat::until([this] { return !catNumber_.empty(); });

    if (pawRoot) {
        for (const plat::ObjectRef& v : pawVariants) plat::setShown(v, false);
        if (plat::SceneObject* variant = frontPawVariant()) {
            variant->setActive(true);
            plat::setShown(openPawOf(variant), true);
        }
    }

    co_await plat::wait(world().random().rangeInclusive(5, 10));

    playSound(SoundCue::CatVoice2);
    playSound(SoundCue::MusicPause);
    playSound(SoundCue::PawMusic);
    playGuestAnimation(1, "curiosity01", true, 0.f);

    for (;;) {
        movePawToward(kPawOverCounter);
        plat::SceneObject* paw = pawRoot.get();
        if (!paw || paw->worldPosition().y < 2.f) {
            co_await plat::wait(1.0);
            break;
        }
        co_await plat::wait(0.01);
    }

    pawOut_ = true;
    startPawWiggle();
    co_await plat::wait(3.0);

    stopPawWiggle();
    startPawWithdrawal();
    if (ServingEvents* s = serving.get()) s->pawTookCan();
    playGuestAnimation(1, "idle", true, 0.f);
    co_await plat::nextFrame();
}

void GuestCatControl::startPawApproach() {
    // One approach at a time, and it starts from the top: a withdrawal still under way would
    // pull the paw the other way.
    stopPawApproach();
    stopPawWithdrawal();
    startSequence(pawApproach(), "pawApproach");
}
void GuestCatControl::stopPawApproach() { stopSequences("pawApproach"); }

plat::Sequence GuestCatControl::pawWiggle() {
    pawOut_ = true;
    plat::Random& rnd = world().random();
    // The first target may not reach as low as the later ones.
    plat::Vec2 target{rnd.rangeFloat(-1.f, 2.f), rnd.rangeFloat(-1.f, 3.f)};
    int steps = rnd.rangeInclusive(1, 9);
    int count = 0;
    while (!withdrawing_) {
        movePawToward(target);
        ++count;
        if (count != steps) {
            co_await plat::wait(0.001);
            continue;
        }
        target = {rnd.rangeFloat(-1.f, 2.f), rnd.rangeFloat(-2.f, 3.f)};
        count = 0;
        steps = rnd.rangeInclusive(1, 9);
    }
}

void GuestCatControl::startPawWiggle() { startSequence(pawWiggle(), "pawWiggle"); }
void GuestCatControl::stopPawWiggle() { stopSequences("pawWiggle"); }

plat::Sequence GuestCatControl::pawWithdrawal() {
    playSound(SoundCue::PawMusicStop);
    playSound(SoundCue::MusicResume);
    plat::setShown(openPawOf(frontPawVariant()), false);
    withdrawing_ = true;
    pawOut_ = false;

    for (;;) {
        movePawToward(kPawRest);
        plat::SceneObject* paw = pawRoot.get();
        if (!paw) co_return;
        if (paw->worldPosition().y > 14.f) {
            // The last step lands on the rest itself: a paw left just short of it would still be
            // drawn (all but faded out) and keep its hit box live at the cat's chest.
            placePaw(kPawRest);
            if (!pawVariants.empty()) plat::setShown(pawVariants.front(), true);
            co_return;
        }
        co_await plat::wait(0.01);
    }
}

void GuestCatControl::startPawWithdrawal() { disappearHandle_ = startSequence(pawWithdrawal(), "pawWithdrawal"); }
void GuestCatControl::stopPawWithdrawal() { stopSequences("pawWithdrawal"); }

void GuestCatControl::holdPaw() {
    stopPawApproach();
    stopPawWiggle();
    if (sequenceRunning(disappearHandle_)) return;
    const plat::SceneObject* paw = pawRoot.get();
    // Any way out of the rest, even the first step down, is drawn: it withdraws.
    const bool out = pawOut_ || (paw && paw->worldPosition().y < kPawRest.y);
    if (out) startPawWithdrawal();
}

// ---------------------------------------------------------------------------------------------
// The toy and the treats

void GuestCatControl::spendItem(const char* itemName, int button) {
    // An item missing from the inventory changes nothing, neither count nor button. The stock is
    // not tested before it is lowered; switching the button off at zero is what stops further use.
    Items* item = inventoryItem(itemName);
    if (!item) return;
    item->possession -= 1;
    plat::setText(treatCounts[static_cast<size_t>(button)], std::to_string(item->possession));
    if (item->possession <= 0)
        if (plat::Button* b = treatButtons[static_cast<size_t>(button)].get()) b->interactable = false;
}

void GuestCatControl::toyButtonPressed() {
    if (!pawOut_) return;
    pawOut_ = false;
    playSound(SoundCue::ToyGiven);
    spendItem("catToy", 0);
    if (TreatFeedback* f = feedback.get()) f->toyGiven();
    // The approach ends before the cat could take the can; the serving goes on.
    stopPawApproach();
    stopPawWiggle();
    startPawWithdrawal();
    playGuestAnimation(1, "happy", false, 0.f);
    playGuestAnimation(1, "idle", true, 1.f);
}

void GuestCatControl::giveTreat(int cats, const char* itemName, int button, const char* animation) {
    ServingEvents* control = serving.get();
    // Only for a can on the counter whose serving is still open: a treat after the serving was
    // settled would settle it again and walk out the next serving's cats.
    if (!control || !control->treatAccepted() || !queueSettled_) return;
    playSound(SoundCue::CatVoice1);
    playGuestAnimation(cats, animation, true, 0.f);
    // Runs on this component, so a game over that stops the play controller's sequences does
    // not cut a treat short.
    startSequence(control->treatGiven(cats));
    spendItem(itemName, button);
    if (TreatFeedback* f = feedback.get()) f->treatGiven(button, cats);
    pawOut_ = false;
}

void GuestCatControl::treatButtonPressed() { giveTreat(1, "GoldChuhr", 1, "eat00"); }
void GuestCatControl::treatBundleButtonPressed() { giveTreat(3, "GoldChuhr2", 2, "eat01"); }
void GuestCatControl::greatTreatButtonPressed() { giveTreat(5, "GreatChuhr", 3, "eat02"); }
