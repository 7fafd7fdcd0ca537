/*
 * Builds the menu's settings panel and statistics card out of kit widgets and returns pointers or
 * references to the finished objects, which the scene goes on using. The settings frame holds
 * three sibling pages, and moving between them is left to the caller's hooks, which are copied
 * into the buttons' click lists. Texts are made in English and tied to the inventory together with
 * their translations, and the pages' updater components are handed the same inventory. The
 * statistics card hangs under a host object whose EaseShow moves it in and out, so opening it with
 * the pop goes through the card's parent.
 */
#include "scenes/MenuPanels.h"

#include <cstdlib>
#include <string>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "effects/ButtonSpriteStateSwitcher.h"
#include "effects/EaseShow.h"
#include "effects/PressedLabel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "menu/SoundController.h"
#include "menu/TextLanguage.h"
#include "menu/UpdateAudioButtons.h"
#include "menu/UpdateLanguage.h"
#include "progression/UpdateStats.h"
#include "services/OpenWebsite.h"
#include "ui/Kit.h"
#include "ui/Palette.h"

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using kit::TextStyle;

namespace {

// The address the credits page opens; PUDDLE_PANIC_WEBSITE replaces it (see README.md).
constexpr const char* kWebsite = "https://puddlepanic.example.org/";
constexpr const char* kWebsiteVariable = "PUDDLE_PANIC_WEBSITE";

// Positions on the pages count from the panel's centre, so its top and bottom edges are at 670 and
// -670. The title box, 150 high at 560, ends at 635, and the Back Button, 150 high at -540, ends
// at -615. A change of height means moving both.
constexpr Vec2 kPanelSize{940, 1340};
constexpr float kTitleY = 560;
constexpr float kBackY = -540;
constexpr TextStyle kInk = kit::style::inkOnCream;
constexpr TextStyle kTitle = kit::style::inkOnCream.shadowed(palette::creamShade);
constexpr TextStyle kOnButton = TextStyle().shadowed(palette::inkAt(0.35f), {0, -4});

// The face's drop, so a label or icon stays on a button pushed onto its bottom edge.
void sinkWithFace(GameObject& o, engine::Button& b, float drop = 12) {
    // Reads the Image on the button's own object, so the button must have been built by
    // kit::button before this is called. Each icon or caption needs its own PressedLabel, or it
    // would stay behind while the others sink.
    auto& p = o.addComponent<PressedLabel>();
    p.face = b.gameObject().getComponent<engine::Image>();
    p.drop = drop;
}

// Makes a text on a new child of `parent` and ties it to the inventory's language. `words` is
// positional: French, Japanese, Chinese, with English passed separately as the starting text. The
// child takes `name`, which lookups by name rely on.
engine::Text& label(GameObject& parent, const std::string& name, const std::string& english,
                    Vec3 at, float size, Vec2 box, const TextStyle& style,
                    const kit::Translations& words, InventoryObject& inventory) {
    engine::Text& t = kit::text(kit::child(parent, name, at), english, size, box, style);
    kit::localized(t, inventory, words);
    return t;
}

engine::Text& title(GameObject& page, const std::string& english, const kit::Translations& words,
                    InventoryObject& inventory) {
    return label(page, "Title", english, {0, kTitleY}, 96, {820, 150}, kTitle, words, inventory);
}

// A wide button of the family with an icon at its left end and a localized caption.
engine::Button& iconButton(GameObject& parent, const std::string& name, const std::string& family,
                           const std::string& icon, Vec3 at, Vec2 size, const std::string& english,
                           const kit::Translations& words, InventoryObject& inventory) {
    engine::Button& b = kit::button(kit::child(parent, name, at), family, size);
    // The icon follows the height and the caption takes the width that is left. At 620 x 160 the
    // icon is 89.6 wide, centred at -310 + 78 = -232, so it ends near -187. The caption is 620 -
    // 190 = 430 wide around 34, so it starts at -181, just clear of the icon. Both sit 8 above
    // centre, on the button's face.
    const float iconSize = size.y * 0.56f;
    engine::Image& i =
        kit::panel(b.gameObject(), "Icon", icon, {iconSize, iconSize}, {-size.x / 2 + 78, 8});
    sinkWithFace(i.gameObject(), b);
    engine::Text& c =
        kit::caption(b, "Caption", english, {34, 8}, 62, {size.x - 190, size.y - 30}, kOnButton);
    kit::localized(c, inventory, words);
    sinkWithFace(c.gameObject(), b);
    kit::buttonSounds(b);
    return b;
}

engine::Button& backButton(GameObject& page, InventoryObject& inventory,
                           const std::function<void()>& back) {
    engine::Button& b = iconButton(page, "Back Button", "btn_green", "icon_back", {0, kBackY},
                                   {460, 150}, "Back", {"Retour", "戻る", "返回"}, inventory);
    // An empty std::function throws when called, so an unset hook is left out and the button
    // merely clicks. The hook is copied, so the caller's hooks struct may go away once the panel
    // is built.
    if (back) b.onClick.push_back(back);
    return b;
}

// A round mute button: the channel's icon, and a slash over it while the channel is muted.
// Its pressed look (a face pushed down) means muted.
engine::Button& muteButton(GameObject& page, const std::string& name, const std::string& icon,
                           Vec3 at, GameObject*& slash) {
    constexpr float kSize = 250;
    engine::Button& b = kit::button(kit::child(page, name, at), "btn_round", {kSize, kSize});
    engine::Image& i = kit::panel(b.gameObject(), "Icon", icon, {140, 140}, {0, 10});
    sinkWithFace(i.gameObject(), b);
    engine::Image& s = kit::panel(b.gameObject(), "Muted", "icon_mute_slash", {170, 170}, {0, 10});
    sinkWithFace(s.gameObject(), b);
    s.gameObject().setShown(false);
    // Hands the hidden slash back through the caller's pointer, which is null until this call. The
    // first page passes it on to UpdateAudioButtons.
    slash = &s.gameObject();

    auto& look = b.gameObject().addComponent<ButtonSpriteStateSwitcher>();
    // The switcher holds two complete looks, each a normal sprite and a set for the button's
    // states. This one is the unmuted look, the same sprites the button was built with.
    look.originalNormalSprite = engine::sprites().get("btn_round");
    look.originalSpriteState = kit::spriteSet("btn_round");
    // Muted: the face stays down whatever the finger does.
    const engine::Sprite* down = engine::sprites().get("btn_round_pressed");
    look.pressedNormalSprite = down;
    look.pressedSpriteState = {down, down, down, engine::sprites().get("btn_round_disabled")};
    kit::buttonSounds(b);
    return b;
}

// Fills the page the settings panel opens on. `sound` is captured by reference in the click
// callbacks, so it must outlive the buttons. `host` is the frame shared by the pages, and the
// audio updater goes there instead of on this page.
void buildFirstPage(GameObject& page, SoundController& sound, InventoryObject& inventory,
                    const MenuPanelHooks& hooks, GameObject& host) {
    title(page, "Settings", {"Réglages", "設定", "设置"}, inventory);

    GameObject *musicSlash = nullptr, *sfxSlash = nullptr;
    engine::Button& music = muteButton(page, "Music Button", "icon_music", {-200, 250}, musicSlash);
    engine::Button& sfx = muteButton(page, "SFX Button", "icon_sfx", {200, 250}, sfxSlash);
    label(page, "Music Label", "Music", {-200, 70}, 58, {340, 90}, kInk,
          {"Musique", "音楽", "音乐"}, inventory);
    label(page, "SFX Label", "Sounds", {200, 70}, 58, {340, 90}, kInk, {"Sons", "効果音", "音效"},
          inventory);

    // The two slash pointers are filled by the muteButton calls above, so this wiring has to come
    // after them.
    auto& audio = host.addComponent<UpdateAudioButtons>();
    audio.musicButton = &music;
    audio.sfxButton = &sfx;
    audio.inventory = &inventory;
    audio.musicMuteMark = musicSlash;
    audio.sfxMuteMark = sfxSlash;
    // Each click toggles the saved setting and flips the look, so pressed keeps meaning muted.
    auto* musicLook = music.gameObject().getComponent<ButtonSpriteStateSwitcher>();
    // Neither lookup can come back empty, because muteButton adds a switcher to the object of each
    // button it returns. The callbacks therefore use the pointers without a check.
    auto* sfxLook = sfx.gameObject().getComponent<ButtonSpriteStateSwitcher>();
    music.onClick.push_back([&sound, musicLook] {
        sound.MuteMusic();
        musicLook->StateFlipper();
    });
    sfx.onClick.push_back([&sound, sfxLook] {
        sound.MuteSFX();
        sfxLook->StateFlipper();
    });

    engine::Button& language =
        iconButton(page, "Language Button", "btn_blue", "icon_globe", {0, -110}, {620, 160},
                   "Language", {"Langue", "言語", "语言"}, inventory);
    if (hooks.toLanguagePage) language.onClick.push_back(hooks.toLanguagePage);
    engine::Button& credits =
        iconButton(page, "Credits Button", "btn_orange", "icon_heart", {0, -300}, {620, 160},
                   "Credits", {"Crédits", "クレジット", "制作人员"}, inventory);
    if (hooks.toCreditsPage) credits.onClick.push_back(hooks.toCreditsPage);
    backButton(page, inventory, hooks.toMainMenu);
}

// Makes one button and one tick for each entry of kLanguageChoices. The entry supplies the name,
// the face, the UpdateLanguage method to call and the member that receives the tick, so a new
// language starts in that table.
void buildLanguagePage(GameObject& page, InventoryObject& inventory, const MenuPanelHooks& hooks) {
    title(page, "Language", {"Langue", "言語", "语言"}, inventory);
    auto& choice = page.addComponent<UpdateLanguage>();
    choice.inventory = &inventory;

    float y = 330;
    for (const LanguageChoice& c : kLanguageChoices) {
        // The button spans x from -330 to 270. Its tick, 100 wide at 350, starts at 300, which
        // leaves a gap of 30.
        engine::Button& b =
            kit::button(kit::child(page, c.button, {-30, y}), "btn_blue", {600, 150});
        // The shared style is constexpr, so each choice puts its own face on a copy. The caption
        // is not passed to kit::localized: a language's name reads the same whichever language is
        // in use.
        TextStyle style = kOnButton;
        style.face = c.face;
        engine::Text& name = kit::caption(b, "Caption", c.name, {0, 8}, 66, {520, 120}, style);
        sinkWithFace(name.gameObject(), b);
        kit::buttonSounds(b);
        UpdateLanguage* target = &choice;
        // The method pointer is copied out of the table entry and the component is captured by
        // address, so the callback holds no reference to this function's locals.
        auto set = c.set;
        b.onClick.push_back([target, set] { (target->*set)(); });
        // The tick sits beside its button, outside it, so it reads as the current choice.
        choice.*c.tick =
            &kit::panel(page, std::string(c.name) + " Tick", "tick", {100, 100}, {350, y + 6})
                 .gameObject();
        // Rows step down by 185: 330, 145, -40 and so on. With buttons 150 high that leaves 35
        // between them.
        y -= 185;
    }
    backButton(page, inventory, hooks.toFirstSettingsPage);
}

std::string websiteAddress() {
    const char* set = std::getenv(kWebsiteVariable);
    // getenv gives null for an unset variable, so that is tested before the first character is
    // read. A variable set to an empty string also falls back to kWebsite.
    return set && *set ? std::string(set) : std::string(kWebsite);
}

void buildCreditsPage(GameObject& page, InventoryObject& inventory, const MenuPanelHooks& hooks) {
    title(page, "Credits", {"Crédits", "クレジット", "制作人员"}, inventory);
    kit::panel(page, "Emblem", "logo_emblem", {200, 200}, {0, 380});

    struct Line {
        const char* name;
        const char* english;
        kit::Translations words;
        float size;
    };
    const Line lines[] = {
        {"Team",
         "A game by the Puddle Panic team",
         {"Un jeu de l’équipe Puddle Panic", "Puddle Panic チームのゲーム",
          "Puddle Panic 团队出品"},
         46},
        {"Libraries",
         "Made with SDL2, Box2D, OpenAL Soft",
         {"Fait avec SDL2, Box2D, OpenAL Soft", "SDL2・Box2D・OpenAL Soft で制作",
          "使用 SDL2、Box2D、OpenAL Soft 制作"},
         40},
        {"Fonts",
         "Fonts: Comfortaa, Noto Sans CJK",
         {"Polices\u00a0: Comfortaa, Noto Sans CJK", "フォント：Comfortaa、Noto Sans CJK",
          "字体：Comfortaa、Noto Sans CJK"},
         40},
        {"Art",
         "Art, music and sounds made for this game",
         {"Dessins, musique et sons faits pour ce jeu", "絵・音楽・効果音はこのゲームのオリジナル",
          "美术、音乐和音效均为本作原创"},
         36},
        {"Thanks",
         "Thanks for playing!",
         {"Merci d’avoir joué\u00a0!", "遊んでくれてありがとう！", "感谢游玩！"},
         52},
    };
    // Five lines at steps of 95 run from 220 down to -160. The last box ends at -210 and the
    // Website Button begins at -250, so a sixth line would run into the button.
    float y = 220;
    for (const Line& l : lines) {
        engine::Text& t =
            label(page, l.name, l.english, {0, y}, l.size, {860, 100}, kInk, l.words, inventory);
        // The size also picks the colour: the lines of 46, 40, 40 and 36 turn soft, while the
        // thanks at 52 keep the full ink.
        if (l.size < 50) t.color = palette::inkSoft;
        y -= 95;
    }

    engine::Button& site =
        iconButton(page, "Website Button", "btn_blue", "icon_link", {0, -330}, {620, 160},
                   "Website", {"Site web", "ウェブサイト", "官方网站"}, inventory);
    auto& opener = site.gameObject().addComponent<OpenWebsite>();
    // The address is read once, while the page is built, so a later change of the variable does
    // not reach this button.
    opener.url = websiteAddress();
    site.onClick.push_back([&opener] { opener.LoadWebsite(); });

    // Small and out of the way: the cheat panel is for testers.
    engine::Button& cheat =
        kit::button(kit::child(page, "Cheat Button", {370, kBackY}), "btn_round", {120, 120});
    engine::Image& wrench = kit::panel(cheat.gameObject(), "Icon", "icon_wrench", {66, 66}, {0, 5});
    // The smaller button passes a drop of 8 in place of the default 12.
    sinkWithFace(wrench.gameObject(), cheat, 8);
    kit::buttonSounds(cheat);
    if (hooks.toCheatMenu) cheat.onClick.push_back(hooks.toCheatMenu);

    backButton(page, inventory, hooks.toFirstSettingsPage);
}

// One line of the statistics card: an icon, what it counts, and the value at the right.
engine::Text& statRow(GameObject& card, const std::string& name, const std::string& icon, float y,
                      const std::string& english, const kit::Translations& words,
                      InventoryObject& inventory, bool stripe) {
    // The caption and value are children of the row under the fixed names "Caption" and "Value".
    // The caller gets the value's text and reaches the rest of the row through its parent.
    GameObject& row = kit::child(card, name, {0, y});
    if (stripe)
        kit::image(row, "white", {820, 104}).color = palette::withAlpha(palette::creamStripe, 0.8f);
    kit::panel(row, "Icon", icon, {84, 84}, {-350, 0});
    label(row, "Caption", english, {-70, 0}, 50, {460, 90}, kInk.aligned(engine::HAlign::Left),
          words, inventory);
    // The value is not localized, and it starts as "0" until the statistics component writes to
    // it.
    return kit::text(kit::child(row, "Value", {290, 0}), "0", 56, {220, 90},
                     kInk.aligned(engine::HAlign::Right));
}

}  // namespace

