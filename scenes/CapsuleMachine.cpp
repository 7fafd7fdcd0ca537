// The capsule machine and the skin reveal. The clips below hand the draw from step to step:
// each clip's end calls the next step's component.
#include "scenes/CapsuleMachine.h"

#include <string>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "effects/Spin.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "menu/Language.h"
#include "menu/MenuController.h"
#include "menu/TextLanguage.h"
#include "progression/UpdateWallet.h"
#include "services/ShareButton.h"
#include "skins/CapsuleMachine.h"
#include "skins/SelectRandomSkin.h"
#include "ui/Kit.h"

using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Prop;
using engine::Scene;
using engine::Vec3;

namespace {

constexpr Vec3 kOutlet{-30, -262};      // the machine's tray, where a capsule comes out
constexpr Vec3 kLanding{0, -392};       // where it comes to rest, in front of the machine
constexpr float kCapsuleSize = 190;     // on the floor; it leaves the tray smaller
constexpr Vec3 kDisplayAt{0, 330};      // the drawn skin on the reveal
constexpr float kFadeInTime = 0.4f;     // the veil darkening behind the reveal
constexpr float kFadeAwayTime = 0.25f;  // shorter than the menu's switch, so it ends first
// Fade In ends on this alpha and Fade Away starts from it, so the two clips join without a jump.
constexpr float kVeilAlpha = 0.8f;

// A clip of no length, without tracks or events: it moves nothing and gives an animator a named
// state to rest in.
Clip still(const char* name) { return Clip{name, 0, false, {}, {}}; }

// A pop in ("Appearing") and a shrink away ("Disappearing") on an element of the reveal; the
// element waits hidden at scale 0.
engine::Animator& popper(GameObject& o, float delay, std::function<void()> appeared = {}) {
    auto& a = o.addComponent<engine::Animator>();
    // A track with nullptr moves the object the animator sits on; the crank and the reveal display
    // name another object where only a part should move.
    a.addClip(Clip{"Away", 0, false, {{nullptr, Prop::Scale, {{0, 0}}}}, {}});
    // The delay is built into the clip as a stretch held at scale 0, so several elements triggered
    // together still pop in one after another. With a delay of 0.25 the element stays hidden until
    // 0.25 s and reaches full size at 0.6 s.
    Clip in{"Appearing",
            delay + 0.35f,
            false,
            {{nullptr, Prop::Scale, {{0, 0}, {delay, 0}, {delay + 0.35f, 1, Ease::BackOut}}}},
            {}};
    // The event sits at the clip's very end, so the callback runs when the element has its full
    // size. It has to be added before the clip is moved into the animator.
    if (appeared) in.events.push_back({delay + 0.35f, std::move(appeared)});
    a.addClip(std::move(in));
    a.addClip(Clip{
        "Disappearing", 0.2f, false, {{nullptr, Prop::Scale, {{0, 1}, {0.2f, 0, Ease::In}}}}, {}});
    a.addTrigger("Appearing", "Appearing");
    a.addTrigger("Disappearing", "Disappearing");
    return a;
}

}  // namespace

