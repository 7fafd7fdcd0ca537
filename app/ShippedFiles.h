#pragma once
// The files the game ships beside its binary, and a look at start that they are all there.
#include <string>
#include <vector>

// Paths inside the asset folder and inside the sound folder, as this build made them
// (generated from the asset tree at build time).
const std::vector<std::string>& shippedAssetFiles();
const std::vector<std::string>& shippedSoundFiles();

// Empty when every shipped file is in its folder and not empty; otherwise one line naming the
// folder and the first file that is missing or empty.
std::string shippedFilesProblem(const std::string& assetDir, const std::string& soundDir);
