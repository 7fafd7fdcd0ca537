#include "services/LeaderboardPanel.h"

#include <ctime>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "ui/Kit.h"
#include "ui/Palette.h"

namespace {
constexpr float kRowTop = 370, kRowStep = 82;
constexpr size_t kNameChars = 14;

// At most `chars` characters of UTF-8 text, never cutting one in half.
std::string shortened(const std::string& s, size_t chars) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (count++ == chars) return s.substr(0, i) + "...";
    }
    return s;
}

std::string dateText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buf[16];
    return std::strftime(buf, sizeof buf, "%Y-%m-%d", &local) ? std::string(buf) : "";
}

engine::Text& cell(engine::GameObject& row, const char* name, const std::string& value, float x,
                   float width, float size, engine::HAlign align) {
    return kit::text(kit::child(row, name, {x, 0}), value, size, {width, 70},
                     kit::style::inkOnCream.aligned(align));
}
}  // namespace

LeaderboardPanel& LeaderboardPanel::open(engine::Scene& scene,
                                         const std::vector<LeaderboardEntry>& entries) {
    LeaderboardPanel* panel = scene.findComponent<LeaderboardPanel>(true);
    if (!panel || panel->gameObject().markedForRemoval()) {
        engine::GameObject& root = scene.createObject("Leaderboard Panel");
        root.addComponent<engine::Canvas>().sortingOrder = kSortingOrder;
        panel = &root.addComponent<LeaderboardPanel>();
    }
    panel->gameObject().setShown(true);
    panel->fill(entries);
    return *panel;
}

void LeaderboardPanel::build() {
    engine::GameObject& root = gameObject();
    kit::panel(root, "Shade", "fade_black", {6000, 6000}, {}, true).color = palette::blackAt(0.6f);
    kit::panel(root, "Panel", "panel", {920, 1200}, {}, true);
    kit::text(kit::child(root, "Title", {0, 485}), "Leaderboard", 88, {840, 130},
              kit::style::inkOnCream.shadowed(palette::creamShade));
    close_ = &kit::captionedButton(root, "Close", "btn_green", "Close", {0, -500});
    close_->onClick.push_back([this] { close(); });
}

void LeaderboardPanel::fill(const std::vector<LeaderboardEntry>& entries) {
    if (!close_) build();
    if (rows_) scene().remove(*rows_);
    rows_ = &kit::child(gameObject(), "Rows");
    if (entries.empty()) {
        kit::text(kit::child(*rows_, "Empty", {0, 80}), "No scores yet", 56, {800, 100},
                  kit::style::inkOnCream);
        return;
    }
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(kRows); ++i) {
        const LeaderboardEntry& e = entries[i];
        engine::GameObject& row =
            kit::child(*rows_, "Row " + std::to_string(i + 1), {0, kRowTop - kRowStep * i});
        if (i % 2 == 0)
            kit::image(row, "white", {840, 74}).color =
                palette::withAlpha(palette::creamStripe, 0.7f);
        cell(row, "Rank", std::to_string(e.rank) + ".", -370, 80, 44, engine::HAlign::Left);
        cell(row, "Name", shortened(e.playerName, kNameChars), -140, 340, 44, engine::HAlign::Left);
        cell(row, "Score", engine::numberText(static_cast<long long>(e.score)), 130, 160, 48,
             engine::HAlign::Right);
        cell(row, "Date", dateText(e.reportedAt), 320, 180, 30, engine::HAlign::Right);
    }
}

void LeaderboardPanel::close() { scene().remove(gameObject()); }
