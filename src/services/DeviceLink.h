#pragma once
// "기기 연결" in the options, for an account on a services server: show a code that another
// device types to join this account, or type a code that another device shows. After a link the
// account fetches the cloud's profile (CloudProfile offers the choice when both hold progress).
#include "platform/Component.h"
#include "platform/InputField.h"
#include "platform/Text.h"

class DeviceLink : public plat::Component {
    PLAT_COMPONENT(DeviceLink)
public:
    plat::ComponentRef<plat::Text> code;      // the code to type on the other device
    plat::ComponentRef<plat::Text> message;   // how long it lasts, or what went wrong
    plat::ComponentRef<plat::InputField> codeInput;

    static constexpr const char* kHint = "다른 기기의 코드를 입력하거나, 이 기기의 코드를 받아 보세요.";

    void showCode();
    void submitCode();
    void reset();

    // "ABCD EFGH": a long code read in two halves.
    static std::string spaced(const std::string& code);
};
