// "PP_Splash": the app's first scene. The splash page (the pond with the logo), the first-run
// language page, the overlay that reveals and covers them, and the loading text. Every
// scene-set value of the scene lives here.
#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "menu/SoundController.h"
#include "menu/SplashScreen.h"
#include "menu/UpdateLanguage.h"
#include "play/DuckExtras.h"
#include "scenes/Logo.h"
#include "scenes/PondScenery.h"
#include "scenes/Scenes.h"
#include "ui/Kit.h"

using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Prop;
using engine::Scene;

namespace {

using pond::kDuckY;

engine::Animator& loop(GameObject& o, Prop prop, float from, float to, float seconds) {
    auto& anim = o.addComponent<engine::Animator>();
    anim.addClip(Clip{"Idle",
                      seconds,
                      true,
                      {{nullptr,
                        prop,
                        {{0, from}, {seconds / 2, to, Ease::InOut}, {seconds, from, Ease::InOut}}}},
                      {}});
    return anim;
}

// The pond on a sunny day, as the play field shows it, with the logo over the sky.
GameObject& buildSplashPage(Scene& s, InventoryObject& inventory) {
    GameObject& page = kit::object(s, "Splash Screen Menu");
    constexpr pond::CloudSpot kClouds[] = {
        {"cloud1", -5, 12.5f}, {"cloud3", 4, 13.5f}, {"cloud2", 10, 9.5f}, {"cloud1", 18, 11.5f}};
    pond::scenery(s, &page, {.clouds = kClouds, .cloudSpeed = 0.5f, .bladeSpeed = 45});
    // The play field's row, to four places.
    pond::lilyPads(s, &page, -5.0187f, 2.5094f);
    pond::reeds(s, &page, pond::Reeds::Swaying);

    // The player's own duck bobs on the middle pad.
    GameObject& duck = kit::object(s, "Duck", &page, {0, kDuckY});
    auto& duckSprite = kit::sprite(duck, "duck_classic", kit::Duck);
    auto& skin = duck.addComponent<SetDuckSkin>();
    skin.inventory = &inventory;
    skin.spriteRenderer = &duckSprite;
    loop(duck, Prop::PosY, kDuckY, pond::kFloorY + 1.3f, 1.6f);
    GameObject& reflection = kit::object(s, "Duck Reflection", &page, {0, pond::kReflectionY});
    kit::sprite(reflection, "duck_reflection", kit::Reflection);
    reflection.addComponent<DuckReflection>().duck = &duck;

    // As the overlay lifts the logo drops onto the screen like a stamp, with a rising chime
    // and a thump where it lands.
    GameObject& canvas = kit::canvas(s, "Splash Canvas", 0, &page);
    GameObject& holder = kit::object(s, "Logo Holder", &canvas, {0, 330});
    engine::AudioSource& rise = kit::effectSound(holder, "Rise Sound", "intro_rise", 0.6f);
    engine::AudioSource& stamp = kit::effectSound(holder, "Stamp Sound", "intro_stamp", 0.8f);
    auto& drop = holder.addComponent<engine::Animator>();
    drop.addClip(Clip{"Appear",
                      1.3f,
                      false,
                      {{nullptr,
                        Prop::Scale,
                        {{0, 1.25f},
                         {0.5f, 1.25f},
                         {1.0f, 1, Ease::In},
                         {1.1f, 0.95f, Ease::Out},
                         {1.3f, 1, Ease::InOut}}}},
                      {{0.5f, [&rise] { rise.play(); }}, {1.0f, [&stamp] { stamp.play(); }}}});
    buildLogo(holder, {});
    return page;
}

// The first-run page: a heading every player can read and a button per language.
GameObject& buildLanguagePage(Scene& s, SplashScreen& splash, InventoryObject& inventory) {
    GameObject& page = kit::canvas(s, "Language Page", 10);
    kit::panel(page, "Backdrop", "sky", {1080, 1920});
    // The dot pattern is a 480 px tile: laid edge to edge over the screen.
    for (float x : {-480.f, 0.f, 480.f})
        for (float y : {-720.f, -240.f, 240.f, 720.f})
            kit::panel(page, "Dots", "bg_dots", {480, 480}, {x, y});
    buildLogo(page, {0, 700}, 0.5f);

    engine::Image& card = kit::panel(page, "Card", "panel", {920, 1240}, {0, -200});
    GameObject& panel = card.gameObject();
    kit::panel(panel, "Globe", "icon_globe", {150, 150}, {0, 620});

    // The choice comes before the language, so the heading says it in all four.
    const struct {
        const char* text;
        engine::FontFace face;
    } heading[] = {{"Choose your language", engine::FontFace::Latin},
                   {"Choisis ta langue", engine::FontFace::Latin},
                   {"言語を選んでください", engine::FontFace::Japanese},
                   {"请选择语言", engine::FontFace::Chinese}};
    for (int i = 0; i < 4; ++i) {
        kit::TextStyle style = kit::style::inkOnCream;
        style.face = heading[i].face;
        kit::text(kit::child(panel, "Heading " + std::to_string(i + 1), {0, 470.f - 62.f * i}),
                  heading[i].text, i == 0 ? 54.f : 46.f, {820, 70}, style);
    }

    auto& update = page.addComponent<UpdateLanguage>();
    update.inventory = &inventory;
    for (int i = 0; i < 4; ++i) {
        const LanguageChoice& c = kLanguageChoices[i];
        engine::Button& b = kit::button(kit::child(panel, c.button, {0, 120.f - 195.f * i}),
                                        "btn_blue", {580, 170});
        kit::TextStyle style = kit::style::caption;
        style.face = c.face;
        kit::caption(b, "Caption", c.name, {0, 8}, 74, {540, 140}, style);
        kit::buttonSounds(b);
        b.onClick.push_back([&update, &splash, choose = c.set] {
            (update.*choose)();
            splash.StartSplashFromLanguage();
        });
        splash.buttons.push_back(b.gameObject().getComponent<engine::Image>());
    }
    return page;
}

}  // namespace

void buildSplashScene(Scene& s) {
    // Labels speak the record's language from their creation on, so the saved language must be
    // in the record before the first label below is made.
    InventoryObject& inventory = data::assets().inventory();
    inventory.Load();

    pond::camera(s);

    // The effects follow the player's sound setting, as everywhere in the game.
    kit::object(s, "Sound Controller").addComponent<SoundController>().inventory = &inventory;

    GameObject& handler = kit::object(s, "Splash Screen");
    auto& splash = handler.addComponent<SplashScreen>();
    splash.inventory = &inventory;
    splash.splashScreenMenu = &buildSplashPage(s, inventory);
    splash.languagePage = &buildLanguagePage(s, splash, inventory);

    // The overlay covers everything from the first frame and catches every touch while it
    // shows; the loading text sits above it.
    GameObject& overlayCanvas = kit::canvas(s, "Fade Canvas", 50);
    engine::Image& overlay =
        kit::panel(overlayCanvas, "Fade Transition", "fade_black", {1300, 2200}, {}, true);
    overlay.color.a = 1;
    splash.fadeTransition = &overlay;

    GameObject& loadingCanvas = kit::canvas(s, "Loading Canvas", 60);
    engine::Text& loading = kit::text(kit::child(loadingCanvas, "Loading Text", {0, -720}),
                                      "Loading…", 64, {700, 100}, kit::style::whiteOnInk);
    kit::localized(loading, inventory, {"Chargement…", "読み込み中……", "加载中……"});
    splash.loading = &loading;
}
