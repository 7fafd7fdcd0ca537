#include "progression/LevelTable.h"

std::vector<PlayerLevelObject> defaultLevelTable() {
    // level, experience to the next level, experience per score point, gems for reaching it.
    // Every fifth level pays a bigger purse; later levels count each point for more so the
    // longer bars still move at a pace a player can feel.
    return {
        {1, 25, 1, 0},    {2, 40, 1, 10},   {3, 60, 1, 10},   {4, 80, 1, 15},   {5, 100, 1, 30},
        {6, 130, 2, 20},  {7, 160, 2, 20},  {8, 190, 2, 25},  {9, 220, 2, 25},  {10, 260, 2, 50},
        {11, 300, 2, 30}, {12, 340, 2, 30}, {13, 390, 3, 35}, {14, 440, 3, 35}, {15, 500, 3, 75},
        {16, 560, 3, 40}, {17, 630, 3, 40}, {18, 700, 3, 45}, {19, 780, 3, 50}, {20, 860, 3, 200},
    };
}
