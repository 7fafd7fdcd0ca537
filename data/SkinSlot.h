#pragma once
// One owned skin.
#include <cstdint>

class ItemObject;

class SkinSlot {
  public:
    SkinSlot() = default;
    SkinSlot(int32_t _id, ItemObject* _skin, int32_t _amount)
        : ID(_id), skin(_skin), amount(_amount) {}

    void AddAmount(int32_t value) { amount += value; }

    int32_t ID = 0;  // index in the catalogue array of its kind: the skin's lasting identity
    ItemObject* skin = nullptr;
    int32_t amount = 0;  // times obtained
};
