// "TinlarkNIntro": the first-run story. A human sleeps, a hungry cat cannot open its can, and asks
// the player to open it instead; a yes leads to the counter full of cats, a no ends the story.
#include "scenes/TitleScene.h"

#include "scenes/LongLived.h"
#include "scenes/ShellDump.h"
#include "scenes/SceneBuild.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "shell/IntroScript.h"
#include "shell/SceneMusic.h"

namespace {

using plat::SceneObject;
using plat::Vec2;

// The calm lower part of the story pictures holds the narration; the bubbles float above.
constexpr float kNarrationUpper = -510.f;
// Boxes are placed by their centre, so with a height of 180 the upper one spans -600 to -420 and
// the lower one -790 to -610, which lets both show at once without touching.
constexpr float kNarrationLower = -700.f;
constexpr Vec2 kNarrationBox{980, 180};
constexpr float kBubbleUpper = 800.f;
constexpr float kBubbleLower = kNarrationUpper;
constexpr Vec2 kBubbleBox{860, 230};

// Every story picture carries on past the screen where the window shows more.
plat::ObjectRef frame(SceneObject& parent, const char* name, const char* picture) {
    return build::screenPicture(parent, name, picture).object().ref();
}

// Returns the text's parent rather than the text itself, so the script shows or hides the box
// together with the words in it.
plat::ObjectRef narration(SceneObject& parent, const char* name, const char* text, float y) {
    auto& t = build::textBox(parent, name, {0, y}, kNarrationBox, text, palette::text::kBody);
    return t.object().parent()->ref();
}

plat::ObjectRef bubble(SceneObject& parent, const char* name, const char* text, float y) {
    auto& t = build::textBox(parent, name, {0, y}, kBubbleBox, text, palette::text::kButton);
    t.bold = true;
    return t.object().parent()->ref();
}

// A full-screen picture with its own caption, shown and hidden together.
plat::ObjectRef captionedFrame(SceneObject& parent, const char* name, const char* picture, const char* caption) {
    auto& f = build::screenPicture(parent, name, picture).object();
    build::textBox(f, "Caption", {0, kNarrationUpper}, kNarrationBox, caption, palette::text::kBody);
    return f.ref();
}

}  // namespace

