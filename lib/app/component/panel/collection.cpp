/*
 * Shows the characters as cells to buy or pick, and carries a choice through one bus notice. A tap
 * goes to choose: an owned character triggers the notice at once, another first asks through an
 * alert, and buy then takes the price and triggers the same notice. The panel's observer moves the
 * highlight, rewrites the shell count and stores the current character, so buy does not touch the
 * panel directly. create builds the cells around the panel's origin, registers the observer and
 * slides the panel in; close stops the observer and slides it out.
 */
#include "app/component/panel/collection.hpp"

#include <string>

#include "app/common/panels.hpp"
#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/component/effect/swing.hpp"
#include "app/component/ui/observe.hpp"
#include "app/datasource/local.hpp"
#include "app/events.hpp"
#include "app/model/character.hpp"
#include "app/model/logger.hpp"
#include "app/model/se.hpp"
#include "app/model/user.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::collection {
namespace {

namespace character = app::model::character;
namespace user = app::model::user;

constexpr double offScreenY = -400;
constexpr double slideMs = 600;

// Replaces the first %s and leaves a pattern without one as it is.
std::string withName(std::string pattern, const std::string& name) {
    if (auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, name);
    return pattern;
}

eng::TextStyle shellStyle(double width, eng::TextAlign align) {
    eng::TextStyle s;
    s.font = "cinecaption";
    s.size = 14;
    s.color = {0, 0, 0, 1};
    s.width = width;
    s.align = align;
    return s;
}

// A text laid into a box of boxHeight centred on (x, y): the lines start at the box's top edge.
std::shared_ptr<eng::Text> boxText(eng::Group& parent, const std::string& text, double x, double y, double boxHeight,
                                   const eng::TextStyle& style) {
    // A price box centred at y + 40 with height 40 starts its text at y + 20.
    auto t = eng::newText(parent, text, x, y - boxHeight / 2, style);
    t->anchorY = 0;
    return t;
}

std::shared_ptr<eng::Image> scaledImage(eng::Group& parent, const char* path, double x, double y, double scale) {
    auto img = eng::newImage(parent, path, x, y);
    img->xScale = img->yScale = scale;
    return img;
}

void offerPurchase(const character::Character& c) {
    auto& native = eng::current().native();
    if (c.coin > user::point()) {
        native.showAlert("貝が足りません", withName("貝を集めると%sがアンロックできます。", c.name), {"OK"}, [](int) {});
        return;
    }
    // The handler takes the id by value, since the answer may come after this function has
    // returned.
    native.showAlert("アンロックできます", withName("貝を使って%sをアンロックしますか？", c.name),
                     {"アンロックする", "キャンセル"}, [id = c.id](int button) {
                         // Buttons are counted from 1, in the order of the list; 1 is the unlock
                         // button.
                         if (button == 1) buy(id);
                     });
}

}  // namespace

void buy(int id) {
    const auto* c = character::find(id);
    if (!c) return;
    auto& native = eng::current().native();
    app::datasource::local::WriteTransaction purchase;  // the hero, its price and the choice, or none
    // Read before hasChar changes the answer; an id already owned skips the charge and both
    // alerts, and just triggers the notice.
    const bool newlyBought = !character::isOwned(id);
    if (newlyBought) {
        // Checked again here: a second purchase alert answered later must not spend twice.
        if (c->coin > user::point()) {
            native.showAlert("貝が足りません", withName("貝を集めると%sがアンロックできます。", c->name), {"OK"}, [](int) {});
            return;
        }
        app::model::logger::log("char:unlock", std::to_string(id));
        user::hasChar(id, 1);
        user::pointAdd(-c->coin);
    }
    eng::current().bus().trigger(app::events::OBSERVE_PURCHASE, {id});
    if (newlyBought) native.showAlert("アンロックしました！", withName("%sをアンロックしました！", c->name), {"OK"}, [](int) {});
}

void Panel::choose(int id) {
    if (closing_) return;
    // The highlighted cell is already the choice, so a call for it has nothing to do.
    for (const auto& cell : cells_)
        if (cell.id == id && cell.boxOn->alpha >= 1) return;
    const auto* c = character::find(id);
    if (!c) return;
    if (character::isOwned(id)) {
        eng::current().bus().trigger(app::events::OBSERVE_PURCHASE, {id});
        return;
    }
    offerPurchase(*c);
}

void Panel::close() {
    if (closing_) return;
    // Set first: the OK button and the close registered in create can both call in during the 600
    // ms slide, and a second run would play the sound and start the slide again.
    closing_ = true;
    app::model::se::play("tap");
    eng::TransitionOptions out;
    out.time = slideMs;
    out.easing = eng::easing::inBack;
    out.onComplete = [](eng::DisplayObject& panel) { panel.removeSelf(); };
    eng::current().transitions().to(shared_from_this(), {{"y", offScreenY}}, out);
    // Stopped at once, so a notice during the slide no longer changes this panel.
    for (auto h : observers_) eng::current().bus().stopObserving(h);
    observers_.clear();
}

