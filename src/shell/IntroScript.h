#pragma once
// The intro story of "TinlarkNIntro": the next button walks through nineteen steps, each showing
// and hiding pictures and texts of the story; at step 8 a yes/no question replaces the next button.
// Yes goes on to the play scene; no ends the story with a way out of the application.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Wiring.h"

namespace plat { class Text; }

class IntroScript : public plat::Component {
    PLAT_COMPONENT(IntroScript)
public:
    int ButtonNum = 0;
    plat::ObjectRef NextButton;
    plat::ObjectRef Question;
    plat::ObjectRef GoAwayHuman;
    plat::ComponentRef<plat::Text> GetoutHear;
    plat::ObjectRef DeathBtn;
    int DeathNum = 0;
    plat::ObjectRef QuitButton;
    plat::ObjectRef SleepHuman, CatBulloon001, Text001_00, Text001_01;
    plat::ObjectRef Frame002, Cat002_00, Cat002_01, Text002;
    plat::ObjectRef Can_003, Frame003, Frame003_05;
    plat::ObjectRef Frame004, Cat004_04;
    plat::ObjectRef Cat005_05, Frame005_07;
    plat::ObjectRef Human006, TextLine006;

    static constexpr int kLastStep = 19;
    static constexpr const char* kNoAnswerEnding = "우리 게임을 즐길 자격이 없다!";

    void start() override;
    void update() override;
    void listHandles(plat::Wiring& w) const override {
        w("NextButton", NextButton)("Question", Question)("GoAwayHuman", GoAwayHuman)("GetoutHear", GetoutHear);
        w("DeathBtn", DeathBtn)("QuitButton", QuitButton)("SleepHuman", SleepHuman)("CatBulloon001", CatBulloon001);
        w("Text001_00", Text001_00)("Text001_01", Text001_01)("Frame002", Frame002)("Cat002_00", Cat002_00);
        w("Cat002_01", Cat002_01)("Text002", Text002)("Can_003", Can_003)("Frame003", Frame003);
        w("Frame003_05", Frame003_05)("Frame004", Frame004)("Cat004_04", Cat004_04)("Cat005_05", Cat005_05);
        w("Frame005_07", Frame005_07)("Human006", Human006)("TextLine006", TextLine006);
    }

    void ButtonDown();
    void YesBtnDown();
    void NoBtnDown();
    void DeathBtnDawn();
    void QuiteButton();

private:
    void applyStep(int step);
    bool playSceneRequested_ = false;
};
