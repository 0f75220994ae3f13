/*
 * Links devices by a short code: showCode() asks the account for one to display, and submitCode()
 * redeems one typed by the player. Both put a progress text in the message line, then replace it
 * from a callback that does nothing if the component is gone.
 */
#include "services/DeviceLink.h"

#include "platform/World.h"

namespace {
plat::OnlineAccount* accountOf(plat::World& w) { return w.services().gameServices().online(); }
}  // namespace

std::string DeviceLink::spaced(const std::string& c) {
    // Any other length is shown unsplit; this also keeps substr(4) from throwing on a code shorter
    // than four characters.
    if (c.size() != 8) return c;
    return c.substr(0, 4) + " " + c.substr(4);
}

void DeviceLink::reset() {
    plat::setText(code, "");
    plat::setText(message, kHint);
    if (auto* in = codeInput.get()) in->text.clear();
}

void DeviceLink::showCode() {
    plat::OnlineAccount* a = accountOf(world());
    if (!a) return;
    plat::setText(message, "코드를 받는 중이에요…");
    auto self = plat::ComponentRef<DeviceLink>(this);
    a->createLinkCode([self](plat::LinkCode c) {
        DeviceLink* s = self.get();
        if (!s) return;
        if (!c.ok) {
            plat::setText(s->code, "");
            plat::setText(s->message, c.message);
            return;
        }
        plat::setText(s->code, spaced(c.code));
        // Rounds up to whole minutes: 60 s gives 119 / 60 = 1, and 61 s gives 120 / 60 = 2.
        plat::setText(s->message, "다른 기기에서 " + std::to_string((c.expiresInSeconds + 59) / 60) +
                                      "분 안에 이 코드를 입력해 주세요.");
    });
}

void DeviceLink::submitCode() {
    plat::OnlineAccount* a = accountOf(world());
    plat::InputField* in = codeInput.get();
    if (!a || !in) return;
    if (in->text.empty()) {
        plat::setText(message, "다른 기기에 보이는 코드를 입력해 주세요.");
        return;
    }
    plat::setText(message, "연결하는 중이에요…");
    auto self = plat::ComponentRef<DeviceLink>(this);
    a->redeemLinkCode(in->text, [self](plat::Answer answer) {
        DeviceLink* s = self.get();
        if (!s) return;
        plat::setText(s->message, answer.ok ? std::string("연결했어요! 클라우드의 기록을 확인하고 있어요.") : answer.message);
        // Only a successful link clears the input; after a failure the code stays there to be
        // corrected.
        if (answer.ok)
            if (auto* f = s->codeInput.get()) f->text.clear();
    });
}
