#pragma once
// The settings panel (its first page, the language page and the credits) and the statistics
// card of the menu scene. The menu scene's builder makes the rest of the scene and binds these
// panels' ways out to its menu controller through the hooks.
#include <functional>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class SoundController;

struct MenuPanelHooks {
    std::function<void()> toMainMenu;           // the settings panel's Back Button
    std::function<void()> toLanguagePage;       // first page -> language page (no fade)
    std::function<void()> toCreditsPage;        // first page -> credits (no fade)
    std::function<void()> toFirstSettingsPage;  // language page or credits -> first page
    std::function<void()> toCheatMenu;          // the credits page's Cheat Button
};

struct SettingsPanels {
    engine::GameObject* settingsMenu = nullptr;  // the frame shared by the pages
    engine::GameObject* mainScreenSettingsMenu = nullptr;
    engine::GameObject* languageMenu = nullptr;
    engine::GameObject* creditsMenu = nullptr;
};

// Builds the settings frame and its three pages as children of `canvas`, all shown; the menu
// controller hides them when the scene starts. `sound` is the scene's sound settings, which
// the two mute buttons toggle.
SettingsPanels buildSettingsPanels(engine::Scene& scene, engine::GameObject& canvas,
                                   SoundController& sound, const MenuPanelHooks& hooks);

// The statistics card over the main menu, hidden until the main menu's Stats Button shows it;
// its Back Button hides it again. Returns the card's root object, hidden.
engine::GameObject& buildStatsPanel(engine::Scene& scene, engine::GameObject& canvas);
// What the Stats Button calls: shows the card with a little pop (showing the card object
// directly works too, without the pop).
void showStatsPanel(engine::GameObject& statsPanel);
