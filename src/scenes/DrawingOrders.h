#pragma once
// Every drawing order the scene builders give, in one table (higher draws on top; objects
// without one take their parent's). The world and the canvas are sorted together, so the two
// lists below interleave: the canvas' heads-up display sits over the whole world.
namespace drawing {

// --- the world, back to front
constexpr int kBackgroundOrder = -100;   // behind everything
constexpr int kCatBodyOrder = 3;         // the guest cats
constexpr int kCatEmotionOrder = 4;      // their emotion overlay
constexpr int kCounterOrder = 5;         // the counter, in front of the cats
constexpr int kTableclothOrder = 6;      // the cloth on the counter top
constexpr int kCanOrder = 7;             // the can on the counter (its opened look one above)
constexpr int kPawOrder = 9;             // the paw and its leg, over the can
constexpr int kClosedPawOrder = kPawOrder + 1;
constexpr int kOpenPawOrder = kPawOrder + 2;

// --- the canvas, back to front
constexpr int kHudOrder = 90;            // over the play screen, under the menus' pause cover
constexpr int kFeedbackOrder = 100;      // the paid coins and the lost heart: over the display
                                         // and the treat buttons, under the menu panels
// The pause cover lies under the menu bar, so that the bar's buttons stay pressable while a
// panel is open.
constexpr int kMenuPauseCover = 100;
constexpr int kMenuPanels = 120;         // its title strip and explanations one and two above
constexpr int kMenuDetail = 130;
constexpr int kMenuBar = 140;
// Layers that must cover the menu bar and the treat buttons.
constexpr int kPausePopupOrder = 150;
constexpr int kGameOverOrder = 160;
constexpr int kTutorialOrder = 200;      // over all of the menus but the pop-up message
// Over the game-over dialog and the tutorial, under the menus' pop-up message (the coupon
// message shows on top of the options panel).
constexpr int kRewardPopupOrder = 250;
constexpr int kAchievementOrder = 260;
constexpr int kOptionsOrder = 300;
constexpr int kQuitOrder = 350;
constexpr int kMenuPopMessage = 400;

}  // namespace drawing
