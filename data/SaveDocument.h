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
    // Overwrites the fields the document names; the rest keep their values. `parsed.value` must
    // be an object. Repeated members and parts left out for their depth count as repairs, and
    // each repair shows what the file held. Returns the repairs made (empty for a clean file).
    static std::vector<std::string> read(const engine::JsonParse& parsed,
                                         InventoryObject& inventory);

    // A JSON number that reads back as exactly `value`, written as briefly as possible.
    static engine::Json floatNumber(float value);
};