SettingsPanels buildSettingsPanels(Scene& scene, GameObject& canvas, SoundController& sound,
                                   const MenuPanelHooks& hooks) {
    InventoryObject& inventory = data::assets().inventory();
    SettingsPanels out;
    GameObject& frame = kit::object(scene, "Settings Menu", &canvas);
    kit::panel(frame, "Panel", "panel", kPanelSize, {}, true);
    out.settingsMenu = &frame;

    GameObject& first = kit::child(frame, "Main Settings");
    // The frame is passed as the host, so the audio updater sits above all three pages.
    buildFirstPage(first, sound, inventory, hooks, frame);
    out.mainScreenSettingsMenu = &first;

    GameObject& language = kit::child(frame, "Language Menu");
    buildLanguagePage(language, inventory, hooks);
    out.languageMenu = &language;

    GameObject& credits = kit::child(frame, "Credits Menu");
    buildCreditsPage(credits, inventory, hooks);
    out.creditsMenu = &credits;
    return out;
}

GameObject& buildStatsPanel(Scene& scene, GameObject& canvas) {
    data::AssetRegistry& assets = data::assets();
    InventoryObject& inventory = assets.inventory();
    // The host stays shown and eases the card in and out; the card itself starts hidden, so
    // its counts are filled when it is first shown.
    GameObject& host = kit::object(scene, "Stats", &canvas);
    GameObject& card = kit::child(host, "Stats Menu");
    kit::image(card, "fade_black", {1400, 2400}, true).color =
        palette::withAlpha(palette::veil, palette::veilAlpha);
    GameObject& sheet =
        kit::panel(card, "Panel", "panel", {kPanelSize.x, 1300}, {}, true).gameObject();

    kit::panel(sheet, "Stats Icon", "icon_stats", {110, 110}, {0, 545});
    label(sheet, "Title", "Statistics", {0, 440}, 90, {820, 140}, kTitle,
          {"Statistiques", "記録", "统计"}, inventory);

    // The component gets its labels one by one as the rows below are made. A new statistic needs
    // both a row and the matching pointer here.
    auto& stats = sheet.addComponent<UpdateStats>();
    stats.inventory = &inventory;
    stats.duckList = &assets.duckList();
    stats.ballList = &assets.ballList();

    float y = 300;
    bool stripe = true;
    auto next = [&] {
        // Returns the current height and then moves down, so the seven rows land at 300, 188, 76
        // and so on to -372. The Back Button's top is at -470, which leaves no space for another
        // row at this step.
        const float at = y;
        y -= 112;
        stripe = !stripe;
        return at;
    };
    // Play time: hours, minutes and seconds as three labels, read as hh:mm:ss.
    engine::Text& hours = statRow(sheet, "Play Time", "icon_clock", next(), "Play time",
                                  {"Temps de jeu", "プレイ時間", "游戏时间"}, inventory, !stripe);
    // statRow's value box reaches from 180 to 400. Narrowed to 130 and moved to 164, it ends at
    // 229, just before the first colon at 236. Being right-aligned, longer hour counts grow to the
    // left, away from the colon.
    hours.size = {130, 90};
    hours.gameObject().localPosition.x = 164;
    // The colons, minutes and seconds join the hours as children of the same row, so their x
    // values share its origin.
    GameObject& playRow = *hours.gameObject().parent();
    auto part = [&](const char* name, float x, const std::string& value) {
        return &kit::text(kit::child(playRow, name, {x, 0}), value, 56, {78, 90}, kInk);
    };
    stats.timeHours = &hours;
    part("Colon 1", 236, ":");
    stats.timeMinutes = part("Minutes", 282, "00");
    part("Colon 2", 328, ":");
    stats.timeSeconds = part("Seconds", 372, "00");

    stats.deaths = &statRow(sheet, "Games Played", "icon_skull", next(), "Games played",
                            {"Parties jouées", "プレイ回数", "游戏局数"}, inventory, !stripe);
    stats.capsulePlayed =
        &statRow(sheet, "Capsule Draws", "icon_capsule", next(), "Capsule draws",
                 {"Capsules tirées", "ガチャ回数", "扭蛋次数"}, inventory, !stripe);
    stats.gemsTotal = &statRow(sheet, "Gems Collected", "icon_gem", next(), "Gems collected",
                               {"Gemmes gagnées", "集めたジェム", "收集宝石"}, inventory, !stripe);
    // statRow returned the number, so the caption is found by going up to the row and down again
    // by name. This relies on the name "Caption" and on kit::localized having put a TextLanguage
    // there. The French text drops to 46 from the caption's 50.
    stats.gemsTotal->gameObject()
        .parent()
        ->findChild("Caption")
        ->getComponent<TextLanguage>()
        ->frenchFontSize = 46;
    // Named as the game-over screen's button names it, so the card's total reads as the same
    // points.
    stats.expTotal = &statRow(sheet, "Experience", "icon_star", next(), "EXP",
                              {"XP", "経験値", "经验值"}, inventory, !stripe);
    stats.ducksUnlocked = &statRow(sheet, "Ducks", "icon_duck", next(), "Ducks",
                                   {"Canards", "アヒル", "鸭子"}, inventory, !stripe);
    stats.ballsUnlocked = &statRow(sheet, "Balls", "icon_ball", next(), "Balls",
                                   {"Balles", "ボール", "球"}, inventory, !stripe);

    auto& ease = host.addComponent<EaseShow>();
    // The target is the whole card with its dark veil, while the pop is given the sheet alone.
    ease.target = &card;
    ease.pop = &sheet;
    ease.inTime = 0.3f;
    ease.outTime = 0.18f;
    engine::Button& back = iconButton(sheet, "Back Button", "btn_green", "icon_back", {0, -545},
                                      {460, 150}, "Back", {"Retour", "戻る", "返回"}, inventory);
    back.onClick.push_back([&ease] { ease.Hide(); });
    // Hidden last, once the rows, the statistics component and the Back Button are in place.
    card.setShown(false);
    return card;
}

// Expects the card that buildStatsPanel returned, whose parent carries the EaseShow. For a card
// with no parent, or a parent without that component, it falls back to showing the card at once.
void showStatsPanel(GameObject& card) {
    GameObject* host = card.parent();
    auto* ease = host ? host->getComponent<EaseShow>() : nullptr;
    if (ease) ease->Show();
    else card.setShown(true);
}
