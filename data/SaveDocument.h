#pragma once
// The save file's JSON form of the inventory, both ways. Reading checks everything: a member of
// the wrong type is skipped, a value that would break the game is brought into range, a slot
// naming a skin the catalogue lacks is dropped; each such repair is reported as one short text.
#include <string>
#include <vector>

#include "engine/platform/Json.h"

class InventoryObject;

class SaveDocument {
  public:
    // Members in the inventory's field order; references as {"instanceID": handle}, 0 = none.
    static engine::Json write(const InventoryObject& inventory);
    // Overwrites the fields the document names; the rest keep their values. `doc` must be an
    // object. Returns the repairs made (empty for a clean file).
    static std::vector<std::string> read(const engine::Json& doc, InventoryObject& inventory);

    // A JSON number that reads back as exactly `value`, written as briefly as possible.
    static engine::Json floatNumber(float value);
};
