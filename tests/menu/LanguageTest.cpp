// Localized labels: the rule that picks a variant, a label applying it when created, and the
// language page that stores the choice, moves the tick, refreshes every label and saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "menu/Language.h"
#include "menu/TextLanguage.h"
#include "menu/UpdateLanguage.h"

using engine::FontFace;
using engine::GameObject;
using engine::Scene;

namespace {

class Localized : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override { scene.reset(); }

    // A label as a scene draws it, with the four variants; the English one has its own face.
    TextLanguage& label(Scene& s, const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = s.createObject(name, parent);
        auto& t = o.addComponent<engine::Text>();
        t.text = "scene text";
        t.face = FontFace::Latin;
        t.fontSize = 64;
        auto& l = o.addComponent<TextLanguage>();
        l.inventory = &inventory;
        l.english = name + " en";
        l.french = name + " fr";
        l.frenchFontSize = 50;
        l.japanese = name + " ja";
        l.chinese = name + " zh";
        return l;
    }
    GameObject& tick(Scene& s, const char* name) { return s.createObject(name); }

    // The page with its four ticks, a shown label, and a label on a panel hidden at load.
    void buildPage() {
        scene = std::make_unique<Scene>("Language Page");
        scene->begin([&](Scene& s) {
            page = &s.createObject("Language Page").addComponent<UpdateLanguage>();
            page->inventory = &inventory;
            page->englishTick = &tick(s, "English Tick");
            page->frenchTick = &tick(s, "French Tick");
            page->japaneseTick = &tick(s, "Japanese Tick");
            page->chineseTick = &tick(s, "Chinese Tick");
            title = &label(s, "Title");
            panel = &s.createObject("Panel");
            panel->setShown(false);
            onPanel = &label(s, "Panel Label", panel);
        });
    }
    void frame() {
        scene->update(1.f / 60.f);
        scene->endFrame();
    }
    std::vector<bool> ticks() const {
        return {page->englishTick->shownSelf(), page->frenchTick->shownSelf(),
                page->japaneseTick->shownSelf(), page->chineseTick->shownSelf()};
    }
    std::string savedLanguage() const {
        InventoryObject::WaitForSave();  // the file as the queued saves leave it
        auto text = engine::readFile(engine::dataDir() + "/saveFile.json");
        if (!text) return "(no save file)";
        return engine::Json::parse(*text).value("language", "(none)");
    }

    std::vector<std::string> log;
    InventoryObject inventory;
    std::unique_ptr<Scene> scene;
    UpdateLanguage* page = nullptr;
    TextLanguage* title = nullptr;
    TextLanguage* onPanel = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(Localized, TheStoredIdentifierPicksAVariantOnlyWhenItMatchesWhole) {
    struct Case {
        const char* language;
        int picked;  // -1: the label keeps what the scene gave it
        const char* text;
        FontFace face;
        float size;
    };
    const Case cases[] = {
        {"English", 0, "Title en", FontFace::Latin, 64},
        {"French", 1, "Title fr", FontFace::Latin, 50},
        {"Japanese", 2, "Title ja", FontFace::Japanese, 64},
        {"Chinese", 3, "Title zh", FontFace::Chinese, 64},
        {"english", -1, "scene text", FontFace::Latin, 64},
        {"", -1, "scene text", FontFace::Latin, 64},
        {"Japanese ", -1, "scene text", FontFace::Latin, 64},
        {"Klingon", -1, "scene text", FontFace::Latin, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.language + "\"");
        EXPECT_EQ(language::pick(c.language), c.picked);
        inventory.language = c.language;
        buildPage();  // the label applies the rule when it is created, with no one calling it
        EXPECT_EQ(title->textBox->text, c.text);
        EXPECT_EQ(title->textBox->face, c.face);
        EXPECT_EQ(title->textBox->fontSize, c.size);
        std::vector<bool> expected(4, false);
        if (c.picked >= 0) expected[c.picked] = true;
        EXPECT_EQ(ticks(), expected);
    }
}

TEST_F(Localized, AComponentsOwnWordsFollowTheSameRule) {
    engine::Text label;
    label.text = "Go!";
    language::LocalizedText words{{"Go!", "Partez !", "ドン！", "开始！"}};
    words.fontSize.japanese = 90;
    EXPECT_TRUE(words.applyTo(&label, "Japanese"));
    EXPECT_EQ(label.text, "ドン！");
    EXPECT_EQ(label.face, FontFace::Japanese);
    EXPECT_EQ(label.fontSize, 90);
    EXPECT_FALSE(words.applyTo(&label, "French "));
    EXPECT_EQ(label.text, "ドン！");  // no fall-back to English
    EXPECT_EQ(label.face, FontFace::Japanese);
    EXPECT_TRUE(words.applyTo(&label, "Chinese"));
    EXPECT_EQ(label.text, "开始！");
    EXPECT_EQ(label.face, FontFace::Chinese);
}

TEST_F(Localized, ChoosingALanguageRefreshesHiddenCreatedLabelsInOrderAndSaves) {
    buildPage();
    panel->setShown(true);
    frame();  // the panel's label is created now
    panel->setShown(false);
    ASSERT_EQ(onPanel->textBox->text, "Panel Label en");

    log.clear();
    page->SetFrench();
    EXPECT_EQ(inventory.language, "French");
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(title->textBox->text, "Title fr");
    EXPECT_EQ(onPanel->textBox->text, "Panel Label fr");  // hidden, but refreshed
    EXPECT_EQ(savedLanguage(), "French");
    // Each refreshed label's object, in the order the page collected them.
    std::vector<std::string> names;
    for (const std::string& l : log)
        if (l == "Title" || l == "Panel Label") names.push_back(l);
    EXPECT_EQ(names, (std::vector<std::string>{"Title", "Panel Label"}));

    // The language already set still refreshes and saves.
    title->textBox->text = "stale";
    std::filesystem::remove(engine::dataDir() + "/saveFile.json");
    page->SetFrench();
    EXPECT_EQ(title->textBox->text, "Title fr");
    EXPECT_EQ(savedLanguage(), "French");

    page->SetChinese();
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(onPanel->textBox->face, FontFace::Chinese);
    EXPECT_EQ(title->textBox->fontSize, 64) << "the French size stayed on";
    EXPECT_EQ(savedLanguage(), "Chinese");
}

TEST_F(Localized, ALabelOnAPanelHiddenAtTheChangeShowsTheNewLanguageWhenShown) {
    buildPage();
    ASSERT_EQ(page->textLanguages.size(), 2u);  // the hidden panel's label is collected too
    page->SetJapanese();  // its label has not been created: skipped, with no harm
    EXPECT_EQ(onPanel->textBox, nullptr);
    EXPECT_EQ(savedLanguage(), "Japanese");

    panel->setShown(true);
    frame();
    ASSERT_NE(onPanel->textBox, nullptr);
    EXPECT_EQ(onPanel->textBox->text, "Panel Label ja");
    EXPECT_EQ(onPanel->textBox->face, FontFace::Japanese);
}

}  // namespace
