// The guest area of "GameScene": the twenty guest-cat templates, the queue behind the counter, the
// cat's paw with its eleven variants, the toy and treat buttons, and the sound manager with its
// four channels and three volume bars.
//
// The cats and the paw are world objects: the cats stand behind the counter (drawing order 3)
// with their front paws resting on its edge, the front cat right behind the can; its paw reaches
// out of its chest over the can (9). The queue container is scaled 1/96 so the queue's places are
// written in reference pixels; each cat's rig is scaled back up so that one rig unit is about one
// world unit.
#include "scenes/DrawingOrders.h"
#include "scenes/GameSceneContext.h"
#include "scenes/GuestDump.h"
#include "scenes/LayoutDump.h"
#include "scenes/SceneBuild.h"

#include "guests/GuestCatControl.h"
#include "guests/GuestCatParts.h"
#include "guests/GuestWalk.h"
#include "guests/PawReach.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "platform/AudioSource.h"
#include "platform/Bar.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "sound/SoundManager.h"
#include "state/CatRoster.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

using namespace drawing;

constexpr int kCatTemplates = state::kCatCount;
constexpr int kPawVariants = 11;

// The queue line: the container sits so that the cats' seats (the rig origin) are 12 px below
// the counter's top edge (world y -2.5), their front paws just showing on it, and so that slot 0,
// the cat being served, stands right behind the can in the middle of the counter. The others
// line up to its right; the last two wait outside the right edge.
constexpr float kCatSeatY = -2.5f - 12.f / plat::kPixelsPerUnit;
constexpr float kQueueWorldX = 442.f / plat::kPixelsPerUnit;   // slot 0 (local x -442) at world x 0
constexpr float kQueueWorldY = kCatSeatY + 55.f / plat::kPixelsPerUnit;   // the queue line is y -55
// Rig units per world unit on the queue: a little over one, so neighbouring cats just touch.
constexpr float kCatRigScale = 1.1f;

// The paw's pictures (world units): the open and the closed paw share one box, which is also the
// hit box; the leg is stretched from the chest to the paw.
constexpr plat::Vec2 kPawSize{1.6f, 1.5f};
constexpr float kLegWidth = 1.f;
// Where the leg leaves the front cat (from its seat, on its chest under the chin), where the paw
// lands at the middle of its wiggle (the back half of the can's lid, clear of the touch can's
// ring), and how much of the wiggle's moves it shows on the lid.
constexpr plat::Vec2 kShoulder{0.33f, 1.15f};
constexpr plat::Vec2 kPawOnLid{0.f, -413.f / plat::kPixelsPerUnit};
constexpr plat::Vec2 kWiggleOnLid{0.6f, 0.25f};

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

plat::SkeletonAnimation& addRig(plat::SceneObject& obj, const char* skeleton, float scale) {
    auto& rig = obj.addComponent<plat::SkeletonAnimation>();
    rig.setSkeleton(skeleton);
    rig.scale = scale;
    return rig;
}

// Template k is cat number k: the cat itself and its emotion overlay, which its GuestCatParts
// hand to whoever copies it.
plat::ObjectRef buildCatTemplates(plat::World& world) {
    auto& holder = world.createObject("GuestCats");
    for (int k = 0; k < kCatTemplates; ++k) {
        auto& cat = holder.createChild("cat" + twoDigits(k));
        auto& body = cat.createChild("Cat");
        body.setDrawingOrder(kCatBodyOrder);
        auto& rig = addRig(body, "Skeletons/cat", plat::kPixelsPerUnit * kCatRigScale);
        rig.setSkin("cat" + twoDigits(k));
        rig.state().setAnimation(0, "idle", true);
        cat.addComponent<GuestWalk>().rig = plat::ComponentRef<plat::SkeletonAnimation>(&rig);
        auto& emotion = cat.createChild("Emotion");
        emotion.setDrawingOrder(kCatEmotionOrder);
        addRig(emotion, "Skeletons/emotion", plat::kPixelsPerUnit * kCatRigScale);
        emotion.setActive(false);
        auto& parts = cat.addComponent<GuestCatParts>();
        parts.body = body.ref();
        parts.emotion = emotion.ref();
    }
    // The templates are never drawn themselves; their copies are shown where they are used.
    holder.setActive(false);
    return holder.ref();
}

plat::ObjectRef buildQueue(plat::World& world) {
    auto& queue = world.createObject("GuestQueue");
    queue.setLocalPosition({kQueueWorldX, kQueueWorldY});
    queue.setLocalScale(1.f / plat::kPixelsPerUnit);
    return queue.ref();
}

