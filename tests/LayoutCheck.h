#pragma once
#include "common/Screen.h"

#include <functional>
#include <string>
#include <vector>

// What makes a screen hard to use on a 1280 x 1024 display: a window too large, a shown
// control outside its window (or its frame), or two shown controls of one container covering
// each other. `mayOverlap` lets a screen name pairs that lie on each other on purpose.
inline std::vector<std::string> layoutProblems(
    const ui::Screen &s,
    const std::function<bool(const ui::Control &, const ui::Control &)> &mayOverlap = {}) {
    std::vector<std::string> out;
    if (s.width > 1280 || s.height > 1024 - 80)
        out.push_back(s.name + " is larger than the screen");
    auto overlaps = [](const ui::Rect &a, const ui::Rect &b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    std::vector<const ui::Control *> shown;
    for (auto &c : s.controls())
        if (c->visible()) shown.push_back(c.get());
    for (size_t i = 0; i < shown.size(); ++i) {
        const ui::Control &c = *shown[i];
        int w = s.width, h = s.height;
        if (!c.look.frame.empty()) {
            w = s.control(c.look.frame).place.w;
            h = s.control(c.look.frame).place.h;
        }
        const ui::Rect &r = c.place;
        if (r.x < 0 || r.y < 0 || r.x + r.w > w || r.y + r.h > h)
            out.push_back(c.name + " lies outside its " +
                          (c.look.frame.empty() ? "window" : "frame"));
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const ui::Control &o = *shown[j];
            if (o.look.frame != c.look.frame || o.name == c.look.frame || c.name == o.look.frame)
                continue;
            // A picture is a background: what lies wholly on it is drawn over it.
            auto onPicture = [](const ui::Control &pic, const ui::Control &x) {
                const ui::Rect &p = pic.place, &q = x.place;
                return pic.kind == ui::Kind::Picture && q.x >= p.x && q.y >= p.y &&
                       q.x + q.w <= p.x + p.w && q.y + q.h <= p.y + p.h;
            };
            if (onPicture(c, o) || onPicture(o, c)) continue;
            if (overlaps(r, o.place) && !(mayOverlap && (mayOverlap(c, o) || mayOverlap(o, c))))
                out.push_back(c.name + " overlaps " + o.name);
        }
    }
    return out;
}
