#pragma once
// The skin catalogue file: every skin's texts, picture, weight and sound, the two display lists
// and the starter and McGoose skins. Format: see assets/skins/README.md.
#include <string>

namespace data {

class AssetRegistry;

// Fills a registry that has no skins yet. The skin arrays are taken whole or not at all
// (skipping one entry would shift every later ID): on any fault it logs one line, loads the
// built-in catalogue and returns false. A display list naming a skin the arrays lack only
// loses that entry, with one log line for it.
bool loadSkinCatalogue(AssetRegistry& registry, const std::string& path);
// The two starter skins only, in both lists.
void loadBuiltInCatalogue(AssetRegistry& registry);

}  // namespace data
