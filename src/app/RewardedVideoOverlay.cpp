/*
 * Puts a cover above the game's canvases, counts down in real time and reports the outcome through
 * two callbacks. create() builds the objects and returns the component, so the caller sets
 * onWatched and onClose on what it gets back. From then on update() advances the clock until the
 * length is reached. The closed_ flag is shared by close() and onDestroy(), so onClose runs at
 * most once whichever comes first.
 */
#include "app/RewardedVideoOverlay.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/ScreenAnchor.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <cmath>

namespace {
// Above every canvas of the game.
constexpr int kVideoSortingOrder = 1000;
}

RewardedVideoOverlay& RewardedVideoOverlay::create(plat::World& world, float seconds) {
    auto& root = world.createObject("RewardedVideo");
    // update() has to keep running while the game is suspended, or the countdown would stand
    // still.
    root.setRunsWhileSuspended(true);
    root.addComponent<plat::Canvas>().sortingOrder = kVideoSortingOrder;

    auto& cover = root.createChild("Cover");
    cover.setSize(1080, 1920);
    cover.addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Fill;
    cover.addComponent<plat::Image>().color = {0.08f, 0.06f, 0.12f, 1.f};   // takes every press

    // What the "video" advertises.
    auto& product = root.createChild("Product");
    product.setLocalPosition({0, 520});
    product.setSize(420, 420);
    product.addComponent<plat::Image>().setPicture("Images/Item/GreatChuhr");

    auto& title = root.createChild("Title");
    title.setLocalPosition({0, 200});
    title.setSize(900, 120);
    auto& titleText = title.addComponent<plat::Text>("반짝반짝 츄르 대잔치!", 72.f);
    titleText.color = {1, 1, 1, 1};

    auto& count = root.createChild("Countdown");
    count.setLocalPosition({0, 0});
    count.setSize(900, 120);
    auto& countText = count.addComponent<plat::Text>("", 56.f);
    countText.color = {1, 0.9f, 0.6f, 1};

    auto& close = root.createChild("AdCloseButton");
    close.setLocalPosition({380, 820});
    close.setSize(260, 110);
    close.addComponent<plat::Image>().color = {1, 1, 1, 0.25f};
    auto& label = close.createChild("Text");
    label.setSize(260, 110);
    auto& labelText = label.addComponent<plat::Text>("건너뛰기", 44.f);
    labelText.color = {1, 1, 1, 1};

    auto& overlay = root.addComponent<RewardedVideoOverlay>();
    overlay.seconds = seconds;
    overlay.countdown = plat::ComponentRef<plat::Text>(&countText);
    overlay.closeLabel = plat::ComponentRef<plat::Text>(&labelText);
    // The button holds a checked reference rather than a pointer, so a press after the overlay is
    // gone does nothing.
    auto ref = plat::ComponentRef<RewardedVideoOverlay>(&overlay);
    close.addComponent<plat::Button>().addSceneHandler([ref] {
        if (auto* o = ref.get()) o->close();
    });
    world.keepAcrossLoads(root.ref());
    // The countdown text was created empty; this fills it before the first update().
    overlay.showRemaining();
    return overlay;
}

void RewardedVideoOverlay::showRemaining() {
    if (auto* t = countdown.get()) {
        // Rounded up, so with 5 s and 0.2 s elapsed the 4.8 s left reads 5, and the last fraction
        // of a second still reads 1.
        const int left = static_cast<int>(std::ceil(std::max(0.f, seconds - elapsed_)));
        t->text = watched_ ? "영상을 끝까지 보았어요!" : std::to_string(left) + "초 남음";
    }
    if (auto* l = closeLabel.get()) l->text = watched_ ? "닫기" : "건너뛰기";
}

void RewardedVideoOverlay::update() {
    if (closed_) return;
    // The video has the screen: the game under it sees no pointer while it plays.
    plat::InputState in = world().input().state();
    // Only the pointer flags are cleared; the rest of the input state goes back as it was read.
    in.pointerDown = in.pointerHeld = in.pointerUp = false;
    world().input().set(in);

    if (!watched_) {
        elapsed_ += world().time().realDeltaTime();   // game time stands still under the video
        if (elapsed_ >= seconds) {
            // Set before the callback and tested above, so onWatched runs once and the clock
            // stops.
            watched_ = true;
            if (onWatched) onWatched();
        }
    }
    showRemaining();
}

void RewardedVideoOverlay::onDestroy() {
    // Gone without its close button (a scene load, the end of the process): still a close.
    if (closed_) return;
    closed_ = true;
    if (onClose) onClose();
}

void RewardedVideoOverlay::close() {
    if (closed_) return;
    // Set before the callback, so a close() made from inside onClose returns at once, and the
    // onDestroy() that follows the destroy below does not report a second time.
    closed_ = true;
    if (onClose) onClose();
    world().destroy(object().ref());
}
