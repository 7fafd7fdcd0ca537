#pragma once
#include <cstdint>

// The kind of a skin item.
enum class ItemType : int32_t {
    Duck = 0,
    Ball = 1,
    Background = 2,  // no item class takes this kind
};
