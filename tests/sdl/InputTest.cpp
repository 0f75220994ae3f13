/*
 * Builds SDL events by hand, passes them straight to SdlInput::handle and checks the InputState
 * that poll() returns. Each poll() stands for one frame, so the way a test interleaves the two
 * calls decides which events compete for the same frame. The last test needs no SDL at all: it
 * compares two input states through InputRecorder::commandsFor and checks the text that comes out.
 */
#include "platform/sdl/InputRecorder.h"
#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace plat;
using namespace plat::sdl;

namespace {
// GoogleTest builds a fresh fixture for each test, so no held button or queued event carries over.
// The input member is constructed with the fixture, before SetUp has started SDL.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        input.setLetterbox(Letterbox::fit(540, 960), 1.f);
        input.setWindowSize(540, 960);
    }
    void TearDown() override { SDL_Quit(); }

    // SDL_Event is a union, so the branch fills only the member that belongs to the type. The
    // default which of 0 stands for an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // SDL reports touches as fractions of the window, not pixels: x 0.5 is window pixel 270 of
    // 540, which is 540 in reference pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    static SDL_Event text(const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Cuts text that is too long for the event's fixed array and still ends it with a null.
        SDL_strlcpy(e.text.text, t, sizeof e.text.text);
        return e;
    }

    // Default window: 540 x 960, so reference pixels are window pixels times two.
    SdlInput input;
};
}  // namespace

TEST_F(SdlInputTest, AQuickClickIsAPressInOneFrameAndAReleaseInTheNext) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 100, 200));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 110, 210));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 110, 210));
    struct Frame { bool down, held, up; float x; };
    // All four events arrive before the first poll, yet each frame reports one change. The
    // position waits with its event: the second frame still says 200 (100 x 2), and 220 (110 x 2)
    // appears only with the second press. The idle last frame keeps the last position.
    const Frame want[] = {{true, true, false, 200}, {false, false, true, 200}, {true, true, false, 220},
                          {false, false, true, 220}, {false, false, false, 220}};
    for (const auto& w : want) {
        const InputState s = input.poll();
        EXPECT_EQ(s.pointerDown, w.down);
        EXPECT_EQ(s.pointerHeld, w.held);
        EXPECT_EQ(s.pointerUp, w.up);
        EXPECT_FLOAT_EQ(s.pointerScreen.x, w.x);
    }
}

TEST_F(SdlInputTest, DragsMoveThePointerInReferencePixels) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    InputState s = input.poll();
    EXPECT_TRUE(s.pointerDown);
    input.handle(mouse(SDL_MOUSEMOTION, 30, 40));
    // Two motions before one poll leave only the later one visible: 270 x 2 = 540 and 480 x 2 =
    // 960.
    input.handle(mouse(SDL_MOUSEMOTION, 270, 480));
    s = input.poll();
    EXPECT_FALSE(s.pointerDown);
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FLOAT_EQ(s.pointerScreen.x, 540.f);
    EXPECT_FLOAT_EQ(s.pointerScreen.y, 960.f);
    // The release brings its own position, with no motion event before it: 300 x 2 = 600.
    input.handle(mouse(SDL_MOUSEBUTTONUP, 300, 500));
    s = input.poll();
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FLOAT_EQ(s.pointerScreen.x, 600.f);
}

TEST_F(SdlInputTest, TheFirstTouchIsThePointerAndItsMouseEchoIsIgnored) {
    input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));   // SDL's copy of the touch
    input.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                 // a second finger
    // The position tells which event won: finger 7 gives 540, while the mouse echo would give 2
    // and finger 8 would give 972.
    InputState s = input.poll();
    EXPECT_TRUE(s.pointerDown);
    EXPECT_FLOAT_EQ(s.pointerScreen.x, 540.f);
    EXPECT_FLOAT_EQ(s.pointerScreen.y, 480.f);
    input.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));                   // not the pointer
    s = input.poll();
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FALSE(s.pointerUp);
    input.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    s = input.poll();
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FLOAT_EQ(s.pointerScreen.y, 960.f);
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyOncePerFrame) {
    // The key press counts for nothing; the two releases are spread over two frames instead of
    // merging into one, and the third poll finds none left.
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(input.poll().backReleased);
    EXPECT_TRUE(input.poll().backReleased);
    EXPECT_FALSE(input.poll().backReleased);
}

TEST_F(SdlInputTest, TypingReachesTheFieldOnlyWhileOneHasTheFocus) {
    input.handle(text("x"));   // no field focused: not for the game
    EXPECT_TRUE(input.poll().textTyped.empty());
    // Text handled before this call is dropped, not kept for later; otherwise the next check would
    // see "xAB".
    input.setTextInputWanted(true);
    input.handle(text("AB"));
    input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    input.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    InputState s = input.poll();
    EXPECT_EQ(s.textTyped, "AB");
    EXPECT_EQ(s.backspaces, 0);   // the field erases before it types: the erase waits a frame
    s = input.poll();
    EXPECT_EQ(s.backspaces, 1);
    EXPECT_TRUE(s.submit);
}

TEST_F(SdlInputTest, LosingTheFocusWhileHeldReleasesThePointer) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    EXPECT_TRUE(input.poll().pointerDown);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Losing the focus must end the press by itself, since the button may be let go where this
    // window never hears of it.
    input.handle(e);
    EXPECT_TRUE(input.poll().pointerUp);
    input.handle(mouse(SDL_MOUSEBUTTONUP, 50, 50));   // the late release is not a second one
    EXPECT_FALSE(input.poll().pointerUp);
}

TEST(SdlRecorder, WritesEachFramesInputAsDriverCommands) {
    struct Case { InputState now; std::string want; };
    // The previous frame: held at (10, 10). A case's screen position matters only by whether it
    // differs from this one.
    InputState before;
    before.pointerHeld = true;
    before.pointerScreen = {10, 10};
    auto st = [](bool down, bool held, bool up, Vec2 at, bool back = false) {
        InputState s;
        s.pointerDown = down;
        s.pointerHeld = held;
        s.pointerUp = up;
        s.pointerScreen = at;
        s.backReleased = back;
        return s;
    };
    // The numbers written come from the separate point passed to commandsFor, not from the screen
    // position. A press that has moved writes no extra move, but a moved release writes the move
    // first. In the last case the pointer is neither held nor released, so its jump to (30, 30)
    // writes nothing.
    const Case cases[] = {
        {st(true, true, false, {20, 20}), "press 1.5 -2.25\n"},
        {st(false, true, false, {20, 20}), "move 1.5 -2.25\n"},
        {st(false, true, false, {10, 10}), ""},                         // held, not moved
        {st(false, false, true, {10, 10}), "release\n"},
        {st(false, false, true, {30, 30}), "move 1.5 -2.25\nrelease\n"},   // let go somewhere new
        {st(false, false, false, {30, 30}, true), "key back\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(InputRecorder::commandsFor(c.now, before, {1.5f, -2.25f}), c.want);
}
