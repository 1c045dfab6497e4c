#pragma once
#include "RecordingPrinter.h"
#include "printing/Sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A recorded sheet page is its set-up, its blank form and then what it prints of the record.

// The set-up and blank form a sheet's page starts with.
inline std::vector<std::string> sheetPageHead(printing::Sheet s) {
    RecordingPrinter p;
    p.setScaleMillimetres();
    p.setFontName("MS 明朝");
    p.setLandscape();
    form::draw(p, printing::blankForm(s));
    return p.page;
}

// What the page prints of the record: the page after its head, which it must start with.
inline std::vector<std::string> recordPart(const std::vector<std::string> &page,
                                           printing::Sheet s) {
    std::vector<std::string> head = sheetPageHead(s);
    if (page.size() < head.size() || !std::equal(head.begin(), head.end(), page.begin())) {
        ADD_FAILURE() << "the page does not start with its set-up and blank form";
        return page;
    }
    return {page.begin() + long(head.size()), page.end()};
}

// The captions of a sheet's blank form, in the order they are drawn.
inline std::vector<std::string> formCaptions(printing::Sheet s) {
    std::vector<std::string> out;
    for (const form::Caption &c : printing::blankForm(s).captions)
        out.push_back(c.text);
    return out;
}
