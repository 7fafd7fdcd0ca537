/*
 * Defines the pure virtual destructor, whose body derived destructors still call.
 */
#include "data/ItemObject.h"

ItemObject::~ItemObject() = default;
