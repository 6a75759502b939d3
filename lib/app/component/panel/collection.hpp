#pragma once
// The character collection: the four characters in a two-by-two grid, each bought once with
// shells and chosen as the one that plays. It lies above every scene, dims nothing (its blocker is
// almost transparent) and stays until its OK button slides it away.
#include <memory>
#include <vector>

#include "eng/bus.hpp"
#include "eng/display.hpp"
#include "eng/widget.hpp"

namespace app::component::panel::collection {

/// One character's box in the grid.
struct Cell {
    int id = 0;
    std::shared_ptr<eng::Image> box, boxOn, face;
    std::shared_ptr<eng::Image> shellIcon;  ///< locked characters only
    std::shared_ptr<eng::Text> price;       ///< locked characters only
};

class Panel : public eng::Group {
public:
    /// Runs the choice for character id as a tap on its box would: nothing for the highlighted
    /// cell, an owned character becomes current at once, a locked one opens the purchase alerts.
    void choose(int id);
    /// Slides the panel out (600 ms) and removes it; later calls do nothing.
    void close();
    /// True once close() ran.
    bool isClosing() const { return closing_; }
    /// The cells in the character list's order.
    const std::vector<Cell>& cells() const { return cells_; }
    /// The badge's shell count, refreshed whenever a character becomes current.
    eng::Text& shellText() const { return *shellText_; }
    /// The button that closes the panel.
    eng::Button& okButton() const { return *ok_; }

private:
    friend std::shared_ptr<Panel> create();
    void build();
    void buildCell(int n);
    void showChosen(int id);
    std::vector<Cell> cells_;
    std::shared_ptr<eng::Text> shellText_;
    std::shared_ptr<eng::Button> ok_;
    std::vector<eng::Bus::Handle> observers_;
    bool closing_ = false;
};

/// Builds the panel on the top layer of the display, slides it in from above (600 ms) and
/// returns it.
std::shared_ptr<Panel> create();

/// Buys character id when the player holds enough shells (marks it owned, spends its price, makes
/// it current and confirms with an alert); with too few shells only the shortage alert shows.
/// An owned character just becomes current.
void buy(int id);

}  // namespace app::component::panel::collection
