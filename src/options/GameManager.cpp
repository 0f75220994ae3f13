/*
 * Connects the options controls to the player's stored settings, redeems the coupon and answers
 * the back key. The first instance to wake becomes the shared one, and start() then binds the
 * buttons and copies the stored options into the component's own flags. From then on each switch
 * press writes both the flag and the stored option, so the two stay equal. The play controller and
 * the menus are reached through their listener interfaces, and each is skipped when absent.
 */
#include "options/GameManager.h"

#include "platform/Button.h"
#include "platform/InputField.h"
#include "platform/Sha256.h"
#include "platform/Wiring.h"
#include "platform/World.h"
#include "state/Counter.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <functional>

plat::ComponentRef<GameManager> GameManager::gameManager;

Option& GameManager::options() { return PlayerData::getOption(); }

PlayOptionsListener* GameManager::play() const { return object().getComponent<PlayOptionsListener>(); }


namespace {

// The program's one handler on a button: what it bound before goes first.
void bindProgram(plat::Button* button, std::function<void()> handler) {
    // An unset button is skipped, so a scene may leave out a control.
    if (!button) return;
    button->removeProgramHandlers();
    button->addClickHandler(std::move(handler));
}

plat::Button* buttonOf(const plat::ObjectRef& obj) { return obj ? obj->getComponent<plat::Button>() : nullptr; }

}  // namespace

void GameManager::listHandles(plat::Wiring& w) const {
    w("optionPopup", optionPopup)("optionButton", optionButton)("couponInput", couponInput);
    w("couponConfirmButton", couponConfirmButton)("couponCloseButton", couponCloseButton);
    w("vibOn", vibOn)("vibOff", vibOff)("uiGuideOn", uiGuideOn)("uiGuideOff", uiGuideOff)("quitPopup", quitPopup);
    w("vibOnGlow", vibOnGlow)("vibOffGlow", vibOffGlow)("uiGuideOnGlow", uiGuideOnGlow)("uiGuideOffGlow", uiGuideOffGlow);
    w("couponListener", couponListener);
}

void GameManager::awake() {
    if (!gameManager) {
        world().keepAcrossLoads(object().ref());
        gameManager = plat::ComponentRef<GameManager>(this);
    } else if (gameManager.get() != this) {
        // A later instance removes its whole object, not just this component, and leaves the
        // shared reference on the first.
        world().destroy(object().ref());
    }
}

void GameManager::start() {
    // Handlers hold this reference instead of a bare pointer and resolve it at each press, so a
    // press after the component is gone does nothing.
    auto self = plat::ComponentRef<GameManager>(this);
    auto call = [self](void (GameManager::*op)()) {
        return [self, op] { if (auto* g = self.get()) (g->*op)(); };
    };
    bindProgram(buttonOf(optionButton), call(&GameManager::openOptionsPanel));
    bindProgram(couponConfirmButton.get(), call(&GameManager::confirmCoupon));
    bindProgram(couponCloseButton.get(), call(&GameManager::clearCouponBox));

    const Option& o = options();
    vibrate = o.vib;
    uiGuide = o.uiGuide;

    // Pressing the object named vibOn switches vibration off: the pair is wired the other way
    // round from the guide pair.
    bindProgram(buttonOf(vibOn), [self] { if (auto* g = self.get()) g->setVibration(false); });
    bindProgram(buttonOf(vibOff), [self] { if (auto* g = self.get()) g->setVibration(true); });
    bindProgram(buttonOf(uiGuideOn), [self] { if (auto* g = self.get()) g->setTouchGuide(true); });
    bindProgram(buttonOf(uiGuideOff), [self] { if (auto* g = self.get()) g->setTouchGuide(false); });

    plat::setShown(vibOnGlow, !o.vib);
    plat::setShown(vibOffGlow, !o.vib);
    plat::setShown(uiGuideOnGlow, !o.uiGuide);
    plat::setShown(uiGuideOffGlow, !o.uiGuide);
}

void GameManager::update() {
    if (!world().input().backKeyReleased()) return;
    // Back closes what is on top, as its own close control would; only with nothing open (or
    // over the game-over dialog, which has no close control) does it ask whether to quit.
    if (PlayOptionsListener* p = play())
        if (p->closeTopmostHold()) return;
    // Also reached when the object has no play controller, since nothing could then report a
    // closed hold.
    if (auto* q = quitPopup.get()) q->setActive(true);
}

void GameManager::openOptionsPanel() {
    if (PlayOptionsListener* p = play()) p->optionsPanelOpened();
}

// The typed text is hashed exactly as entered, so a stray space makes the match fail, and a failed
// match returns without any message.
void GameManager::confirmCoupon() {
    const auto* input = couponInput.get();
    // An unset coupon never matches, nor does an empty box.
    if (!input || couponHash.empty() || input->text.empty() || plat::sha256Hex(couponSalt + input->text) != couponHash) return;

    Player& player = PlayerData::getPlayer();
    // Slot 0 is the used flag. An empty list gets false there first so that the index exists: the
    // first correct entry passes the test below, and a second one finds true and gets only the
    // message.
    if (player.coupon.empty()) player.coupon.add(false);
    if (player.coupon[0]) {
        if (CouponListener* menus = couponListener.get()) startSequence(menus->couponMessage(kCouponUsed));
        return;
    }
    counter::addSaturated(player.Gold, kCouponGold);
    counter::addSaturated(player.Dia, kCouponDia);
    for (Items& item : ItemData::getInventoryItem())
        if (item.name == "GoldChuhr" || item.name == "GoldChuhr2" || item.name == "GreatChuhr") counter::addSaturated(item.possession, 1);
    // Marked used before the menus are told; they come last so that the rows they redraw already
    // have the new counts.
    player.coupon.set(0, true);
    if (CouponListener* menus = couponListener.get()) menus->couponRedeemed();
}

void GameManager::clearCouponBox() {
    if (auto* input = couponInput.get()) input->text.clear();
}

void GameManager::setVibration(bool on) {
    vibrate = on;
    options().vib = on;
}

// The controller is told last, once both copies hold the new value.
void GameManager::setTouchGuide(bool on) {
    uiGuide = on;
    options().uiGuide = on;
    if (PlayOptionsListener* p = play()) p->touchGuideSwitched();
}

void GameManager::quit() { world().app().quit(); }
