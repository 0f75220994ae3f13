#pragma once
#include "platform/Collider.h"

#include <vector>

namespace plat {

// Simple polygon of local points (plus the offset), in either winding order.
class PolygonCollider : public Collider {
    PLAT_COMPONENT(PolygonCollider)
public:
    PolygonCollider() = default;
    explicit PolygonCollider(std::vector<Vec2> pts) : points(std::move(pts)) {}
    std::vector<Vec2> points;
    bool contains(Vec2 worldPoint) const override;
};

}  // namespace plat