// Variant k is the paw of the cats whose footNum is k (the guests get the variants and their open
// paws as handles): the open paw (child 0) over the closed paw, which shows as the open one hides
// when the paw withdraws, and the leg. PawReach places them and the hit box where the paw reaches.
plat::ObjectRef buildPaw(plat::World& world, GuestCatControl& guests, const plat::ObjectRef& can) {
    auto& paw = world.createObject("CatFoot");
    paw.setTag("CatFoot");
    paw.setDrawingOrder(kPawOrder);
    // It fades in as one picture: the leg must not show through the paw.
    paw.setAlphaGroup(true);
    paw.setWorldPosition(GuestCatControl::kPawRest);
    auto& hit = paw.addComponent<plat::BoxCollider>(kPawSize);
    auto& reach = paw.addComponent<PawReach>();
    reach.guests = plat::ComponentRef<GuestCatControl>(&guests);
    reach.hit = plat::ComponentRef<plat::BoxCollider>(&hit);
    reach.can = can;
    reach.shoulder = kShoulder;
    reach.lid = kPawOnLid;
    reach.wiggleScale = kWiggleOnLid;
    reach.legWidth = kLegWidth;
    auto picture = [](plat::SceneObject& parent, const char* name, const std::string& path, plat::Vec2 size,
                      int order) -> plat::SceneObject& {
        auto& o = parent.createChild(name);
        o.setDrawingOrder(order);
        auto& s = o.addComponent<plat::Sprite>();
        s.setPicture(path);
        s.size = size;
        return o;
    };
    for (int k = 0; k < kPawVariants; ++k) {
        const std::string n = std::to_string(k);
        auto& variant = paw.createChild("Paw" + twoDigits(k));
        auto& open = picture(variant, "Open", "Images/Cat/Paw/paw" + n, kPawSize, kOpenPawOrder);
        picture(variant, "Closed", "Images/Cat/Paw/fist" + n, kPawSize, kClosedPawOrder);
        auto& leg = picture(variant, "Leg", "Images/Cat/Paw/arm" + n, {kLegWidth, 0.f}, kPawOrder);
        variant.setActive(k == 0);
        guests.pawVariants.push_back(variant.ref());
        guests.pawOpen.push_back(open.ref());
        reach.legs.push_back(leg.ref());
    }
    guests.pawReach = plat::ComponentRef<PawReach>(&reach);
    return paw.ref();
}

struct TreatButton {
    const char* name;
    const char* face;
    const char* icon;
    float x, y;
    void (GuestCatControl::*handler)();
};

// The toy and the three treats: left and right of the can on the counter, clear of the menu
// bar's home and help buttons below them.
constexpr TreatButton kTreatButtons[] = {
    {"ItemButton", "Images/Item/ItemButton", "Images/Item/catToy", -420.f, -335.f, &GuestCatControl::toyButtonPressed},
    {"ItemButton2", "Images/Item/ItemButton", "Images/Item/GoldChuhr", -420.f, -535.f,
     &GuestCatControl::treatButtonPressed},
    {"ItemButton3", "Images/Item/ItemButton", "Images/Item/GoldChuhr2", 420.f, -335.f,
     &GuestCatControl::treatBundleButtonPressed},
    {"ItemButtonDiaCh", "Images/Item/ItemButtonDia", "Images/Item/GreatChuhr", 420.f, -535.f,
     &GuestCatControl::greatTreatButtonPressed},
};

static_assert(std::size(kTreatButtons) == GuestCatControl::kTreatButtons);

void buildTreatButtons(plat::SceneObject& canvas, GuestCatControl& owner) {
    const plat::ComponentRef<GuestCatControl> guests(&owner);
    size_t index = 0;
    for (const TreatButton& def : kTreatButtons) {
        auto& face = build::image(canvas, def.name, {def.x, def.y}, {190.f, 190.f}, def.face);
        auto& button = face.object().addComponent<plat::Button>();
        // Off until the scene start (or the store) finds one held: the handlers rely on it.
        button.interactable = false;
        const auto handler = def.handler;
        button.addSceneHandler([guests, handler] {
            if (GuestCatControl* g = guests.get()) (g->*handler)();
        });
        build::image(face.object(), "Icon", {0.f, 8.f}, {140.f, 140.f}, def.icon, build::Presses::PassThrough);
        build::image(face.object(), "Badge", {60.f, -66.f}, {90.f, 64.f}, "Images/Item/CountBadge",
                     build::Presses::PassThrough);
        auto& t = build::text(face.object(), "Text", {60.f, -66.f}, {90.f, 64.f}, "0",
                              {.size = palette::text::kLabel, .color = palette::kWhite});
        t.bold = true;
        t.fit = true;   // a count badge: up to ten digits
        owner.treatButtons[index] = &button;
        owner.treatCounts[index] = &t;
        ++index;
    }
}

