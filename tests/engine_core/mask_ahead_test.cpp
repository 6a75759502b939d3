// Hit masks decoded on a worker ahead of the stage that needs them are the masks the file makes;
// a broken file is still named when the mask is asked for.
#include <chrono>
#include <thread>

#include "eng/assets.hpp"
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;
using enginetest::Rgba;

namespace {

class MasksAhead : public EngineTest {
protected:
    bool decoded(std::size_t n) {
        for (int i = 0; i < 5000 && engine_->assets().masksDecodedAheadWaiting() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return engine_->assets().masksDecodedAheadWaiting() == n;
    }
};

TEST_F(MasksAhead, AMaskDecodedAheadIsTheFilesMask) {
    auto& e = start();
    e.assets().setDecodeAhead(1);
    // Grey levels and alpha both count: a mask keeps mean colour times alpha.
    auto shade = [](int x, int y) { return Rgba{x * 20, x * 20, x * 20, y < 5 ? 255 : 128}; };
    // 13 wide: the worker's grey rows are padded, so a row read at the wrong place shows.
    writePng("ahead.png", 13, 10, shade);
    writePng("now.png", 13, 10, shade);
    writePng("broken.png", 8, 8, [](int, int) { return Rgba{255, 255, 255, 255}; });
    std::filesystem::resize_file(dir_ / "assets" / "broken.png", 40);

    e.assets().decodeMaskAhead("ahead.png");
    e.assets().decodeMaskAhead("broken.png");
    e.assets().decodeMaskAhead("absent.png");  // optional art: nothing to decode
    ASSERT_TRUE(decoded(2));
    std::filesystem::remove(dir_ / "assets" / "ahead.png");  // what it gives now came from the worker

    auto ahead = e.assets().maskPixels("ahead.png");
    auto now = e.assets().maskPixels("now.png");
    ASSERT_TRUE(ahead && now);
    EXPECT_EQ(ahead->width, 13);
    EXPECT_EQ(ahead->height, 10);
    EXPECT_EQ(ahead->grey, now->grey);
    EXPECT_EQ(e.assets().masksDecodedAheadWaiting(), 1u);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(e.assets().maskPixels("broken.png", true), nullptr);
    EXPECT_EQ(e.assets().maskPixels("absent.png", true), nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("broken.png"), std::string::npos) << log;
    EXPECT_EQ(log.find("absent.png"), std::string::npos) << log;
    EXPECT_EQ(e.assets().masksDecodedAheadWaiting(), 0u);
}

}  // namespace
