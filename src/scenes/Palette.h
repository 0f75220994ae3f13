#pragma once
// The game's palette and type scale, in one place: every scene builder takes its colours and
// text sizes from here, so a label of one kind looks the same on every screen. Text sizes are in
// reference pixels (the 1080 x 1920 screen). The pictures bring their own rounded corners (the
// art's frames and buttons, assets/ART.md); the engine draws no radius of its own.
#include "platform/Math.h"

namespace palette {

// Colours.
constexpr plat::Color kInk{0.29f, 0.18f, 0.10f, 1.f};        // warm dark brown: story, labels, rows
constexpr plat::Color kWhite{1.f, 1.f, 1.f, 1.f};            // on buttons, banners, dark frames
constexpr plat::Color kGoldInk{0.75f, 0.5f, 0.05f, 1.f};     // a payout in gold
constexpr plat::Color kAlarm{0.85f, 0.2f, 0.15f, 1.f};       // the pinata countdown
constexpr plat::Color kRecord{0.8f, 0.1f, 0.1f, 1.f};        // the stamp of a new best
constexpr plat::Color kClear{1.f, 1.f, 1.f, 0.f};            // a box that only takes presses
// The dim layers behind pop-ups (they also keep presses from what lies beneath).
constexpr plat::Color kDim{0.f, 0.f, 0.f, 0.55f};
constexpr plat::Color kDimDeep{0.f, 0.f, 0.f, 0.6f};
constexpr plat::Color kDimTutorial{0.f, 0.f, 0.f, 0.75f};
// Bars: the menus' friendship bars, and the play screen's gauge over the can.
constexpr plat::Color kBarFill{0.98f, 0.55f, 0.35f, 1.f};
constexpr plat::Color kBarBack{0.55f, 0.42f, 0.32f, 0.35f};
constexpr plat::Color kGaugeFill{1.f, 0.79f, 0.24f, 1.f};
constexpr plat::Color kGaugeBack{0.36f, 0.23f, 0.18f, 1.f};

// Type scale: every text size on the screens, by what it sets.
namespace text {
constexpr float kTiny = 26.f;         // the cat book's entry names
constexpr float kStamp = 30.f;        // the word on a stamp, a catalogue row's counts
constexpr float kDetail = 32.f;       // row details, explanations
constexpr float kValue = 34.f;        // levels, payouts, owned counts, the version
constexpr float kSmall = 36.f;        // the menu bar, small buttons, the cat's lines, a quest's reward
constexpr float kLabel = 38.f;        // tabs, treat names, the continue's price, the treat counts
constexpr float kHud = 40.f;          // the heads-up counts, row names, quantities
constexpr float kMedium = 42.f;       // the served count, the tutorial's two choices
constexpr float kBody = 44.f;         // captions, messages, summaries
constexpr float kSubtitle = 46.f;     // dialog buttons, the coupon's title, the record stamp
constexpr float kButton = 48.f;       // a big button's label, the quit question
constexpr float kStory = 50.f;        // pop-up questions, the tutorial's skip question
constexpr float kLead = 52.f;         // the intro's question, the run's total, the title's line
constexpr float kHeading = 56.f;      // the reward pop-up, the achievements' title
constexpr float kStage = 60.f;        // the stage banner, the cool-down seconds
constexpr float kTitle = 64.f;        // panel headers
constexpr float kBanner = 80.f;       // "GAME OVER"
constexpr float kCountdown = 110.f;   // the pinata's seconds, the stage on the game-over dialog
constexpr float kLogo = 120.f;        // the game's name on the title
}  // namespace text

}  // namespace palette
