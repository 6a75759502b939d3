// The panel's four links and the web view that shows the promotion page.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/common/webview.hpp"
#include "setting_fixture.hpp"

namespace {

using namespace settingtest;
namespace webview = app::common::webview;

/// The text behind "%XX" escapes and "+" spaces.
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two more characters must follow the percent sign. For "%41" at the end of the text, 0 +
        // 2 < 3 holds and it is decoded, while a cut-off "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            // One byte is added at a time, so the bytes of a kana join up again into valid UTF-8.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Passes the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

/// The value of a query field ("subject", "body") of a mailto link.
std::string field(const std::string& link, const std::string& name) {
    // The first field follows "?" and later ones follow "&". For "body" in "?subject=...&body=..."
    // there is no "?body=", so "&body=" is searched for.
    const auto start = link.find((link.find('?' + name + '=') != std::string::npos ? "?" : "&") + name + "=");
    if (start == std::string::npos) return "";
    // The 2 stands for the separator and the equals sign, so the value of "subject" begins 9
    // characters after the start.
    const auto from = start + name.size() + 2;
    const auto end = link.find('&', from);
    // The last field has no "&" after it and runs to the end of the link.
    return link.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

class Links : public SettingTest {};

TEST_F(Links, TheInquiryOpensAMailToSupportWithSubjectAndBodyEscapedByteByByte) {
    auto panel = open();
    tapOn(*panel->inquiryButton());
    const std::string link = lastURL();
    ASSERT_EQ(link, setting::mailLink());
    EXPECT_EQ(link.rfind("mailto:help@mipotafu.example?subject=", 0), 0u) << link;

    const std::string subject = field(link, "subject"), body = field(link, "body");
    // Two characters of three bytes each give six escapes, or 18 characters.
    EXPECT_EQ(subject.substr(0, 18), "%E3%80%90%E3%81%BF") << "【み, upper-case hex";
    EXPECT_EQ(body.size(), 3 * std::string(setting::MAIL_BODY).size()) << "every byte of the body escaped";
    // The loop variable is unsigned because islower is undefined for negative values, which a
    // plain char could hold.
    for (unsigned char c : subject + body) EXPECT_TRUE(c < 0x80 && !std::islower(c)) << link;
    EXPECT_EQ(unescape(subject), setting::MAIL_SUBJECT);
    EXPECT_EQ(unescape(body), setting::MAIL_BODY);

    double widest = 0;
    // The scale is read before each frame is run and the largest distance from 1 is kept, so the
    // test need not know when the squash peaks. It must be over within these 27 frames for the
    // last check to hold.
    for (int frame = 0; frame < 27; ++frame, engine().runFrames(1))
        widest = std::max(widest, std::abs(panel->inquiryButton()->xScale - 1));
    EXPECT_GT(widest, 0.02) << "the button squashes after the press";
    EXPECT_DOUBLE_EQ(panel->inquiryButton()->xScale, 1) << "and is back to its size after 400 ms";
}

TEST_F(Links, ReviewAndOtherAppsOpenThePlatformsStorePagesAndThePromotionTheWebView) {
    struct Case {
        const char* device;
        const char* review;
        const char* developer;
    };
    // Only android has pages of its own here; desktop gets the ios ones.
    for (const Case& c : {Case{"android", "https://android.example/review", "https://android.example/developer"},
                          Case{"ios", "https://ios.example/review", "https://ios.example/developer"},
                          Case{"desktop", "https://ios.example/review", "https://ios.example/developer"}}) {
        SCOPED_TRACE(c.device);
        // A new game for each device drops the web popup left by the round before, which the check
        // for an empty popup URL relies on.
        boot(c.device);
        auto panel = open();
        tapOn(*panel->reviewButton());
        EXPECT_EQ(lastURL(), c.review);
        tapOn(*panel->developerButton());
        EXPECT_EQ(lastURL(), c.developer);
        EXPECT_EQ(native().webPopupURL(), "");
        tapOn(*panel->promotionButton());
        EXPECT_EQ(native().webPopupURL(), "https://mipotafu.example/apps");
        ASSERT_TRUE(std::dynamic_pointer_cast<webview::WebView>(engine().root().child(engine().root().numChildren() - 1)))
            << "the web view lies on top of the panel";
    }
}

TEST_F(Links, TheWebViewLeavesABottomStripForItsCloseButtonAndClosesOnce) {
    struct Case {
        int w, h;
        webview::Frame frame;
        double margin;  // above and below the content area
    };
    // The second screen is 320 by 568 units at scale 2, which is 88 more than 480 and so leaves 44
    // above and below. Its visible area runs from -44 to 524, and a frame of 528 ends at 484,
    // leaving the same strip of 40 as 440 does on the first screen.
    for (const Case& c : {Case{320, 480, {0, 0, 320, 440}, 0}, Case{640, 1136, {0, -44, 320, 528}, 44}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        boot("desktop", c.w, c.h);
        open();
        shot("settings");
        auto view = webview::show("https://mipotafu.example/apps");
        ASSERT_TRUE(view);
        engine().runFrames(1);
        shot("webview");
        EXPECT_DOUBLE_EQ(view->frame().x, c.frame.x);
        EXPECT_DOUBLE_EQ(view->frame().y, c.frame.y);
        EXPECT_DOUBLE_EQ(view->frame().width, c.frame.width);
        EXPECT_DOUBLE_EQ(view->frame().height, c.frame.height);
        const eng::Bounds button = view->closeButton()->worldBounds();
        EXPECT_DOUBLE_EQ(button.xMin, 10);
        EXPECT_DOUBLE_EQ(button.yMin, 438 + c.margin) << "at the top of the strip";

        tap(button.xMax - 1, button.yMax - 1);  // the corner of its box
        EXPECT_TRUE(view->isClosed());
        EXPECT_TRUE(view->isRemoved());
        EXPECT_EQ(native().webPopupURL(), "");
        // Another popup is put up between the two closes. If the second close still acted, it
        // would take this one down and the URL would be empty.
        native().showWebPopup("https://elsewhere.example/");
        view->close();
        EXPECT_EQ(native().webPopupURL(), "https://elsewhere.example/") << "a second close does nothing";
    }
}

TEST_F(Links, AWebViewWithoutAPageShowsNothing) {
    const auto before = engine().root().numChildren();
    // An empty address gives a null view, adds nothing to the root and does not fall back to
    // opening a URL.
    EXPECT_EQ(webview::show(""), nullptr);
    EXPECT_EQ(engine().root().numChildren(), before);
    EXPECT_TRUE(native().openedURLs().empty());
}

}  // namespace
