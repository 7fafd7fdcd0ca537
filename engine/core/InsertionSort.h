#pragma once
// A stable sort in place, for the handful of entries a frame sorts (a panel's buttons, a
// scene's canvases, a batch of new components): std::stable_sort takes a heap buffer on every
// call, and these sorts run on key presses and in play.
#include <algorithm>
#include <iterator>

namespace engine {

template <class It, class Less>
void insertionSort(It first, It last, Less less) {
    for (It i = first; i != last; ++i)
        for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
}

}  // namespace engine
