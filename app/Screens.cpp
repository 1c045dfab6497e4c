#include "common/App.h"
#include "app/Form1.h"
#include "ledger/Form2.h"
#include "yearend/Form3.h"
#include "yearend/Form4.h"
#include "yearend/Form5.h"
#include "registers/Form6.h"
#include "printing/Form7.h"
#include "payroll/Form8.h"
#include "payroll/Form9.h"
#include "ledger/Form10.h"
#include "registers/Form11.h"
#include "registers/Form12.h"
#include "ledger/Form13.h"
#include "app/Form14.h"
#include "registers/Form15.h"
#include "yearend/Form16.h"
#include "batch/Form17.h"
#include "app/Form18.h"
#include "app/Form19.h"

#include <memory>

namespace ui {

void registerScreens(App &app) {
    app.registerScreen("Form1", [](App &a) { return std::make_unique<Form1>(a); });
    app.registerScreen("Form2", [](App &a) { return std::make_unique<Form2>(a); });
    app.registerScreen("Form3", [](App &a) { return std::make_unique<Form3>(a); });
    app.registerScreen("Form4", [](App &a) { return std::make_unique<Form4>(a); });
    app.registerScreen("Form5", [](App &a) { return std::make_unique<Form5>(a); });
    app.registerScreen("Form6", [](App &a) { return std::make_unique<Form6>(a); });
    app.registerScreen("Form7", [](App &a) { return std::make_unique<Form7>(a); });
    app.registerScreen("Form8", [](App &a) { return std::make_unique<Form8>(a); });
    app.registerScreen("Form9", [](App &a) { return std::make_unique<Form9>(a); });
    app.registerScreen("Form10", [](App &a) { return std::make_unique<Form10>(a); });
    app.registerScreen("Form11", [](App &a) { return std::make_unique<Form11>(a); });
    app.registerScreen("Form12", [](App &a) { return std::make_unique<Form12>(a); });
    app.registerScreen("Form13", [](App &a) { return std::make_unique<Form13>(a); });
    app.registerScreen("Form14", [](App &a) { return std::make_unique<Form14>(a); });
    app.registerScreen("Form15", [](App &a) { return std::make_unique<Form15>(a); });
    app.registerScreen("Form16", [](App &a) { return std::make_unique<Form16>(a); });
    app.registerScreen("Form17", [](App &a) { return std::make_unique<Form17>(a); });
    app.registerScreen("Form18", [](App &a) { return std::make_unique<Form18>(a); });
    app.registerScreen("Form19", [](App &a) { return std::make_unique<Form19>(a); });
}

} // namespace ui
