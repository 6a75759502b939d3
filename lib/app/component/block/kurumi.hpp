#pragma once
// The walnut: thrown from below the screen to the point where a block was touched. Only a picture;
// it has no body.
#include "eng/object.hpp"

namespace app::component::block::kurumi {

struct Args {
    double x = 0, y = 0;  ///< the touch point
    eng::Group& group;    ///< the touched block's layer
};

/// Throws a walnut at (x, y): it shoots up from (160, 700), curves into the point ("poko"), bounces
/// off a little and is removed.
void create(const Args& args);

}  // namespace app::component::block::kurumi
