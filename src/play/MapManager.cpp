/*
 * Sorts the children of the background container into a list per map, then shows one time of day
 * at a time by switching pictures on and off. start() must run first, because the other methods
 * look pictures up in those lists. Map 1 takes its current time from the player's curDay and
 * writes the next one back, while the other maps read it from which picture is active. Both routes
 * end in changeBgAlpha, a sequence that runs over many frames and that resetDay() stops by name.
 */
#include "play/MapManager.h"

#include "platform/Image.h"
#include "platform/Sprite.h"
#include "state/PlayerData.h"

namespace {

constexpr size_t kPicturesPerMap = 4;
constexpr int kMapCount = 5;

bool visible(const std::vector<plat::ObjectRef>& pics, size_t i) {
    return i < pics.size() && pics[i] && pics[i]->activeSelf();
}

// An index past the list or a picture that is gone is ignored, so callers need no checks of their
// own.
void setVisible(const std::vector<plat::ObjectRef>& pics, size_t i, bool on) {
    if (i < pics.size() && pics[i]) pics[i]->setActive(on);
}

}  // namespace

std::vector<plat::ObjectRef>* MapManager::mapList(int mapNum) {
    switch (mapNum) {
        case 1: return &bg1;
        case 2: return &bg2;
        case 3: return &bg3;
        case 4: return &bg4;
        case 5: return &bg5;
        default: return nullptr;
    }
}

void MapManager::start() {
    for (int m = 1; m <= kMapCount; ++m) mapList(m)->clear();
    if (plat::SceneObject* bg = background.get()) {
        for (int m = 1; m <= kMapCount; ++m) {
            for (size_t k = 0; k < kPicturesPerMap; ++k) {
                // Map 3, picture 1 is child (3 - 1) * 4 + 1 = 9.
                const size_t index = (m - 1) * kPicturesPerMap + k;
                if (plat::SceneObject* pic = bg->child(index)) mapList(m)->push_back(pic->ref());
            }
        }
    }
    hideAll();
    const Player& player = PlayerData::getPlayer();
    // A saved time of day outside the map's pictures shows nothing rather than failing.
    if (player.curDay >= 0) {
        const auto day = static_cast<size_t>(player.curDay);
        if (player.curMap == 1) setVisible(bg1, day, true);
        else if (player.curMap == 2) setVisible(bg2, day, true);
    }
}

void MapManager::hideAll() {
    // bg1 gives the index range for the five lists: it is filled from the first children, so it is
    // not shorter than the others.
    for (size_t i = 0; i < bg1.size(); ++i)
        for (int m = 1; m <= kMapCount; ++m) setVisible(*mapList(m), i, false);
}

void MapManager::fade(std::vector<plat::ObjectRef>& pics, size_t from, size_t to) {
    if (from >= pics.size() || to >= pics.size()) return;
    startSequence(changeBgAlpha(pics[from], pics[to]), "changeBgAlpha");
}

void MapManager::changeBg(int mapNum) {
    if (mapNum == 1) {
        Player& player = PlayerData::getPlayer();
        switch (player.curDay) {
            case 0:
                // After the step from time 2, picture 3 is still showing over this map with
                // picture 0 active too; it has to go before 0 fades into 1.
                setVisible(bg1, 3, false);
                fade(bg1, 0, 1);
                player.curDay = 1;
                break;
            case 1:
                fade(bg1, 1, 2);
                player.curDay = 2;
                break;
            case 2:
                // Picture 0 is switched on along with the fade to 3, and curDay returns to 0, so
                // the next step can start from picture 0 again.
                setVisible(bg1, 0, true);
                fade(bg1, 2, 3);
                player.curDay = 0;
                break;
            default:
                break;
        }
        return;
    }
    std::vector<plat::ObjectRef>* pics = mapList(mapNum);
    if (!pics) return;
    const bool lastMap = mapNum == kMapCount;
    // Picture 0 is tested first because on the last map 0 and 3 are both active after the third
    // step. On maps 2 to 4 picture 3 matches no branch, so they stay on it.
    if (visible(*pics, 0)) {
        if (lastMap) setVisible(*pics, 3, false);
        fade(*pics, 0, 1);
    } else if (visible(*pics, 1)) {
        fade(*pics, 1, 2);
    } else if (visible(*pics, 2)) {
        if (lastMap) setVisible(*pics, 0, true);
        fade(*pics, 2, 3);
    }
}

plat::Sequence MapManager::changeBgAlpha(plat::ObjectRef back, plat::ObjectRef newBg) {
    if (plat::SceneObject* b = back.get()) b->setActive(true);
    float alpha = 0.f;
    if (plat::SceneObject* n = newBg.get()) {
        // Made transparent before it is activated, otherwise it would flash at its old alpha.
        setPictureAlpha(*n, alpha);
        n->setActive(true);
    }
    for (;;) {
        alpha += 0.01f;
        // The reference is resolved again after each wait, since the picture may have been
        // destroyed meanwhile.
        if (plat::SceneObject* n = newBg.get()) setPictureAlpha(*n, alpha);
        if (alpha > 1.f) {
            if (plat::SceneObject* b = back.get()) b->setActive(false);
            co_return;
        }
        co_await plat::wait(0.01);
    }
}

void MapManager::resetDay() {
    // A fade still running would hide its starting picture when it ends and leave the
    // screen without a background; the reset ends it and shows every picture at full alpha.
    stopSequences("changeBgAlpha");
    Player& player = PlayerData::getPlayer();
    player.curMap = 1;
    player.curDay = 0;
    hideAll();
    for (int m = 1; m <= kMapCount; ++m)
        for (auto& r : *mapList(m))
            if (r) setPictureAlpha(*r, 1.f);
    setVisible(bg1, 0, true);
}

float MapManager::pictureAlpha(const plat::SceneObject& picture) {
    if (auto* s = picture.getComponent<plat::Sprite>()) return s->color.a;
    if (auto* i = picture.getComponent<plat::Image>()) return i->color.a;
    return 0.f;
}

void MapManager::setPictureAlpha(plat::SceneObject& picture, float alpha) {
    if (auto* s = picture.getComponent<plat::Sprite>()) s->color.a = alpha;
    if (auto* i = picture.getComponent<plat::Image>()) i->color.a = alpha;
}
