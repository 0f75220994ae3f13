#include "shell/IntroScript.h"

#include "platform/Text.h"
#include "platform/World.h"

#include <initializer_list>

namespace {
void setShown(std::initializer_list<const plat::ObjectRef*> objects, bool shown) {
    for (const auto* ref : objects)
        if (auto* o = ref->get()) o->setActive(shown);
}
}  // namespace

void IntroScript::start() {
    ButtonNum = 0;
    DeathNum = 0;
    setShown({&Question, &GoAwayHuman, &DeathBtn, &QuitButton, &SleepHuman, &CatBulloon001, &Text001_01,
              &Frame002, &Cat002_00, &Cat002_01, &Text002, &Can_003, &Frame003, &Frame003_05, &Frame004,
              &Cat004_04, &Cat005_05, &Frame005_07, &Human006, &TextLine006},
             false);
    setShown({&NextButton, &Text001_00}, true);
}

void IntroScript::update() {
    if (DeathNum == 1) {
        if (auto* t = GetoutHear.get()) t->text = kNoAnswerEnding;
        setShown({&DeathBtn}, false);
        setShown({&QuitButton}, true);
    }
    applyStep(ButtonNum);
}

void IntroScript::applyStep(int step) {
    switch (step) {
        case 1: setShown({&SleepHuman}, true); break;
        case 2: setShown({&CatBulloon001}, true); break;
        case 3: setShown({&Text001_01}, true); break;
        case 4:
            setShown({&SleepHuman, &CatBulloon001, &Text001_00, &Text001_01}, false);
            setShown({&Frame002}, true);
            break;
        case 5: setShown({&Cat002_00}, true); break;
        case 6: setShown({&Cat002_01}, true); break;
        case 7: setShown({&Text002}, true); break;
        case 8:
            setShown({&NextButton}, false);
            setShown({&Question}, true);
            break;
        case 9: setShown({&Question}, false); break;
        case 10:
            setShown({&Question}, false);
            setShown({&NextButton, &Can_003}, true);
            break;
        case 11: setShown({&Frame003}, true); break;
        case 12: setShown({&Frame003_05}, true); break;
        case 13:
            setShown({&Can_003, &Frame003_05, &Frame003}, false);
            setShown({&Frame004}, true);
            break;
        case 14: setShown({&Cat004_04}, true); break;
        case 15:
            setShown({&Frame004, &Cat004_04}, false);
            setShown({&Cat005_05}, true);
            break;
        case 16: setShown({&Frame005_07}, true); break;
        case 17:
            setShown({&Cat005_05, &Frame005_07}, false);
            setShown({&Human006}, true);
            break;
        case 18: setShown({&TextLine006}, true); break;
        case kLastStep:
            // The step stays current until the load happens; one request is enough.
            if (!playSceneRequested_) {
                playSceneRequested_ = true;
                world().loadScene("GameScene");
            }
            break;
        default: break;   // 0 and anything past the story: nothing to apply
    }
}

void IntroScript::ButtonDown() { ButtonNum += 1; }

void IntroScript::YesBtnDown() {
    ButtonNum += 2;
    setShown({&Question, &Frame002, &Cat002_00, &Cat002_01, &Text002}, false);
}

void IntroScript::NoBtnDown() {
    ButtonNum += 1;
    setShown({&GoAwayHuman, &DeathBtn}, true);
    setShown({&Frame002, &Cat002_00, &Cat002_01, &Text002}, false);
}

void IntroScript::DeathBtnDawn() { DeathNum += 1; }

void IntroScript::QuiteButton() { world().app().quit(); }
