#include "play/NumberLabel.h"

#include "platform/Text.h"

void NumberLabel::show(const plat::ComponentRef<plat::Text>& label, int value) {
    plat::Text* t = label.get();
    if (!t) return;
    if (value_ != value) {
        value_ = value;
        text_ = std::to_string(value) + unit_;
    }
    // Something else may have written the label since: the comparison puts the number back.
    if (t->text != text_) t->text = text_;
}
