#pragma once
// The play scene's options component: vibration and touch-guide switches, the coupon box, and
// leaving the game through the back key's quit pop-up. One live instance, kept across scene loads;
// the paw hit reads `vibrate` through `GameManager::gameManager`.
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <string>

namespace plat {
class Button;
class InputField;
}
class Option;

class SystemManager;

class GameManager : public plat::Component {
    PLAT_COMPONENT(GameManager)
public:
    // The single live instance (empty until the first one wakes, and again once it is gone).
    static plat::ComponentRef<GameManager> gameManager;

    plat::ObjectRef optionPopup;
    plat::ObjectRef OptionButton;
    plat::ComponentRef<plat::InputField> couponInput;
    plat::ComponentRef<plat::Button> couponConfirmButton;
    plat::ComponentRef<plat::Button> couponCloseButton;
    bool vibrate = true;
    plat::ObjectRef vibOn;
    plat::ObjectRef vibOff;
    bool uiGuide = true;
    plat::ObjectRef uiGuideOn;
    plat::ObjectRef uiGuideOff;
    plat::ObjectRef QuitPopup;
    // The glow behind each switch of the two pairs, in the order vibOn, vibOff, uiGuideOn,
    // uiGuideOff: it tells how the setting stood when the scene started.
    plat::ObjectRef vibOnGlow;
    plat::ObjectRef vibOffGlow;
    plat::ObjectRef uiGuideOnGlow;
    plat::ObjectRef uiGuideOffGlow;
    // The menus, for the coupon's pop-up message and the store's treat rows.
    plat::ComponentRef<SystemManager> systemManager;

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

    void setOptionPanel();
    void ConfirmCoupon();
    void setCouponCloseButton();
    void vibOnOff(bool on);
    void UIGOnOff(bool state);
    void QuitButton();

private:
    // The live options record of the profile store.
    static Option& options();
};
