#pragma once
// A vertical list that the player scrolls by dragging inside its box. It stacks the children of
// its content object top-down at a fixed spacing and scrolls by whole rows, so a row is either
// fully shown or not drawn at all (rows outside the box are made transparent and their buttons
// switched off, since canvas drawing has no clipping). A drag that moved the list does not
// click the button it started on.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Wiring.h"

class ScrollList : public plat::Component {
    PLAT_COMPONENT(ScrollList)
public:
    plat::ObjectRef content;       // its children are the rows; stacked from the top of this box
    float spacing = 240.f;         // distance between row centres (reference pixels)
    int columns = 1;               // rows of a grid hold this many children side by side
    float columnSpacing = 0.f;     // distance between column centres

    void update() override;
    void listHandles(plat::Wiring& w) const override { w("content", content); }

    // The first shown line (0 at the top) and how many lines the box shows.
    int firstLine() const { return first_; }
    int visibleLines() const;
    int lineCount() const;
    // Lays the rows out now (the scene start and tests call it before the first frame).
    void layout();

private:
    void clampFirst();
    int first_ = 0;
    bool dragging_ = false;
    bool moved_ = false;
    float dragStartY_ = 0.f;
    int dragStartFirst_ = 0;
};
