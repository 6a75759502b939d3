#pragma once
// The level select's header: a cloud that shields the list, the back button, the collection
// button and the shell count. It slides in from above at every entry.
#include <memory>

#include "eng/display.hpp"

namespace app::view::selectstage {

struct Header {
    std::shared_ptr<eng::Group> group;
    std::shared_ptr<eng::Image> back;
    std::shared_ptr<eng::Group> collectionButton;
    std::shared_ptr<eng::Text> shells;
};

/// Builds the header on top of view, starting at y -100 and sliding to 0 over 800 ms. The back
/// button slides it away again and then enters the top screen; the shell count follows purchases.
Header buildHeader(eng::Group& view, double h, double w);

}  // namespace app::view::selectstage