void buildIntroScene(plat::World& world) {
    registerShellDumpSections();
    addLongLivedObjects(world);

    world.createObject("Main Camera").addComponent<plat::Camera>();
    auto& manager = world.createObject("IntroManager");
    auto& intro = manager.addComponent<IntroScript>();
    // The story is a gentle one: the cafe's light tune, not the paw's suspense.
    manager.addComponent<SceneMusic>().clip = "Idle";
    auto self = plat::ComponentRef<IntroScript>(&intro);

    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<plat::Canvas>();
    // Behind every frame: the night the story starts in, over the whole window.
    build::dim(canvas, "Night", {0.10f, 0.10f, 0.22f, 1.f});

    // The pictures, in the order the story shows them (later ones draw on top).
    intro.SleepHuman = frame(canvas, "SleepHuman", "Images/Intro/Intro00");
    intro.Frame002 = frame(canvas, "Frame002", "Images/Intro/Intro01");
    intro.Can_003 = captionedFrame(canvas, "Can_003", "Images/Intro/Intro02",
                                   "그때 고양이의 눈에 들어온 것은...\n선반 위에서 반짝이는 무언가!");
    intro.Frame003 = frame(canvas, "Frame003", "Images/Intro/Intro03");
    intro.Frame004 = captionedFrame(canvas, "Frame004", "Images/Intro/IntroCanOpened",
                                    "딸깍! 당신이 캔을 따 주었어요.\n고소한 냄새가 온 집 안에 퍼져요.");
    intro.Cat005_05 = captionedFrame(canvas, "Cat005_05", "Images/Intro/Intro05",
                                     "소문을 들은 동네 고양이들이\n하나둘 가게 앞으로 모여들었어요.");
    intro.Human006 = frame(canvas, "Human006", "Images/Title/Title");

    // Narration and the cats' words.
    intro.Text001_00 = narration(canvas, "Text001_00", "모두가 잠든 고요한 밤...", kNarrationUpper);
    intro.CatBulloon001 = bubble(canvas, "CatBulloon001", "꼬르르륵...\n배고프다옹...", kBubbleUpper);
    intro.Text001_01 = narration(canvas, "Text001_01", "집사는 세상모르고\n쿨쿨 자고 있어요.", kNarrationLower);
    intro.Cat002_00 = bubble(canvas, "Cat002_00", "꿈에서도 생선을 먹었다옹...", kBubbleUpper);
    intro.Cat002_01 = bubble(canvas, "Cat002_01", "집사야, 일어나라옹!\n밥 달라옹!", kBubbleLower);
    intro.Text002 = narration(canvas, "Text002", "하지만 집사는 꿈쩍도 하지 않아요.\n고양이가 당신을 빤히 바라봅니다.",
                              kNarrationLower);
    intro.Frame003_05 =
        narration(canvas, "Frame003_05", "바로 고양이 캔!\n하지만 말랑한 발로는 딸 수가 없어요.", kNarrationUpper);
    // The cat's thanks come with the cat at its meal, over the opened can's page.
    auto& eating = build::screenPicture(canvas, "Cat004_04", "Images/Intro/IntroCatEating").object();
    bubble(eating, "Bubble", "냠냠! 세상에서 제일 맛있다옹!\n고맙다옹!", kBubbleUpper);
    intro.Cat004_04 = eating.ref();
    intro.Frame005_07 = bubble(canvas, "Frame005_07", "우리 캔도 따 달라옹!", kBubbleUpper);
    intro.TextLine006 = narration(canvas, "TextLine006",
                                  "오늘부터 당신은 고양이들의 캔 따개!\n냥이들을 배불리 먹여 주세요.", kNarrationLower);

    intro.NextButton = build::button(canvas, "NextButton", {330, -870}, {320, 120}, "Images/UI/ButtonLong", "다음",
                                     {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                                     [self] {
                                         if (auto* s = self.get()) s->ButtonDown();
                                     })
                           .button.object()
                           .ref();

    // The question: the cat asks, the player answers.
    auto& question = build::screenPicture(canvas, "Question", "Images/Intro/Intro04").object();
    build::textBox(question, "QuestionText", {0, kNarrationUpper}, kNarrationBox, "집사 대신 네가\n캔을 따 줄 거냥?",
                   palette::text::kLead)
        .bold = true;
    build::button(question, "YesButton", {-250, -770}, {440, 140}, "Images/UI/ButtonLong", "응, 따 줄게!",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [self] {
                      if (auto* s = self.get()) s->YesBtnDown();
                  })
        .button;
    build::button(question, "NoButton", {250, -770}, {440, 140}, "Images/UI/ButtonLongGrey", "싫어, 나도 잘래",
                  {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                  [self] {
                      if (auto* s = self.get()) s->NoBtnDown();
                  })
        .button;
    intro.Question = question.ref();

    // The ending of the answer no.
    auto& away = build::screenPicture(canvas, "GoAwayHuman", "Images/Intro/Intro00").object();
    away.getComponent<plat::Image>()->color = {0.55f, 0.55f, 0.7f, 1.f};
    intro.GetoutHear = plat::ComponentRef<plat::Text>(
        &build::textBox(away, "GetoutHear", {0, kNarrationUpper}, {1000, 240},
                        "당신은 이불을 뒤집어쓰고 다시 잠들었어요.\n고양이는 쫄쫄 굶은 채 문 앞을 떠났답니다...",
                        palette::text::kMedium));
    intro.GoAwayHuman = away.ref();
    intro.DeathBtn = build::button(canvas, "DeathBtn", {0, -770}, {440, 140}, "Images/UI/ButtonLongGrey", "그래도 잘래",
                                   {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                                   [self] {
                                       if (auto* s = self.get()) s->DeathBtnDawn();
                                   })
                         .button.object()
                         .ref();
    intro.QuitButton =
        build::button(canvas, "QuitButton", {0, -770}, {440, 140}, "Images/UI/ButtonLongOrange", "게임 끄기",
                      {.size = palette::text::kButton, .color = palette::kWhite}, {0.f, 0.f},
                      [self] {
                          if (auto* s = self.get()) s->QuiteButton();
                      })
            .button.object()
            .ref();
}