// Builds the objects under the capsule menu and links their components into one chain: crank,
// machine, capsule, veil, reveal. A link to a component made further down is filled in once that
// component exists, so moving a block means moving its links too. The clip events and click
// handlers keep references to these components, which therefore have to stay alive and in place as
// long as the handlers can run.
void buildCapsuleMachine(Scene& s, GameObject& capsuleMenu, MenuController& menu,
                         UpdateWallet& wallet, InventoryObject& inventory) {
    data::AssetRegistry& assets = data::assets();
    GameObject* backObj = capsuleMenu.findChild("Back Button");
    // Without a back button in the menu, both pointers stay null and are handed on as null to the
    // crank and the veil.
    engine::Image* backImage = backObj ? backObj->getComponent<engine::Image>() : nullptr;

    // --- the back button slides away for the draw and comes back with the veil's fade
    engine::Animator* backSlide = nullptr;
    if (backObj) {
        // The resting place is read once, here, and written into both clips: out to x - 300, and
        // back from x - 300 to x. Moving the button after this would make the slides jump to the
        // old place.
        const float x = backObj->localPosition.x;
        backSlide = &backObj->addComponent<engine::Animator>();
        backSlide->addClip(still("On Screen"));
        backSlide->addClip(Clip{"Move Off Screen",
                                0.3f,
                                false,
                                {{nullptr, Prop::PosX, {{0, x}, {0.3f, x - 300, Ease::In}}}},
                                {}});
        backSlide->addClip(Clip{"Move On Screen",
                                0.25f,
                                false,
                                {{nullptr, Prop::PosX, {{0, x - 300}, {0.25f, x, Ease::Out}}}},
                                {}});
        backSlide->addTrigger("Move Off Screen", "Move Off Screen");
        backSlide->addTrigger("Move On Screen", "Move On Screen");
    }

    // --- the gem counter shakes its head when the gems fall short
    GameObject& walletObj = wallet.gameObject();
    // The shake is written around the place the counter has now. The swings shrink from 24 to 4
    // units and the last keys are wx and scale 1, so the counter ends where it began.
    const float wx = walletObj.localPosition.x;
    auto& shake = walletObj.addComponent<engine::Animator>();
    shake.addClip(still("Resting"));
    shake.addClip(Clip{"NotEnoughDosh",
                       0.5f,
                       false,
                       {{nullptr,
                         Prop::PosX,
                         {{0, wx},
                          {0.06f, wx - 24},
                          {0.14f, wx + 22},
                          {0.22f, wx - 16},
                          {0.3f, wx + 10},
                          {0.38f, wx - 4},
                          {0.5f, wx}}},
                        {nullptr, Prop::Scale, {{0, 1}, {0.1f, 1.15f, Ease::Out}, {0.5f, 1}}}},
                       {}});
    shake.addTrigger("NotEnoughDosh", "NotEnoughDosh");

    // --- the machine
    GameObject& machineObj = kit::object(s, "Machine", &capsuleMenu, {-30, 40});
    kit::image(machineObj, "capsule_machine", {560, 788});
    auto& wiggle = machineObj.addComponent<CapsuleWiggle>();
    auto& wiggling = machineObj.addComponent<engine::Animator>();
    wiggling.addClip(still("Idle"));
    // The swings die down from 5 degrees to 0, and near the end the machine is squashed to 0.93 of
    // its height and springs back. HasWiggled() is called at 1.1 s, when both tracks are at rest
    // again.
    wiggling.addClip(Clip{"Wiggling",
                          1.1f,
                          false,
                          {{nullptr,
                            Prop::Rotation,
                            {{0, 0},
                             {0.12f, 5, Ease::Out},
                             {0.3f, -5, Ease::InOut},
                             {0.48f, 4, Ease::InOut},
                             {0.66f, -4, Ease::InOut},
                             {0.84f, 2, Ease::InOut},
                             {1.1f, 0, Ease::InOut}}},
                           {nullptr,
                            Prop::ScaleY,
                            {{0, 1}, {0.9f, 1}, {0.98f, 0.93f, Ease::Out}, {1.1f, 1, Ease::Out}}}},
                          {{1.1f, [&wiggle] { wiggle.HasWiggled(); }}}});
    wiggling.addTrigger("Wiggling", "Wiggling");
    wiggle.animator = &wiggling;

    // The price on a little plate under the machine.
    GameObject& price = kit::object(s, "Price", &capsuleMenu, {0, -560});
    kit::panel(price, "Price Plate", "price_plate", {300, 120});
    kit::panel(price, "Price Gem", "icon_gem", {64, 72}, {-60, 4});
    // The plate shows the same constant that the crank gets as costToPlay, so the price shown and
    // the price set cannot drift apart.
    kit::text(kit::child(price, "Price Text", {50, 0}), std::to_string(kCapsulePrice), 76,
              {150, 100}, kit::style::inkOnCream.aligned(engine::HAlign::Left));

    // --- the capsule: hidden in the chute until a draw drops it
    GameObject& capsuleObj = kit::object(s, "Capsule", &capsuleMenu, kOutlet);
    engine::Image& capsuleImage = kit::image(capsuleObj, "capsule", {kCapsuleSize, kCapsuleSize});
    // Hidden by alpha and closed to touches. None of the capsule's clips has a track for either,
    // so showing it and making it clickable is left to code.
    capsuleImage.color.a = 0;
    capsuleImage.raycastTarget = false;
    // At 0.4 of its 190 units the capsule is 76 wide in the tray. The Dropping and Reset clips
    // start from the same 0.4, so a change here has to be made in both.
    capsuleObj.localScale = {0.4f, 0.4f};
    auto& capsuleButton = capsuleObj.addComponent<engine::Button>();
    kit::buttonSounds(capsuleButton);
    auto& drop = capsuleObj.addComponent<CapsuleDrop>();
    capsuleButton.onClick.push_back([&drop] { drop.ClickCapsule(); });
    auto& dropping = capsuleObj.addComponent<engine::Animator>();
    dropping.addClip(still("In The Chute"));
    // The capsule hops 90 up from the tray, from -262 to -172, falls to -392 by 0.45 s, then
    // bounces 60 and 14 units high. It has turned 300 degrees on landing and completes 360 at the
    // end, so it comes to rest upright. Dropped() is called at 0.9 s, after the last bounce.
    dropping.addClip(
        Clip{"Dropping",
             0.9f,
             false,
             {{nullptr, Prop::PosX, {{0, kOutlet.x}, {0.45f, kLanding.x, Ease::Out}}},
              {nullptr,
               Prop::PosY,
               {{0, kOutlet.y},
                {0.22f, kOutlet.y + 90, Ease::Out},
                {0.45f, kLanding.y, Ease::In},
                {0.62f, kLanding.y + 60, Ease::Out},
                {0.78f, kLanding.y, Ease::In},
                {0.84f, kLanding.y + 14, Ease::Out},
                {0.9f, kLanding.y, Ease::In}}},
              {nullptr, Prop::Scale, {{0, 0.4f}, {0.45f, 1, Ease::Out}}},
              {nullptr, Prop::Rotation, {{0, 0}, {0.45f, -300, Ease::Out}, {0.9f, -360}}}},
             {{0.9f, [&drop] { drop.Dropped(); }}}});
    // Puts back, in no time, the four properties that Dropping moves, so nothing of the landed
    // pose is left for the next draw. Alpha is not among them.
    dropping.addClip(Clip{"Reset",
                          0,
                          false,
                          {{nullptr, Prop::PosX, {{0, kOutlet.x}}},
                           {nullptr, Prop::PosY, {{0, kOutlet.y}}},
                           {nullptr, Prop::Scale, {{0, 0.4f}}},
                           {nullptr, Prop::Rotation, {{0, 0}}}},
                          {}});
    dropping.addTrigger("Dropping", "Dropping");
    dropping.addTrigger("Reset", "Reset");
    drop.animator = &dropping;
    drop.capsuleSound = &kit::effectSound(capsuleObj, "Capsule Sound", "capsule_drop", 0.8f);
    // The first look is the sprite the capsule image was built with; the others are its coloured
    // variants.
    for (const char* look :
         {"capsule", "capsule_blue", "capsule_green", "capsule_yellow", "capsule_purple"})
        drop.capsuleSkins.push_back(engine::sprites().get(look));
    drop.flashColor = palette::sparkleYellow;
    drop.secondsBeforeGachaFlash = 4;
    drop.fadeTime = 0.6f;
    drop.flashTime = 0.25f;
    // The machine was built before the capsule, so this link could not be set with the rest of its
    // fields.
    wiggle.capsuleDrop = &drop;

    // --- the crank
    GameObject& crankObj = kit::object(s, "Crank Button", &capsuleMenu, {300, -150});
    engine::Button& crankButton = kit::button(crankObj, "btn_round", {170, 170});
    // The handle is an object of its own, so the clips can turn it while the round button under it
    // stays still.
    GameObject& handle =
        kit::panel(crankObj, "Crank Handle", "icon_crank", {120, 120}, {0, 4}).gameObject();
    kit::buttonSounds(crankButton);
    crankButton.focusFirst = true;
    auto& spinning = crankObj.addComponent<SpinningButton>();
    auto& turning = crankObj.addComponent<engine::Animator>();
    turning.addClip(still("Idle"));
    // Two whole turns: -720 degrees looks the same as 0, so the next spin can start from 0 without
    // a visible jump. The end of the clip calls HasSpun(), which carries the draw on.
    turning.addClip(Clip{"Spin",
                         1.0f,
                         false,
                         {{&handle, Prop::Rotation, {{0, 0}, {1.0f, -720, Ease::InOut}}}},
                         {{1.0f, [&spinning] { spinning.HasSpun(); }}}});
    // The handle jerks by 25, 15 and 8 degrees and settles back at 0. This clip has no event, so
    // its end does not move the draw forward.
    turning.addClip(Clip{
        "Locked",
        0.4f,
        false,
        {{&handle, Prop::Rotation, {{0, 0}, {0.08f, -25}, {0.18f, 15}, {0.28f, -8}, {0.4f, 0}}}},
        {}});
    turning.addTrigger("Spin", "Spin");
    turning.addTrigger("Locked", "Locked");
    spinning.animator = &turning;
    spinning.crankSound = &kit::effectSound(crankObj, "Crank Sound", "crank_turn", 0.8f);
    spinning.lockedSound = &kit::effectSound(crankObj, "Locked Sound", "capsule_locked", 0.8f);
    spinning.backButtonAnimator = backSlide;
    spinning.gemCounterAnimator = &shake;
    spinning.backButton = backImage;
    spinning.capsuleWiggle = &wiggle;
    spinning.inventory = &inventory;
    spinning.updateWallet = &wallet;
    spinning.costToPlay = kCapsulePrice;
    crankButton.onClick.push_back([&spinning] { spinning.Spinning(); });

    // --- the veil behind the reveal: it catches every touch while it is up
    GameObject& veilObj = kit::object(s, "Reveal Veil", &capsuleMenu);
    engine::Image& veilImage = kit::image(veilObj, "white", {1300, 2200}, true);
    // The colour comes from the palette, but the alpha has to start at 0 to match the first key of
    // Fade In.
    veilImage.color = palette::withAlpha(palette::veil, 0);
    auto& veil = veilObj.addComponent<FadeBackground>();
    auto& veilFade = veilObj.addComponent<engine::Animator>();
    veilFade.addClip(still("Clear"));
    // IsFadedIn() is called only when the veil has reached its full alpha, and Invisible() below
    // only when it is back at 0, so each step follows a finished fade.
    veilFade.addClip(Clip{"Fade In",
                          kFadeInTime,
                          false,
                          {{nullptr, Prop::Alpha, {{0, 0}, {kFadeInTime, kVeilAlpha}}}},
                          {{kFadeInTime, [&veil] { veil.IsFadedIn(); }}}});
    veilFade.addClip(Clip{"Fade Away",
                          kFadeAwayTime,
                          false,
                          {{nullptr, Prop::Alpha, {{0, kVeilAlpha}, {kFadeAwayTime, 0}}}},
                          {{kFadeAwayTime, [&veil] { veil.Invisible(); }}}});
    veilFade.addTrigger("Fade In", "Fade In");
    veilFade.addTrigger("Fade Away", "Fade Away");
    veil.animator = &veilFade;
    veil.spinningButton = &spinning;
    veil.backButtonAnimator = backSlide;
    veil.backButton = backImage;
    drop.fadeBackground = &veil;

    // --- the reveal: the drawn skin's display is made here for each draw, under the panel
    GameObject& revealObj = kit::object(s, "Reveal", &capsuleMenu);
    GameObject& stage = kit::object(s, "Reveal Stage", &revealObj);
    // One SelectRandomSkin serves the whole reveal: the crank, the veil, the unlocked panel and
    // each display get a pointer to this same component, so they all work on the same draw.
    auto& select = stage.addComponent<SelectRandomSkin>();
    select.ballList = &assets.ballList();
    select.duckList = &assets.duckList();
    select.inventory = &inventory;
    select.unlockedSound = &kit::effectSound(revealObj, "Unlocked Sound", "skin_unlocked", 0.8f);
    spinning.selectRandomSkin = &select;
    veil.selectRandomSkin = &select;

    GameObject& panel = kit::object(s, "Skin Unlocked Panel", &revealObj);
    auto& unlocked = panel.addComponent<SkinUnlockedUIAnimation>();
    unlocked.selectRandomSkin = &select;

    GameObject& banner =
        kit::panel(panel, "Unlocked Banner", "banner", {760, 200}, {0, 640}).gameObject();
    engine::Text& title =
        kit::text(kit::child(banner, "Unlocked Title", {0, 12}), "You got a skin!", 70, {640, 120},
                  kit::TextStyle().shadowed(palette::inkAt(0.5f), {0, -5}));
    // The variants stand in the order French, Japanese, Chinese, after the English default. The
    // no-break space in the French text keeps the exclamation mark on the line of the word before
    // it.
    kit::localized(title, inventory, {"Nouvelle tenue\u00a0!", "スキン獲得！", "获得皮肤！"});
    GameObject& card =
        kit::panel(panel, "Unlocked Card", "unlocked_panel", {860, 600}, {0, -220}).gameObject();
    engine::Text& name = kit::text(kit::child(card, "Drawn Skin Name", {0, 200}), "", 60,
                                   {800, 110}, kit::style::inkOnCream);
    engine::Text& rarity = kit::text(kit::child(card, "Drawn Skin Rarity", {0, 110}), "", 56,
                                     {600, 80}, kit::style::rarityStars);
    engine::Text& description = kit::text(kit::child(card, "Drawn Skin Description", {0, -40}), "",
                                          44, {740, 220}, kit::style::inkOnCream);
    description.wrap = true;
    // The three labels were made empty and nothing else in this function writes to them; their
    // texts depend on the draw.
    select.skinName = &name;
    select.skinRarity = &rarity;
    select.skinDescription = &description;

    GameObject& badge =
        kit::panel(panel, "New Skin Label", "new_badge", {230, 120}, {290, 760}).gameObject();
    badge.localRotation = 12;
    engine::Text& newWord = kit::text(kit::child(badge, "New Skin Text", {0, 2}), "NEW!", 48,
                                      {190, 80}, kit::TextStyle().outlined(4));
    // NOUVEAU has seven characters where NEW! has four, so French gets size 32 instead of 48 to
    // fit the badge's 190 units.
    kit::localized(newWord, inventory, {"NOUVEAU", "NEW!", "新！"}).frenchFontSize = 32;

    engine::Button& ok = kit::localizedButton(panel, "Skin OK Button", "btn_green", "OK",
                                              {"OK", "OK", "好的"}, {-230, -640}, inventory);
    engine::Button& share =
        kit::localizedButton(panel, "Share Button", "btn_blue", "Share",
                             {"Partager", "シェア", "分享"}, {230, -640}, inventory);
    ok.focusFirst = true;
    ok.wayBack = true;  // Escape closes the card, as OK does
    auto& sharer = share.gameObject().addComponent<ShareButton>();
    // The words that go with the picture, in the player's language when they share.
    const language::Variants<std::string> message{
        "Look what came out of the capsule machine in Puddle Panic!",
        "Regarde ce qui est sorti de la machine à capsules dans Puddle Panic\u00a0!",
        "Puddle Panicのガチャからこれが出たよ！", "看我在Puddle Panic扭蛋里抽到了什么！"};
    sharer.shareMessage = message.english;
    // The message is copied into the handler because the local is gone by the time of a click. The
    // language is read at the click, not when the scene is built, so a change of language in
    // between counts, and the text has to be set before the share starts.
    share.onClick.push_back([&sharer, &inventory, message] {
        language::apply(message, inventory.language, sharer.shareMessage);
        sharer.ClickShareButton();
    });
    engine::Image* okImage = ok.gameObject().getComponent<engine::Image>();
    engine::Image* shareImage = share.gameObject().getComponent<engine::Image>();
    unlocked.okButton = okImage;
    unlocked.shareButton = shareImage;
    // The buttons come to life once they have popped in.
    auto enable = [okImage, shareImage] {
        okImage->raycastTarget = true;
        shareImage->raycastTarget = true;
    };
    // The pops end at 0.35, 0.45, 0.55 and 0.6 s. The share button is the last, so it carries the
    // callback that opens both buttons to touches; giving another button a longer delay means
    // moving the callback there.
    unlocked.animators = {&popper(banner, 0), &popper(card, 0.1f), &popper(ok.gameObject(), 0.2f),
                          &popper(share.gameObject(), 0.25f, enable)};
    // The badge has a pointer of its own outside the list, so it can be triggered apart from the
    // rest. It ends its pop at 0.8 s, after the buttons have become active.
    unlocked.newSkinTextAnimator = &popper(badge, 0.45f);
    ok.onClick.push_back([okImage, &unlocked, &select, &veil] {
        // The image's raycastTarget doubles as the sign that the card is open, which also covers a
        // click that does not come from a touch, such as the way back. It stays false until the
        // pop in has finished.
        if (!okImage->raycastTarget) return;  // already closing
        unlocked.HideSkinUnlockedUI();
        select.HideUnlockedSkin();
        veil.FadeAway();
    });

    // The reveal display: a turning glow behind the drawn skin.
    select.skinDisplayPrefab = [&select, &panel, &unlocked](Scene& sc) -> GameObject& {
        GameObject& root = kit::object(sc, "Reveal Display", nullptr, kDisplayAt);
        // At 680 units against the skin's 400, the glow shows 140 on each side. Spin sits on the
        // glow alone, so the skin itself does not turn.
        GameObject& glow = kit::panel(root, "Reveal Glow", "reveal_glow", {680, 680}).gameObject();
        glow.addComponent<Spin>().spinSpeed = 40;
        // The white sprite only fills the place; the object is handed to the display below, as the
        // skin differs with each draw.
        GameObject& skin = kit::panel(root, "Drawn Skin", "white", {400, 400}).gameObject();
        auto& anim = root.addComponent<SkinDisplayAnim>();
        anim.selectRandomSkin = &select;
        anim.skinUnlockedUIObject = &panel;
        anim.skinUnlockedUIAnim = &unlocked;
        auto& display = root.addComponent<DisplayPrefabAnimation>();
        display.skin = &skin;
        auto& a = root.addComponent<engine::Animator>();
        a.addClip(Clip{"Away", 0, false, {{nullptr, Prop::Scale, {{0, 0}}}}, {}});
        // The scale is on the root and so carries the glow and the skin together, while the alpha
        // track names the glow alone. ShowUnlockedUI() comes at the end, so the panel does not
        // appear before the skin is fully out.
        a.addClip(Clip{"Appearing",
                       0.55f,
                       false,
                       {{nullptr, Prop::Scale, {{0, 0}, {0.55f, 1, Ease::BackOut}}},
                        {&glow, Prop::Alpha, {{0, 0}, {0.55f, 1}}}},
                       {{0.55f, [&anim] { anim.ShowUnlockedUI(); }}}});
        // Takes 0.2 s, as the shrinking of the panel's elements does, and so is shorter than the
        // veil's 0.25 s fade. HideUnlockedUI() waits for the end of the clip.
        a.addClip(Clip{"Disappearing",
                       0.2f,
                       false,
                       {{nullptr, Prop::Scale, {{0, 1}, {0.2f, 0, Ease::In}}}},
                       {{0.2f, [&anim] { anim.HideUnlockedUI(); }}}});
        a.addTrigger("Appearing", "Appearing");
        a.addTrigger("Disappearing", "Disappearing");
        display.animators = {&a};
        return root;
    };

    // Opening the frame frees the crank, and ends a veil's fade that leaving cut short.
    menu.allowCapsuleSpin = [&spinning, &veil] {
        // The veil is settled before the crank is freed, so a new draw does not begin on a
        // half-faded veil.
        veil.settle();
        spinning.canSpin = true;
    };
}
