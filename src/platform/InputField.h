#pragma once
// A one-line text entry. A press on it focuses it; typed text goes to the focused field.
#include "platform/Component.h"
#include "platform/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

class InputField : public Component {
    PLAT_COMPONENT(InputField)
    PLAT_ENGINE_KIND(InputField)
public:
    std::string text;
    std::string placeholder;
    size_t characterLimit = 64;         // in characters (UTF-8 code points); 0: none
    float fontSize = 40.f;
    Color color{0.f, 0.f, 0.f, 1.f};
    bool interactable = true;

    bool focused() const { return focused_; }
    void setFocused(bool f) { focused_ = f; }
    // Appends typed text (cut at characterLimit) and erases code points.
    void type(const std::string& utf8);
    void erase(int codePoints = 1);

private:
    bool focused_ = false;
};

}  // namespace plat
