#pragma once
// The settings panel: switches for music, sound effects and reminders that write through at once,
// a mail inquiry, the store's review page, the promotion page and the maker's other apps. It lies
// over whatever screen opened it, outside any scene; only its OK button closes it.
#include <memory>
#include <string>

#include "eng/display.hpp"
#include "eng/widget.hpp"

namespace app::component::panel::setting {

inline constexpr const char* MAIL_SUBJECT = "【みぽみぽたふたふ】お問い合わせ";
inline constexpr const char* MAIL_BODY =
    "みぽみぽたふたふをご利用いただきまして、ありがとうございます。お問い合わせ内容をご記入の上、送信してください。";
inline constexpr const char* PROMOTION_LABEL = "みぽみぽアプリ";
inline constexpr const char* DEVELOPER_LABEL = "おすすめアプリ";
inline constexpr double SLIDE_MS = 600;
inline constexpr double OFF_SCREEN_Y = -400;
inline constexpr double RESTING_Y = 240;
inline constexpr double PANEL_SCALE = 1.2;

/// "mailto:" + the support address + "?subject=" + escaped subject + "&body=" + escaped body, each
/// escaped with the server link's value escaping.
std::string mailLink();
/// The maker's page in the platform's store: Android's on Android, else Apple's.
std::string developerPageURL();

class SettingPanel : public eng::Group {
public:
    /// The "on" pictures of the three switches (see ui::switch_::isOn).
    eng::Image* musicSwitch() const { return music_.get(); }
    eng::Image* effectSwitch() const { return effect_.get(); }
    eng::Image* notificationSwitch() const { return notification_.get(); }
    /// The mail inquiry, the review page, the promotion page, the maker's apps, and OK.
    eng::Button* inquiryButton() const { return inquiry_.get(); }
    eng::Button* reviewButton() const { return review_.get(); }
    eng::Button* promotionButton() const { return promotion_.get(); }
    eng::Button* developerButton() const { return developer_.get(); }
    eng::Button* okButton() const { return ok_.get(); }

    /// The OK button: plays "tap", moves the panel up out of sight in 600 ms and removes it.
    /// Later calls do nothing.
    void close();
    bool isClosing() const { return closing_; }

private:
    friend std::shared_ptr<SettingPanel> create();
    void build();
    void buildSwitches();
    void buildLinks();
    bool closing_ = false;
    std::shared_ptr<eng::Image> music_, effect_, notification_;
    std::shared_ptr<eng::Button> inquiry_, review_, promotion_, developer_, ok_;
};

/// Builds the panel on top of the root, slides it in from above (600 ms, out-back) and returns it.
std::shared_ptr<SettingPanel> create();

}  // namespace app::component::panel::setting
