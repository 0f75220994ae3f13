/*
 * Turns the rig text into bones and animations, and works out a bone's key values at a given time.
 * load reads a whole file and passes it to parse, which goes line by line and gives up at the
 * first bad one, so a caller gets a complete skeleton or none. Names are resolved to bone indices
 * while parsing, which is why a bone has to be defined before a child or a key mentions it.
 * Playback then looks up an animation once and calls sample for each bone.
 */
#include "platform/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace plat {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr size_t kMaxBones = 512;
constexpr size_t kMaxAnimations = 256;
constexpr size_t kMaxKeys = 100000;

// Accepts a word only if all of it is a finite number: "1.5x", "nan" and "1e99", which overflows a
// float, are refused.
bool number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && std::isfinite(out);
}
}  // namespace

std::optional<SkeletonData> SkeletonData::load(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file;
        return std::nullopt;
    }
    std::stringstream ss;
    // The file is opened in binary mode, so Windows line ends arrive intact; parse strips the
    // '\r'.
    ss << in.rdbuf();
    return parse(ss.str(), error);
}

std::optional<SkeletonData> SkeletonData::parse(const std::string& text, std::string* error) {
    SkeletonData d;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    size_t keyCount = 0;
    auto fail = [&](const std::string& m) -> std::optional<SkeletonData> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + m;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        // A comment needs a line of its own: in "skeleton hero # main" the extra words count as
        // values and the line fails.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& kind = w[0];
        if (kind == "skeleton") {
            if (w.size() != 2) return fail("skeleton takes a name");
            d.name_ = w[1];
        } else if (kind == "bone") {
            if (w.size() != 12) return fail("bone takes 11 values");
            if (d.bones_.size() >= kMaxBones) return fail("too many bones");
            BoneData b;
            b.name = w[1];
            if (d.boneIndex(b.name) >= 0) return fail("bone " + b.name + " defined twice");
            if (w[2] != "-") {
                // The bone itself is not in the list yet, so a parent index is always smaller than
                // its child's. That rules out cycles and lets SkeletonAnimation::pose() place all
                // bones in one forward pass.
                b.parent = d.boneIndex(w[2]);
                if (b.parent < 0) return fail("parent " + w[2] + " is not defined before " + b.name);
            }
            float order = 0;
            if (!number(w[3], b.position.x) || !number(w[4], b.position.y) || !number(w[5], b.rotation) ||
                !number(w[6], b.scale.x) || !number(w[7], b.scale.y) || !number(w[8], order) ||
                !number(w[10], b.size.x) || !number(w[11], b.size.y))
                return fail("bad number in bone " + b.name);
            // The order is read as a float and cut towards zero: 2.7 becomes 2.
            b.drawOrder = static_cast<int>(order);
            if (w[9] != "-") b.picture = w[9];
            d.bones_.push_back(std::move(b));
        } else if (kind == "animation") {
            if (w.size() != 3) return fail("animation takes a name and a duration");
            if (d.animations_.size() >= kMaxAnimations) return fail("too many animations");
            SkeletonAnimationData a;
            a.name = w[1];
            if (!number(w[2], a.duration) || a.duration < 0) return fail("bad duration");
            d.animations_.push_back(std::move(a));
        } else if (kind == "key") {
            if (w.size() != 8 && w.size() != 9) return fail("key takes 7 or 8 values");
            if (d.animations_.empty()) return fail("key before any animation");
            // Counts the keys of the whole text, not of one animation.
            if (++keyCount > kMaxKeys) return fail("too many keys");
            const int bone = d.boneIndex(w[1]);
            if (bone < 0) return fail("unknown bone " + w[1]);
            BoneKey k;
            if (!number(w[2], k.time) || !number(w[3], k.offset.x) || !number(w[4], k.offset.y) ||
                !number(w[5], k.rotation) || !number(w[6], k.scale.x) || !number(w[7], k.scale.y))
                return fail("bad number in key");
            // Without the ninth word alpha keeps BoneKey's default of 1.
            if (w.size() == 9 && !number(w[8], k.alpha)) return fail("bad alpha");
            k.alpha = std::clamp(k.alpha, 0.f, 1.f);
            auto& keys = d.animations_.back().keys[bone];
            keys.push_back(k);
            // Keys may come in any order within an animation. The stable sort keeps file order
            // among equal times, so two keys at one time make a jump: the first ends the span
            // before it, the second starts the span after it.
            std::stable_sort(keys.begin(), keys.end(), [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
        } else {
            return fail("unknown line kind " + kind);
        }
    }
    // Empty text is no error: it gives a skeleton without bones.
    return d;
}

int SkeletonData::boneIndex(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into this object's own list, so the data must outlive whoever keeps it, as the
// track entries of AnimationState do.
const SkeletonAnimationData* SkeletonData::animation(const std::string& name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

BoneKey SkeletonData::sample(const SkeletonAnimationData* anim, int bone, float t) const {
    BoneKey rest;   // no offset, scale 1, alpha 1
    if (!anim) return rest;
    auto it = anim->keys.find(bone);
    if (it == anim->keys.end() || it->second.empty()) return rest;
    const auto& keys = it->second;
    // Outside the keyed range the nearest key holds; before the first key that is its value, not
    // the setup pose.
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const BoneKey& a = keys[i - 1];
        const BoneKey& b = keys[i];
        const float span = b.time - a.time;
        // With keys at 1 and 3, t = 1.5 gives f = 0.25, so a rotation from 10 to 30 degrees is 15
        // here.
        const float f = span > 0 ? (t - a.time) / span : 1.f;
        BoneKey k;
        k.time = t;
        k.offset = lerp(a.offset, b.offset, f);
        k.rotation = lerp(a.rotation, b.rotation, f);
        k.scale = lerp(a.scale, b.scale, f);
        k.alpha = lerp(a.alpha, b.alpha, f);
        return k;
    }
    return keys.back();
}

}  // namespace plat
