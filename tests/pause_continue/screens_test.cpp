// Both panels drawn on a small and a tall screen: the dim reaches past the letterbox margins.
// With MIPOTAFU_SHOTS set the pictures are kept there to be looked at.
#include "app/component/panel/continue.hpp"
#include "app/component/panel/pause.hpp"
#include "panel_fixture.hpp"

namespace {

using namespace panels;

class Screens : public PanelTest {
protected:
    /// A white sheet over the whole visible screen, standing in for the stage.
    void whiteStage() {
        auto sheet = eng::newRect(*view, 160, 240, 852, 1136);
        sheet->setFillColor(1, 1, 1);
        view->toBack(sheet.get());
    }
    /// Expects the pixel to be the white stage under an 0.8 black dim.
    static void expectDimmed(const std::filesystem::path& file, int px, int py) {
        const auto rgb = pixel(file, px, py);
        for (int c : rgb) EXPECT_NEAR(c, 51, 3) << file << " at " << px << "," << py;
    }
};

TEST_F(Screens, PauseAndContinueDimTheWholeScreenOnSmallAndTallScreens) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{320, 480}, Size{640, 1136}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        boot("android", size.w, size.h);
        whiteStage();
        app::component::panel::pause::create(*view, {{"mode", "level"}, {"level", 12}});
        engine().runFrames(1);
        auto file = shot("pause");
        expectDimmed(file, 2, 2);
        expectDimmed(file, size.w - 3, size.h - 3);

        boot("android", size.w, size.h);
        whiteStage();
        auto watch = startWatch();
        engine().timers().pause(watch);
        app::component::panel::continue_::create({*layer, 12, "level", watch});
        engine().runFor(1400);  // the 4, half grown
        file = shot("continue");
        expectDimmed(file, 2, 2);
        expectDimmed(file, size.w - 3, size.h - 3);
    }
}

}  // namespace
