#pragma once
// Plays named states, each a small clip of keyframes on its own object: local position,
// scale, alpha (the object's group alpha) and active flag. Values between keys are
// interpolated linearly; the active flag steps. The first added state plays on enable.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

struct AnimKey {
    float time = 0.f;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> alpha;
    std::optional<bool> active;    // applies to the target child only (an object cannot wake itself)
};

struct AnimClip {
    float length = 1.f;
    bool loop = false;
    std::string target;            // child path the keys move; "" = the animator's own object
    std::vector<AnimKey> keys;     // sorted by time
};

class Animator : public Component {
    PLAT_COMPONENT(Animator)
public:
    void addState(const std::string& name, AnimClip clip);
    bool hasState(const std::string& name) const;
    // Starts the state from its beginning (unknown name: logged once, nothing changes).
    void play(const std::string& name);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return t_; }
    bool stateFinished() const;    // a non-looping state has reached its length
    float speed = 1.f;

    void onEnable() override;
    void update() override;
    void remapReferences(const CloneMap& map) override;
    // Applies the current state at its current time (update() does this every frame).
    void apply();

private:
    int indexOf(const std::string& name) const;

    std::vector<std::pair<std::string, AnimClip>> states_;
    std::string current_;
    int currentIndex_ = -1;   // into states_, which only ever grows
    ObjectRef target_;        // the current clip's target child, found once it plays
    float t_ = 0.f;
};

}  // namespace plat
