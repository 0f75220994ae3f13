#pragma once
// Plays named states, each a small clip of keyframes on its own object: local position,
// scale, alpha (the object's group alpha) and active flag. Values between keys are
// interpolated linearly; the active flag steps. The first added state plays on enable.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <cstdint>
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
    // One channel of a clip: the keys that set it, in time order. apply() runs every frame, so
    // the keys are split by channel once, when the state is added, and each channel remembers
    // where the previous frame's time fell among its keys.
    template <class T>
    struct Channel {
        struct Key {
            float time;
            T value;
        };
        std::vector<Key> keys;
        size_t split = 0;   // the keys before it are at or before the last sampled time; checked before use
        // The value at time t (interpolated, a bool steps); nullopt when no key sets it.
        std::optional<T> sample(float t);
    };
    // What the channels give at one time (nullopt: no key sets it).
    struct Pose {
        std::optional<Vec2> position;
        std::optional<Vec2> scale;
        std::optional<float> alpha;
        std::optional<bool> active;
    };
    struct State {
        std::string name;
        float length = 1.f;
        bool loop = false;
        std::string target;
        Channel<Vec2> position;
        Channel<Vec2> scale;
        Channel<float> alpha;
        Channel<bool> active;
        // The pose last sampled and the time it was sampled at, bit for bit. A pose depends on
        // nothing but the keys, which never change once added, and the time: a state that has
        // finished (or has no length) samples the same time every frame and reuses it.
        std::optional<Pose> pose;
        uint32_t poseAt = 0;
        void samplePose(float t);
    };
    int indexOf(const std::string& name) const;
    SceneObject* findTarget(const std::string& path);   // and keeps it in target_

    std::vector<State> states_;
    std::string current_;
    int currentIndex_ = -1;   // into states_, which only ever grows
    ObjectRef target_;        // the current clip's target child, found once it plays
    float t_ = 0.f;
};

}  // namespace plat
