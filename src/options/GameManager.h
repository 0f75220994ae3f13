#pragma once
// The play scene's options component: vibration and touch-guide switches, the coupon box, and
// leaving the game through the back key's quit pop-up. One live instance, kept across scene loads;
// the paw hit reads `vibrate` through `GameManager::gameManager`. It tells the play controller
// and the menus above it what happened through the interfaces of OptionsEvents.h.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "options/OptionsEvents.h"

#include <string>

namespace plat {
class Button;
class InputField;
}
class Option;

class GameManager : public plat::Component {
    PLAT_COMPONENT(GameManager)
public:
    // The single live instance (empty until the first one wakes, and again once it is gone).
    static plat::ComponentRef<GameManager> gameManager;

    plat::ObjectRef optionPopup;
    plat::ObjectRef optionButton;
    plat::ComponentRef<plat::InputField> couponInput;
    plat::ComponentRef<plat::Button> couponConfirmButton;
    plat::ComponentRef<plat::Button> couponCloseButton;
    bool vibrate = true;
    plat::ObjectRef vibOn;
    plat::ObjectRef vibOff;
    bool uiGuide = true;
    plat::ObjectRef uiGuideOn;
    plat::ObjectRef uiGuideOff;
    plat::ObjectRef quitPopup;
    // The glow behind each switch of the two pairs, in the order vibOn, vibOff, uiGuideOn,
    // uiGuideOff: it tells how the setting stood when the scene started.
    plat::ObjectRef vibOnGlow;
    plat::ObjectRef vibOffGlow;
    plat::ObjectRef uiGuideOnGlow;
    plat::ObjectRef uiGuideOffGlow;
    // The menus, for the coupon's pop-up message and the store's treat rows.
    plat::InterfaceRef<CouponListener> couponListener;

    // The configured coupon, set in the scene: the SHA-256 of the salt followed by the code (the
    // code itself is never shipped). Never logged or shown.
    std::string couponSalt;
    std::string couponHash;

    static constexpr const char* kCouponUsed = "이미 사용한 쿠폰입니다.";
    static constexpr int kCouponGold = 1000;
    static constexpr int kCouponDia = 50;

    void awake() override;
    void start() override;
    void update() override;
    void listHandles(plat::Wiring& w) const override;

    void openOptionsPanel();
    void confirmCoupon();
    void clearCouponBox();
    void setVibration(bool on);
    void setTouchGuide(bool on);
    void quit();

private:
    // The live options record of the profile store.
    static Option& options();
    // The play controller on this object, when it is there (null otherwise).
    PlayOptionsListener* play() const;
};
