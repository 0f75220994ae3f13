/*
 * Implements the scene tree's node: finding and moving children, switching objects on and off, and
 * answering questions that depend on ancestors. Positions, scale, opacity, order and activity are
 * stored per object as local values, and the inherited result is worked out on each call by
 * walking the parent_ chain, so nothing cached can go stale. Changes to the tree, the active flag
 * or the components are reported to the World, after the object's own fields have been updated.
 */
#include "platform/SceneObject.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 rotate(Vec2 p, float deg) {
    if (deg == 0.f) return p;
    const float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
}  // namespace

ObjectRef::ObjectRef(SceneObject* obj) {
    if (obj) {
        p_ = obj->weak_from_this();
        raw_ = obj;
    }
}
ObjectRef::ObjectRef(SceneObject& obj) : p_(obj.weak_from_this()), raw_(&obj) {}

SceneObject::SceneObject(World& w, std::string name) : world_(&w), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

// Takes the first match at each level and never backtracks: with two children named "A", "A/B"
// searches only the first. An empty path yields nullptr, not this object.
SceneObject* SceneObject::child(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name_ == part) { next = c.get(); break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

void SceneObject::setParent(SceneObject* newParent) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so making an object its own parent is refused too.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            logError("setParent: " + name_ + " cannot go under its own descendant");
            return;
        }
    const bool was = activeInHierarchy();
    // The sibling list holds an owning pointer, so this copy keeps the object alive between the
    // erase and the push_back.
    auto self = shared_from_this();
    auto& from = world_->siblingsOf(*this);
    from.erase(std::remove(from.begin(), from.end(), self), from.end());
    parent_ = newParent;
    (newParent ? newParent->children_ : world_->roots_).push_back(self);
    world_->treeChanged();
    world_->activeChanged(*this, was);
}

SceneObject& SceneObject::createChild(std::string name) { return world_->createObject(std::move(name), this); }

void SceneObject::setActive(bool active) {
    if (active == active_) return;
    // Must be read before active_ changes. Under an inactive parent it is false both before and
    // after.
    const bool was = activeInHierarchy();
    active_ = active;
    world_->treeChanged();
    world_->activeChanged(*this, was);
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Scale, then rotation, then translation, then the parent's turn. With scale 2, rotation 90 and
// position (10, 0), the point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
Vec2 SceneObject::localToWorld(Vec2 p) const {
    Vec2 q = rotate({p.x * localScale_.x, p.y * localScale_.y}, localRotDeg_) + localPos_;
    return parent_ ? parent_->localToWorld(q) : q;
}

// Undoes localToWorld in reverse, outermost ancestor first. An axis scaled to zero has no inverse
// and gives 0 instead of dividing by zero.
Vec2 SceneObject::worldToLocal(Vec2 w) const {
    Vec2 q = parent_ ? parent_->worldToLocal(w) : w;
    q = rotate(q - localPos_, -localRotDeg_);
    return {localScale_.x != 0.f ? q.x / localScale_.x : 0.f, localScale_.y != 0.f ? q.y / localScale_.y : 0.f};
}

Vec2 SceneObject::worldPosition() const { return parent_ ? parent_->localToWorld(localPos_) : localPos_; }

void SceneObject::setWorldPosition(Vec2 p) { localPos_ = parent_ ? parent_->worldToLocal(p) : p; }

Vec2 SceneObject::worldScale() const {
    Vec2 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s = {s.x * o->localScale_.x, s.y * o->localScale_.y};
    return s;
}

// The kind bits spare objects without a button the casts below.
Vec2 SceneObject::drawnScale() const {
    Vec2 s = displayScale_;
    if (!mayHaveKinds(Button::kEngineKind)) return s;
    for (const auto& c : components_)
        if (auto* b = dynamic_cast<const Button*>(c.get()); b && b->showsPress && b->pressedDown()) s = {s.x * Button::kPressedScale, s.y * Button::kPressedScale};
    return s;
}

float SceneObject::worldRotation() const {
    float r = 0.f;
    for (const SceneObject* o = this; o; o = o->parent_) r += o->localRotDeg_;
    return r;
}

const SceneObject* SceneObject::fadingGroup() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->alphaGroup_ && o->alpha_ < 1.f) return o;
    return nullptr;
}

float SceneObject::alphaInLayer() const {
    const SceneObject* g = fadingGroup();
    float a = 1.f;
    for (const SceneObject* o = this; o && o != g; o = o->parent_) a *= o->alpha_;
    return a;
}

// The nearest explicit order wins outright and is not added to an ancestor's; an explicit 0
// counts.
int SceneObject::drawingOrder() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->hasDrawOrder_) return o->drawOrder_;
    return 0;
}

bool SceneObject::runsWhileSuspended() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->runsWhileSuspended_) return true;
    return false;
}

bool SceneObject::onCanvas() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->getComponent<Canvas>()) return true;
    return false;
}

Component& SceneObject::attach(std::shared_ptr<Component> c) {
    c->object_ = this;
    c->kinds_ = c->engineKinds();
    // Has to precede componentAdded: getComponent trusts these bits and returns nullptr for a kind
    // not yet recorded.
    kinds_ |= c->kinds_;
    c->framesStart_ = c->hasOwnStart();
    c->framesUpdate_ = c->hasOwnUpdate();
    components_.push_back(c);
    world_->treeChanged();
    world_->componentAdded(*c);
    return *c;
}

}  // namespace plat
