#pragma once
// The menus' one answer to a purchase or an upgrade that went through: the row swells and a
// sparkle flashes over the control that was pressed (presentation only; a refusal shows nothing).
#include "platform/Bump.h"
#include "platform/SceneObject.h"

namespace menus {

inline constexpr const char* kSparkle = "Images/Effect/Sparkle";

inline void cheer(plat::SceneObject* row, const plat::SceneObject* pressed) {
    if (!row) return;
    const plat::Vec2 at = pressed ? pressed->worldPosition() - row->worldPosition() : plat::Vec2{};
    plat::Bump::cheer(*row, kSparkle, at, {220.f, 220.f}).amount = 0.06f;
}

}  // namespace menus
