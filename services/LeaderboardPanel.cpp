/*
 * Builds and refreshes the leaderboard screen as a tree of objects under one root. open() finds or
 * creates the panel, and fill() rebuilds the rows from entries that arrive already ranked and
 * ordered. The fixed parts are made once, on the first call that needs them, and close_ being set
 * marks that as done. Rows, board line and own place are separate subtrees, so each can be
 * replaced without touching the others. update() polls a pending callback each frame until it is
 * finished.
 */
#include "services/LeaderboardPanel.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"
#include "ui/Kit.h"
#include "ui/Palette.h"

namespace {
// The column heads sit low enough under the title to leave the board's line room between, and
// the ten rows start clear of the heads and end clear of the Back Button.
constexpr float kRowTop = 270, kRowStep = 74;
// The heads are 70 above the first full-size row, and the tenth row lands at 270 - 9 * 74 = -396,
// above the Back Button at -520.
constexpr float kHeadsY = 340, kBoardLineY = 384;
// Twenty rows fit where ten go, at under half the height, and leave room for the player's own
// place above the Back Button.
constexpr float kCompactTop = 298, kCompactStep = 35, kCompactScale = 0.66f;
// The twentieth compact row lands at 298 - 19 * 35 = -367, so this line sits 51 below it.
constexpr float kOwnPlaceY = -418;
using kit::TextStyle;
// Counted in characters, not bytes, so accented or Japanese names get the same allowance as plain
// ones.
constexpr size_t kNameChars = 14;

// At most `chars` characters of UTF-8 text, never cutting one in half.
std::string shortened(const std::string& s, size_t chars) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // continuation byte
        // Reached only where a character begins, so the cut falls between characters. With a limit
        // of 14, a 14-character name comes back whole, and a 15-character one keeps its first 14
        // with the ellipsis added on top.
        if (count++ == chars) return s.substr(0, i) + "…";
    }
    return s;
}

// Adds one text to a row and returns it so the caller can adjust it further. Only the text size
// and height are scaled: at 0.66 a size of 44 becomes about 29, while x and width stay put and the
// values remain under their heads.
engine::Text& cell(engine::GameObject& row, const char* name, const std::string& value, float x,
                   float width, float size, engine::HAlign align, float scale) {
    return kit::text(kit::child(row, name, {x, 0}), value, size * scale, {width, 70 * scale},
                     kit::style::inkOnCream.aligned(align));
}

// The columns: where each sits on a row, how wide it is and how it lines up.
struct Column {
    // build() places the heads and fill() the cells from these same values, so changing a column
    // here moves both together.
    float x, width;
    engine::HAlign align;
};
constexpr Column kRank{-372, 76, engine::HAlign::Left};
constexpr Column kName{-165, 320, engine::HAlign::Left};
constexpr Column kScore{70, 140, engine::HAlign::Right};
constexpr Column kDate{290, 240, engine::HAlign::Right};

InventoryObject& record() { return data::assets().inventory(); }
}  // namespace

// Converts to local time and formats it by language. A time that cannot be converted gives an
// empty string, which leaves the date cell blank.
std::string LeaderboardPanel::dateText(int64_t seconds, const std::string& language) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The English
    // case indexes kMonths with the raw tm_mon, not with month.
    const int year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
    char buf[48];
    switch (language::pick(language)) {
        case 1:  // French: day first
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
            break;
        case 2:  // Japanese and Chinese write the year first, each part with its sign
        case 3: std::snprintf(buf, sizeof buf, "%04d年%d月%d日", year, month, day); break;
        default:  // English, and a language none of the four
            std::snprintf(buf, sizeof buf, "%s %d, %04d", kMonths[local.tm_mon], day, year);
            break;
    }
    return buf;
}

// The Japanese and Chinese dates contain characters such as 年, so the face has to follow the same
// language choice as the text.
engine::FontFace LeaderboardPanel::dateFace(const std::string& language) {
    switch (language::pick(language)) {
        case 2: return engine::FontFace::Japanese;
        case 3: return engine::FontFace::Chinese;
        default: return engine::FontFace::Latin;
    }
}