void Panel::showChosen(int id) {
    for (auto& cell : cells_) {
        const bool chosen = cell.id == id;
        cell.box->alpha = chosen ? 0 : 1;
        cell.boxOn->alpha = chosen ? 1 : 0;
        // shellIcon and price are made together, for characters not owned at build time, so one
        // test covers both.
        if (chosen && cell.shellIcon) {
            cell.shellIcon->isVisible = false;
            cell.price->isVisible = false;
            cell.face->y = cell.boxOn->y;  // now owned: the face takes the price's room
        }
    }
}

void Panel::buildCell(int n) {
    // n counts from 1: n = 3 takes LIST[2] and lands at x = -50, y = 36, left in the lower row.
    // From 3 on the cells share that row, so the grid has room for four.
    const auto& c = character::LIST[n - 1];
    const double x = n % 2 == 1 ? -50 : 50;
    const double y = n <= 2 ? -72 : 36;
    const bool current = user::currentChar() == c.id;
    const bool owned = character::isOwned(c.id);

    Cell cell;
    cell.id = c.id;
    cell.box = scaledImage(*this, "images/tafu/panel/buy-box.png", x, y, 0.4);
    cell.boxOn = scaledImage(*this, "images/tafu/panel/buy-box-on.png", x, y, 0.4);
    cell.box->alpha = current ? 0 : 1;
    cell.boxOn->alpha = current ? 1 : 0;
    // Without ownership the face sits 13 higher to leave room for shell and price; showChosen
    // moves it down after the purchase.
    cell.face = scaledImage(*this, c.imgPath, x, owned ? y : y - 13, 0.2);
    // The handle is not kept: the swing ends by itself once the face is removed.
    app::component::effect::swing::run(cell.face, 4000, 0, 20);
    if (!owned) {
        cell.shellIcon = scaledImage(*this, "images/tafu/shell.png", x - 22, y + 27, 0.12);
        cell.price = boxText(*this, std::to_string(c.coin), x + 18, y + 40, 40, shellStyle(60, eng::TextAlign::left));
    }
    // A hidden box takes no taps, so the highlighted cell does not react.
    cell.box->addTapListener([this, id = c.id](const eng::TapEvent&) {
        choose(id);
        return true;
    });
    cells_.push_back(cell);
}

void Panel::build() {
    // Goes in first, so it lies under the rest and takes the touches and taps that the panel's
    // other parts let through; the alpha of 0.01 keeps it next to unseen.
    auto blocker = eng::newRect(*this, 0, 0, app::common::screen::blockerWidth(),
                                app::common::screen::blockerHeight());
    blocker->setFillColor(0, 0, 0);
    blocker->alpha = 0.01;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](const eng::TouchEvent&) { return true; });
    blocker->addTapListener([](const eng::TapEvent&) { return true; });

    scaledImage(*this, "images/tafu/panel/body-large.png", 0, 0, 0.5);
    scaledImage(*this, "images/tafu/panel/batch-body.png", -60, 123, 0.7);
    scaledImage(*this, "images/tafu/shell.png", -76, 123, 0.1);
    shellText_ = boxText(*this, std::to_string(user::point()), -54, 135, 40, shellStyle(40, eng::TextAlign::right));

    eng::ButtonOptions ok;
    ok.defaultFile = "images/tafu/btn/btn_ok.png";
    ok.overFile = "images/tafu/btn/btn_ok_on.png";
    ok.width = 110;
    ok.height = 39;
    ok.onRelease = [this](const eng::ButtonEvent&) { close(); };
    ok_ = eng::newButton(*this, ok, 58, 124);

    for (int n = 1; n <= static_cast<int>(std::size(character::LIST)); ++n) buildCell(n);

    // Needs the panel to be owned by a shared_ptr already, so build cannot run from the
    // constructor.
    auto self = shared_from_this();
    observers_.push_back(ui::observeWhileAlive(self, app::events::OBSERVE_PURCHASE,
                                               [](eng::DisplayObject& o, const eng::Bus::Args& args) {
                                                   auto& panel = static_cast<Panel&>(o);
                                                   const int id = args.at(0).get<int>();
                                                   panel.showChosen(id);
                                                   panel.shellText_->setText(std::to_string(user::point()));
                                                   user::currentChar(id);
                                               }));
}

std::shared_ptr<Panel> create() {
    auto panel = std::make_shared<Panel>();
    eng::current().root().insert(panel);
    std::weak_ptr<Panel> weak = panel;
    app::common::panels::opened(panel, "collection", [weak] {
        if (auto p = weak.lock()) p->close();
    });
    panel->x = app::common::globals().centerX;
    panel->build();
    // Placed above the screen before the tween, which starts from the current y.
    panel->y = offScreenY;
    panel->xScale = panel->yScale = 1.2;
    eng::TransitionOptions in;
    in.time = slideMs;
    in.easing = eng::easing::outBack;
    eng::current().transitions().to(panel, {{"y", app::common::globals().centerY}}, in);
    return panel;
}

}  // namespace app::component::panel::collection
