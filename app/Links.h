#pragma once
#include "common/Platform.h"
#include "common/Screen.h"

#include <cctype>
#include <string>

// The maker's pages and mail addresses.
namespace links {
inline const std::string HomePage = "https://nencho.example.jp/";
inline const std::string SupportForum = "https://nencho.example.jp/support/bbs.cgi?board=nencho";
inline const std::string QuestionMail = "question@nencho.example.jp";
inline const std::string SupportMail = "mailto:support@nencho.example.jp";

// A mail address opens as a new mail: "mailto:" is put in front unless it is there already.
inline std::string mailTarget(const std::string &address) {
    std::string head = address.substr(0, 7);
    for (auto &c : head)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return head == "mailto:" ? address : "mailto:" + address;
}

// Opens the address for the screen's link. One that no program of the desktop opens is told
// with its address, so that the clerk can still type it into a browser or mail program.
inline void open(ui::Screen &screen, const std::string &target) {
    if (!screen.platform().openLink(target))
        screen.msgBox("ブラウザーまたはメールソフトで開けませんでした。次のアドレスをお使いくだ"
                      "さい。\n" +
                          target,
                      ui::MbExclamation, "インターネット接続");
}
} // namespace links
