#pragma once
// The handles a component was given by the scene that built it, listed by name. A component
// names each handle it needs in listHandles(); the frame checks the list once, before the
// component's start(), and logs every handle that is gone, naming the component and the handle,
// so that a renamed or missing scene object never turns a feature off without a word. The
// wiring test lists every component of every scene the same way and asks for all of them alive.
#include "platform/Component.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class Wiring {
public:
    // `ref` is any handle that reads as false once gone (ObjectRef, ComponentRef, a pointer).
    template <class Ref>
    Wiring& operator()(std::string_view name, const Ref& ref) {
        add(name, static_cast<bool>(ref));
        return *this;
    }
    // A component handle is alive while its component lives (no need to see the class here).
    template <class T>
    Wiring& operator()(std::string_view name, const ComponentRef<T>& ref) {
        add(name, !ref.weak().expired());
        return *this;
    }
    void add(std::string_view name, bool alive) {
        ++listed_;
        if (!alive) missing_.emplace_back(name);
    }

    size_t listed() const { return listed_; }
    const std::vector<std::string>& missing() const { return missing_; }

private:
    size_t listed_ = 0;
    std::vector<std::string> missing_;
};

// The handles of one part of a component, listed under the part's name ("topBar.lifeText"): a
// part's walk over its handles takes this in place of the Wiring itself.
class WiringPart {
public:
    WiringPart(Wiring& wiring, std::string part) : wiring_(wiring), part_(std::move(part)) {}
    template <class Ref>
    WiringPart& operator()(std::string_view name, const Ref& ref) {
        wiring_(part_ + "." + std::string(name), ref);
        return *this;
    }

private:
    Wiring& wiring_;
    std::string part_;
};

// The same walk pointed at a copy: every handle into the copied template is moved to the copy's
// own part (for the parts of a component that is copied with its template).
class Remapping {
public:
    explicit Remapping(const CloneMap& map) : map_(map) {}
    template <class Ref>
    Remapping& operator()(std::string_view, Ref& ref) {
        map_.remap(ref);
        return *this;
    }

private:
    const CloneMap& map_;
};

}  // namespace plat
