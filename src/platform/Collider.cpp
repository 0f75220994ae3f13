/*
 * Places a collider's centre by taking its offset through the object's transform.
 */
#include "platform/Collider.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace plat {

Vec2 Collider::worldCenter() const { return object().localToWorld(offset); }

}  // namespace plat
