#include "menu/MenuController.h"

void MenuController::StartGame() {}
void MenuController::LoadMainMenu() {}
void MenuController::LoadSkinMenu() {}
void MenuController::LoadSettingsMenu() {}
void MenuController::LoadCapsuleMenu() {}
void MenuController::LoadCheatMenu() {}
void MenuController::LoadCreepyMenu() {}
engine::Sequence MenuController::MainMenu() { co_return; }
engine::Sequence MenuController::SkinMenu() { co_return; }
engine::Sequence MenuController::SettingsMenu() { co_return; }
engine::Sequence MenuController::CapsuleMenu() { co_return; }
engine::Sequence MenuController::CheatMenu() { co_return; }
engine::Sequence MenuController::LoadCreepy() { co_return; }
void MenuController::LoadDucksSkins() {}
void MenuController::LoadBallSkins() {}
void MenuController::LoadLanguageMenu() {}
void MenuController::LoadCreditsMenu() {}
void MenuController::ReturnToSettingsMenu() {}
void MenuController::awake() {}
void MenuController::start() {}
