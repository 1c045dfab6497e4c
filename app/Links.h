#pragma once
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
} // namespace links
