/*
 * Plays the intro as a numbered story. The buttons move the counters ButtonNum and DeathNum, and
 * update applies the current step on every frame. A step touches only the objects that change, so
 * whatever earlier steps showed stays visible until something hides it. The question at step 8
 * splits the path: yes jumps to step 10, no goes to step 9 and its own ending.
 */
#include "shell/IntroScript.h"

#include "platform/Text.h"
#include "platform/World.h"

#include <initializer_list>

namespace {
// Shows or hides each of a step's objects (the engine's null-safe plat::setShown for each).
void showAll(std::initializer_list<const plat::ObjectRef*> objects, bool shown) {
    for (const auto* ref : objects) plat::setShown(*ref, shown);
}
}  // namespace

void IntroScript::start() {
    ButtonNum = 0;
    DeathNum = 0;
    // Hides everything that later steps bring in, so the story opens the same way however the
    // scene was saved.
    showAll({&Question, &GoAwayHuman, &DeathBtn, &QuitButton, &SleepHuman, &CatBulloon001, &Text001_01,
              &Frame002, &Cat002_00, &Cat002_01, &Text002, &Can_003, &Frame003, &Frame003_05, &Frame004,
              &Cat004_04, &Cat005_05, &Frame005_07, &Human006, &TextLine006},
             false);
    showAll({&NextButton, &Text001_00}, true);
}

void IntroScript::update() {
    // Runs on every frame while the count is 1, setting the same text and visibility again.
    if (DeathNum == 1) {
        if (auto* t = GetoutHear.get()) t->text = kNoAnswerEnding;
        showAll({&DeathBtn}, false);
        showAll({&QuitButton}, true);
    }
    // The same step is applied again each frame until a button moves the counter, so a step must
    // give the same result when repeated. The scene load would not, which is why it has its own
    // flag.
    applyStep(ButtonNum);
}

void IntroScript::applyStep(int step) {
    switch (step) {
        case 1: showAll({&SleepHuman}, true); break;
        case 2: showAll({&CatBulloon001}, true); break;
        case 3: showAll({&Text001_01}, true); break;
        case 4:
            showAll({&SleepHuman, &CatBulloon001, &Text001_00, &Text001_01}, false);
            showAll({&Frame002}, true);
            break;
        case 5: showAll({&Cat002_00}, true); break;
        case 6: showAll({&Cat002_01}, true); break;
        case 7: showAll({&Text002}, true); break;
        // Takes the next button away, so that the question is answered with its own buttons rather
        // than skipped.
        case 8:
            showAll({&NextButton}, false);
            showAll({&Question}, true);
            break;
        case 9: showAll({&Question}, false); break;
        // Entered from the yes answer; brings back the next button that step 8 hid.
        case 10:
            showAll({&Question}, false);
            showAll({&NextButton, &Can_003}, true);
            break;
        case 11: showAll({&Frame003}, true); break;
        case 12: showAll({&Frame003_05}, true); break;
        case 13:
            showAll({&Can_003, &Frame003_05, &Frame003}, false);
            showAll({&Frame004}, true);
            break;
        case 14: showAll({&Cat004_04}, true); break;
        case 15:
            showAll({&Frame004, &Cat004_04}, false);
            showAll({&Cat005_05}, true);
            break;
        case 16: showAll({&Frame005_07}, true); break;
        case 17:
            showAll({&Cat005_05, &Frame005_07}, false);
            showAll({&Human006}, true);
            break;
        case 18: showAll({&TextLine006}, true); break;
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

// From step 8 this lands on 10 and passes over 9, which belongs to the other answer. The second
// page is cleared here because no step from 10 on hides it.
void IntroScript::YesBtnDown() {
    ButtonNum += 2;
    showAll({&Question, &Frame002, &Cat002_00, &Cat002_01, &Text002}, false);
}

// From step 8 this lands on 9, which hides the question. The next button stays hidden, so the
// story waits there for DeathBtn.
void IntroScript::NoBtnDown() {
    ButtonNum += 1;
    showAll({&GoAwayHuman, &DeathBtn}, true);
    showAll({&Frame002, &Cat002_00, &Cat002_01, &Text002}, false);
}

void IntroScript::DeathBtnDawn() { DeathNum += 1; }

void IntroScript::QuiteButton() { world().app().quit(); }