LeaderboardPanel& LeaderboardPanel::open(engine::Scene& scene,
                                         const std::vector<LeaderboardEntry>& entries) {
    LeaderboardPanel* panel = scene.findComponent<LeaderboardPanel>(true);
    // close() only marks the object until the frame ends. Reopening within that frame must make a
    // new panel, or the refilled one would vanish with the removal.
    if (!panel || panel->gameObject().markedForRemoval()) {
        engine::GameObject& root = scene.createObject("Leaderboard Panel");
        root.addComponent<engine::Canvas>().sortingOrder = kSortingOrder;
        panel = &root.addComponent<LeaderboardPanel>();
    }
    panel->gameObject().setShown(true);
    // A reused panel gets new rows only; its board line, own place and awaiting callback stay as
    // they were.
    panel->fill(entries);
    return *panel;
}

// Makes the parts that do not depend on the entries. Callers test close_ first, since a second run
// would add every part again.
void LeaderboardPanel::build() {
    engine::GameObject& root = gameObject();
    InventoryObject& inventory = record();
    kit::panel(root, "Shade", "fade_black", {6000, 6000}, {}, true).color = palette::blackAt(0.6f);
    kit::panel(root, "Panel", "panel", {940, 1240}, {}, true);
    kit::panel(root, "Trophy", "icon_trophy", {110, 110}, {0, 545});
    engine::Text& title =
        kit::text(kit::child(root, "Title", {0, 450}), "Leaderboard", 88, {840, 140},
                  kit::style::inkOnCream.shadowed(palette::creamShade));
    // Translations are listed as French, Japanese, Chinese, the order of cases 1, 2 and 3 of
    // language::pick elsewhere here.
    kit::localized(title, inventory, {"Classement", "ランキング", "排行榜"});

    engine::GameObject& heads = kit::child(root, "Columns", {0, kHeadsY});
    auto head = [&](const char* name, const std::string& english, const Column& c,
                    const kit::Translations& words) {
        engine::Text& t = kit::text(kit::child(heads, name, {c.x, 0}), english, 34, {c.width, 60},
                                    TextStyle(palette::inkSoft).aligned(c.align));
        kit::localized(t, inventory, words);
    };
    head("Rank", "#", kRank, {"#", "#", "#"});
    head("Player", "Player", kName, {"Joueur", "プレイヤー", "玩家"});
    head("Score", "Score", kScore, {"Score", "スコア", "分数"});
    head("Date", "Date", kDate, {"Date", "日付", "日期"});

    close_ = &kit::captionedButton(root, "Back Button", "btn_green", "Back", {0, -520});
    // Both lookups are dereferenced directly, so the button must have a child named "Caption" that
    // carries a Text.
    kit::localized(*close_->gameObject().findChild("Caption")->getComponent<engine::Text>(),
                   inventory, {"Retour", "戻る", "返回"});
    kit::buttonSounds(*close_);
    close_->onClick.push_back([this] { close(); });
}

// Replaces all rows, keeping the order and ranks of the entries as given. An empty list shows a
// message instead.
void LeaderboardPanel::fill(const std::vector<LeaderboardEntry>& entries, int slots) {
    if (!close_) build();
    if (rows_) scene().remove(*rows_);
    rows_ = &kit::child(gameObject(), "Rows");
    InventoryObject& inventory = record();
    if (entries.empty()) {
        engine::Text& empty = kit::text(kit::child(*rows_, "Empty", {0, 80}), "No scores yet", 56,
                                        {800, 100}, kit::style::inkOnCream);
        kit::localized(empty, inventory,
                       {"Pas encore de score", "まだスコアがありません", "还没有分数"});
        return;
    }
    const std::string& lang = inventory.language;
    // slots only selects the layout: above kRows there is room for kMostRows, otherwise for kRows.
    // Fewer entries simply give fewer rows.
    const bool compact = slots > kRows;
    const size_t shown = std::min(entries.size(), static_cast<size_t>(compact ? kMostRows : kRows));
    const float top = compact ? kCompactTop : kRowTop, step = compact ? kCompactStep : kRowStep;
    const float scale = compact ? kCompactScale : 1.f;
    for (size_t i = 0; i < shown; ++i) {
        const LeaderboardEntry& e = entries[i];
        // The third row (i = 2) sits at 270 - 148 = 122 at full size, or at 298 - 70 = 228 when
        // compact.
        engine::GameObject& row =
            kit::child(*rows_, "Row " + std::to_string(i + 1), {0, top - step * i});
        // Rows 1, 3, 5 and so on get a stripe, 2 shorter than the step so that it stays within its
        // own row.
        if (i % 2 == 0)
            kit::image(row, "white", {860, step - 2}).color =
                palette::withAlpha(palette::creamStripe, 0.7f);
        cell(row, "Rank", std::to_string(e.rank) + ".", kRank.x, kRank.width, 44, kRank.align,
             scale);
        cell(row, "Name", shortened(e.playerName, kNameChars), kName.x, kName.width, 38,
             kName.align, scale);
        cell(row, "Score", engine::numberText(static_cast<long long>(e.score)), kScore.x,
             kScore.width, 46, kScore.align, scale);
        // The date is written in the language current at this call; a refill writes it anew.
        cell(row, "Date", dateText(e.reportedAt, lang), kDate.x, kDate.width, 32, kDate.align,
             scale)
            .face = dateFace(lang);
    }
}

