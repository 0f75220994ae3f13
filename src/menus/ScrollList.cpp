/*
 * Scrolls a list by whole lines, with first_ as the line at the top. update() turns a drag into a
 * new first_, then layout() clamps it and places every row again, so rows added or removed are
 * picked up at the next update.
 */
#include "menus/ScrollList.h"

#include "platform/Button.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace {

// The box of a canvas object in screen pixels (y down), for the drag test.
bool screenContains(const plat::SceneObject& box, plat::Vec2 screen) {
    const plat::Vec2 centre = plat::World::canvasToScreen(box.worldPosition());
    const plat::Vec2 scale = box.worldScale();
    const plat::Rect r{centre, {box.size().x * std::fabs(scale.x), box.size().y * std::fabs(scale.y)}};
    return r.contains(screen);
}

void setRowShown(plat::SceneObject& row, bool on, bool clickable) {
    row.setAlpha(on ? 1.f : 0.f);
    // Alpha only makes a row invisible, so its buttons are switched off as well.
    for (plat::Button* b : row.getComponentsInChildren<plat::Button>(true)) b->setEnabled(on && clickable);
}

}  // namespace

int ScrollList::lineCount() const {
    plat::SceneObject* c = content.get();
    if (!c) return 0;
    const int cols = std::max(1, columns);
    // Rounds up so a part-filled line counts: 7 rows in 2 columns make 4 lines.
    return (static_cast<int>(c->childCount()) + cols - 1) / cols;
}

int ScrollList::visibleLines() const {
    if (spacing <= 0.f) return 0;
    // Only whole lines count: a height of 500 at spacing 120 gives 4.
    return std::max(1, static_cast<int>(std::floor(object().size().y / spacing)));
}

void ScrollList::clampFirst() {
    // With 10 lines and 4 visible, first_ stops at 6; a list that fits stays at 0.
    const int maxFirst = std::max(0, lineCount() - visibleLines());
    first_ = std::clamp(first_, 0, maxFirst);
}

void ScrollList::layout() {
    plat::SceneObject* c = content.get();
    if (!c) return;
    clampFirst();
    const int cols = std::max(1, columns);
    const float top = object().size().y * 0.5f;
    // Centres the columns: three at spacing 100 start at -100 and end at 100.
    const float left = -columnSpacing * static_cast<float>(cols - 1) * 0.5f;
    const int shownLines = visibleLines();
    for (size_t i = 0; i < c->childCount(); ++i) {
        plat::SceneObject* row = c->child(i);
        const int line = static_cast<int>(i) / cols;
        const int col = static_cast<int>(i) % cols;
        const int shownAt = line - first_;
        row->setLocalPosition({left + columnSpacing * static_cast<float>(col),
                               top - spacing * (static_cast<float>(shownAt) + 0.5f)});
        setRowShown(*row, shownAt >= 0 && shownAt < shownLines, !moved_);
    }
}

void ScrollList::update() {
    const plat::Input& in = world().input();
    if (in.pointerDown() && screenContains(object(), in.pointerPosition())) {
        dragging_ = true;
        moved_ = false;
        dragStartY_ = in.pointerPosition().y;
        dragStartFirst_ = first_;
    }
    if (dragging_ && in.pointerHeld()) {
        // Dragging up (screen y decreasing) brings later rows in.
        const float dragged = dragStartY_ - in.pointerPosition().y;
        const int lines = static_cast<int>(std::lround(dragged / spacing));
        // Past a quarter line the press counts as a drag and layout() turns the buttons off. At
        // spacing 100, a pull of 30 does so although the list has not yet moved a line.
        if (std::fabs(dragged) > spacing * 0.25f) moved_ = true;
        // Counted from where the drag began, so rounding doesn't add up and dragging back returns
        // to the same line.
        first_ = dragStartFirst_ + lines;
    }
    if (in.pointerUp() || !in.pointerHeld()) {
        dragging_ = false;
        moved_ = false;
    }
    layout();
}