plat::AudioSource& channel(plat::SceneObject& obj) {
    auto& src = obj.addComponent<plat::AudioSource>();
    src.setLoop(false);
    return src;
}

plat::ObjectRef volumeBar(plat::SceneObject& holder, const char* name) {
    auto& o = holder.createChild(name);
    o.setSize(600.f, 44.f);
    auto& bar = o.addComponent<plat::Bar>();
    bar.setMinValue(0.f);
    bar.setMaxValue(1.f);
    bar.interactable = true;
    return o.ref();
}

void buildSoundManager(GameSceneContext& ctx) {
    plat::World& world = ctx.world;
    auto& obj = world.createObject("SoundManager");
    // The music channel plays the scene's tune on its own; the play operations only pause it.
    auto& music = obj.addComponent<plat::AudioSource>();
    music.clip = "Idle";
    music.setLoop(true);
    music.playOnAwake = true;
    auto& sm = obj.addComponent<SoundManager>();
    sm.uiChannel = plat::ComponentRef<plat::AudioSource>(&channel(obj.createChild("uiSound")));
    sm.uiChannel2 = plat::ComponentRef<plat::AudioSource>(&channel(obj.createChild("uiSound2")));
    sm.voiceChannel = plat::ComponentRef<plat::AudioSource>(&channel(obj.createChild("seSound")));

    sm.idleMusic = "Idle";
    sm.pawMusic = "Cat_Hudle";
    sm.buttonClick = "but_click";
    sm.coinsPaid = "get_coin";
    sm.canOpened = "can_open";
    sm.canFailed = "can_fail";
    sm.storeCanOpened = "store_can_open";
    sm.canTouched = "can_touch";
    sm.storeUpgraded = "store_upgrade";
    sm.gameOver = "cat_gameover";
    sm.toyGiven = "cat_toy";
    sm.dragLoop = "can_drag";
    sm.gaugeKnock0 = "can_gauge00";
    sm.gaugeKnock1 = "can_gauge01";
    sm.gaugeKnock2 = "can_gauge02";
    sm.sliceLoop = "can_slide";
    sm.canTapped = "can_touch2";
    sm.catVoice1 = "cat_voice1";
    sm.catVoice2 = "cat_voice2";
    sm.catVoice3 = "cat_voice3";
    sm.catAngry = "Cat_Angry";
    sm.catMeow0 = "Cat_Meow00";
    sm.catMeow1 = "Cat_Meow01";
    sm.catMeow2 = "Cat_Meow02";
    sm.catSad = "Cat_Sad";

    // The three bars belong in the options panel, which moves them there; until then they
    // wait in a hidden holder so they are never drawn loose on the play screen.
    auto& bars = ctx.mainCanvas->createChild("VolumeBars");
    bars.setActive(false);
    ctx.bgmSlider = volumeBar(bars, "bgmSlider");
    ctx.uiSlider = volumeBar(bars, "UISlider");
    ctx.seSlider = volumeBar(bars, "seSlider");
    sm.musicBar = ctx.bgmSlider->getComponentRef<plat::Bar>();
    sm.uiBar = ctx.uiSlider->getComponentRef<plat::Bar>();
    sm.voiceBar = ctx.seSlider->getComponentRef<plat::Bar>();
}

}  // namespace

void buildGuestArea(GameSceneContext& ctx) {
    registerGuestDumpSections();
    registerLayoutDumpSections();
    plat::World& world = ctx.world;

    auto& guests = ctx.gameManager->addComponent<GuestCatControl>();
    guests.catTemplateHolder = buildCatTemplates(world);
    guests.queueObject = buildQueue(world);
    guests.queueParent = guests.queueObject;
    const auto* control = ctx.gameManager->getComponent<MainGameControl>();
    guests.pawRoot = buildPaw(world, guests, control ? control->cans.holder : plat::ObjectRef());
    guests.serving = ctx.gameManager->getComponentRef<MainGameControl>();
    if (auto* play = ctx.gameManager->getComponent<MainGameControl>()) play->guestControl = &guests;
    if (auto* manager = ctx.gameManager->getComponent<MainGameManager>()) manager->guestControl = &guests;

    buildTreatButtons(*ctx.mainCanvas, guests);
    buildSoundManager(ctx);
}