void LeaderboardPanel::showBoardLine(BoardLine line) {
    if (!close_) build();
    if (boardLine_) scene().remove(*boardLine_);
    // Cleared before the early return for None, so a later call does not remove the same object
    // twice.
    boardLine_ = nullptr;
    struct Words {
        const char* english;
        kit::Translations others;
    };
    static const Words kLoading{"Loading the online board…",
                                {"Chargement du classement en ligne…",
                                 "オンラインランキングを読み込み中……", "正在加载在线排行榜……"}};
    static const Words kOnline{"Online board",
                               {"Classement en ligne", "オンラインランキング", "在线排行榜"}};
    static const Words kHere{
        "Scores on this computer",
        {"Scores sur cet ordinateur", "このコンピューターのスコア", "本机上的分数"}};
    const Words* words = line == BoardLine::Loading        ? &kLoading
                         : line == BoardLine::Online       ? &kOnline
                         : line == BoardLine::ThisComputer ? &kHere
                                                           : nullptr;
    // None matches no wording, so the old line is gone and nothing takes its place.
    if (!words) return;
    boardLine_ = &kit::child(gameObject(), "Board Line", {0, kBoardLineY});
    engine::Text& t =
        kit::text(*boardLine_, words->english, 30, {840, 44}, TextStyle(palette::inkSoft));
    kit::localized(t, record(), words->others);
}

// Rank 4 with score 312 gives "Vous : n° 4 · 312" in French; a language outside the four gets the
// English form.
std::string LeaderboardPanel::ownPlaceText(const OwnPlace& place, const std::string& language) {
    const std::string rank = std::to_string(place.rank);
    const std::string score = engine::numberText(static_cast<long long>(place.score));
    switch (language::pick(language)) {
        case 1: return "Vous : n° " + rank + " · " + score;
        case 2: return "あなた：" + rank + "位 · " + score;
        case 3: return "你：第" + rank + "名 · " + score;
        default: return "You: #" + rank + " · " + score;
    }
}

// Replaces the earlier line, or just removes it when place is empty. The text holds numbers and is
// composed for the current language, so it takes its face from dateFace() as the dates do.
void LeaderboardPanel::showOwnPlace(const std::optional<OwnPlace>& place) {
    if (!close_) build();
    if (ownPlace_) scene().remove(*ownPlace_);
    ownPlace_ = nullptr;
    if (!place) return;
    const std::string& lang = record().language;
    ownPlace_ = &kit::child(gameObject(), "Own Place", {0, kOwnPlaceY});
    engine::Text& t =
        kit::text(*ownPlace_, ownPlaceText(*place, lang), 36, {840, 50}, kit::style::inkOnCream);
    t.face = dateFace(lang);
}

void LeaderboardPanel::update() {
    // The callback is dropped only after it has returned true, so it stays intact while running;
    // false keeps it for the next frame.
    if (awaiting && awaiting(*this)) awaiting = nullptr;
}

// Everything is built under this one object, so removing it takes the whole screen away.
void LeaderboardPanel::close() { scene().remove(gameObject()); }
