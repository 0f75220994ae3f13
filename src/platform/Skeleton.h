#pragma once
// Skeleton rigs: bones with picture attachments and keyframed animations, read from the
// text format in assets/Skeletons/*.skel:
//   # comment
//   skeleton <name>
//   bone <name> <parent|-> <x> <y> <rotationDeg> <scaleX> <scaleY> <drawOrder> <picturePath|-> <w> <h>
//   animation <name> <durationSeconds>
//   key <bone> <time> <dx> <dy> <dRotDeg> <scaleX> <scaleY> [alpha]
// Bones come parent before child; x y are relative to the parent; keys belong to the
// preceding animation; dx, dy, dRot add to the setup pose, scale multiplies it, alpha 0..1
// (default 1); values between keys are linear; a bone without keys rests at its setup pose.
#include "platform/Math.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct BoneData {
    std::string name;
    int parent = -1;
    Vec2 position{};
    float rotation = 0.f;     // degrees
    Vec2 scale{1.f, 1.f};
    int drawOrder = 0;
    std::string picture;      // may contain "{skin}"; empty for none
    Vec2 size{};              // world units
};

struct BoneKey {
    float time = 0.f;
    Vec2 offset{};
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    float alpha = 1.f;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.f;
    std::map<int, std::vector<BoneKey>> keys;   // bone index -> keys sorted by time
};

// A bone placed for drawing: an affine transform (world = m * local + t) and alpha.
struct BonePose {
    float a = 1, b = 0, c = 0, d = 1;   // [a b; c d]
    Vec2 t{};
    float alpha = 1.f;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    // A child's pose in this pose's space: the matrices multiplied, the child's origin carried
    // over, the alphas multiplied.
    BonePose compose(const BonePose& local) const {
        BonePose w;
        w.a = a * local.a + b * local.c;
        w.b = a * local.b + b * local.d;
        w.c = c * local.a + d * local.c;
        w.d = c * local.b + d * local.d;
        w.t = apply(local.t);
        w.alpha = alpha * local.alpha;
        return w;
    }
};

class SkeletonData {
public:
    // Parses the text; nullopt with a message naming the line on bad input.
    static std::optional<SkeletonData> parse(const std::string& text, std::string* error = nullptr);
    static std::optional<SkeletonData> load(const std::string& file, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    int boneIndex(const std::string& name) const;   // -1 when absent
    const SkeletonAnimationData* animation(const std::string& name) const;
    const std::vector<SkeletonAnimationData>& animations() const { return animations_; }

    // Per-bone local values of one animation at time t (null animation: setup pose).
    BoneKey sample(const SkeletonAnimationData* anim, int bone, float t) const;
private:
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SkeletonAnimationData> animations_;
};

}  // namespace plat
