#include "steady.hpp"

#include "signature.hpp"

namespace levelgen {

// Left halves (columns 2 to 4 and the pieces that straddle the middle), chosen among randomly built
// symmetric stacks by how often the casual player got through three sets of each (probe levels,
// tools/levelgen/probe_templates.py). They take numbers whose own templates fared worst.
std::map<int, Layout> steadyTemplates() {
    return {
        {34, mirrored({{2, 16}, {3, 17}, {4, 7}, {20, 7}, {26, 1}})},
        {45, mirrored({{2, 16}, {3, 17}, {4, 17}, {26, 1}})},
        {50, mirrored({{2, 17}, {3, 16}, {4, 7}, {20, 7}, {27, 1}})},
        {51, mirrored({{2, 7}, {4, 7}, {18, 7}, {20, 7}})},
        {53, mirrored({{2, 2}, {4, 7}, {10, 6}, {11, 6}, {20, 7}, {26, 2}})},
        {57, mirrored({{2, 16}, {3, 4}, {11, 1}, {12, 7}, {19, 6}, {26, 1}, {28, 2}})},
        {59, mirrored({{2, 6}, {3, 17}, {12, 7}, {18, 6}, {28, 2}})}, // a well 1 row deep
        {64, mirrored({{2, 7}, {18, 1}, {19, 6}, {20, 2}, {26, 1}, {28, 2}})}, // a well 2 rows deep
        {69, mirrored({{2, 17}, {3, 17}, {20, 2}, {28, 2}})}, // a well 2 rows deep
        {78, mirrored({{2, 6}, {3, 2}, {11, 7}, {18, 6}, {27, 4}})},
        {84, mirrored({{2, 7}, {4, 17}, {18, 2}, {26, 2}})},
        {102, mirrored({{2, 17}, {3, 17}, {4, 7}, {20, 7}})},
        {111, mirrored({{2, 7}, {4, 17}, {18, 6}, {19, 1}, {27, 1}})},
        {116, mirrored({{2, 6}, {3, 6}, {4, 2}, {12, 7}, {18, 7}, {28, 2}})},
        {136, mirrored({{2, 6}, {3, 17}, {12, 2}, {18, 1}, {20, 6}, {26, 1}})}, // a well 1 row deep
        {148, mirrored({{2, 7}, {12, 7}, {18, 7}, {28, 1}})}, // a well 1 row deep
        {166, mirrored({{2, 17}, {3, 6}, {19, 6}, {20, 6}})}, // a well 2 rows deep
        {170, mirrored({{2, 16}, {3, 4}, {11, 4}, {19, 7}, {26, 1}})},
        {172, mirrored({{2, 17}, {3, 4}, {11, 4}, {19, 4}, {27, 4}})},
        {176, mirrored({{2, 16}, {3, 7}, {19, 7}, {26, 1}})},
        {177, mirrored({{2, 17}, {3, 7}, {19, 7}})},
        {190, mirrored({{2, 1}, {3, 7}, {10, 16}, {19, 7}})},
        {195, mirrored({{2, 17}, {3, 17}, {12, 7}, {28, 1}})}, // a well 1 row deep
    };
}

}  // namespace levelgen
