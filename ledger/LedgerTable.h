#pragma once
#include "store/RecordFile.h"
#include "store/RtError.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Rows of a ledger: months 1 to 12, then the totals and the bonuses.
struct LedgerRow {
    static constexpr int firstMonth = 1;
    static constexpr int lastMonth = 12;
    static constexpr int salaryTotal = 13;
    static constexpr int bonusTotal = 17;
    static constexpr int grandTotal = 18;
    static constexpr int count = 18;
    // Bonus b (1 to 3).
    static constexpr int bonus(int b) { return salaryTotal + b; }
};

enum class LedgerQuantity : int {
    pay = 1,
    socialInsuranceTotal = 2,
    payAfterSocialInsurance = 3,
    withholdingTax = 4,
    dependantCount = 5,
};

// Whole-yen amounts (and head counts) by employee number, row and quantity. Indexed by the
// employee number alone: the same number in two companies shares one slot, so a slot is only
// trusted right after it was loaded or computed for the current employee.
class LedgerTable {
  public:
    static constexpr int maxEmployee = 999;
    static constexpr int quantities = 5;

    static bool holds(int64_t employee) { return employee >= 0 && employee <= maxEmployee; }

    // An index outside the table is a runtime error, as in any array access.
    int32_t &at(int64_t employee, int row, LedgerQuantity q) {
        size_t i = index(employee, row, q);
        if (cells_.empty()) cells_.resize(size);
        return cells_[i];
    }
    int32_t at(int64_t employee, int row, LedgerQuantity q) const {
        size_t i = index(employee, row, q);
        return cells_.empty() ? 0 : cells_[i];
    }

    // Every row and quantity of one employee back to 0.
    void clearSlot(int64_t employee) {
        size_t first = index(employee, 1, LedgerQuantity::pay);
        if (cells_.empty()) return;
        std::fill_n(cells_.begin() + first, LedgerRow::count * quantities, 0);
    }

  private:
    static size_t index(int64_t employee, int row, LedgerQuantity q) {
        int quantity = static_cast<int>(q);
        if (!holds(employee) || row < 1 || row > LedgerRow::count || quantity < 1 ||
            quantity > quantities)
            rt::raise(rt::Err::OutOfRange);
        return (size_t(employee) * LedgerRow::count + size_t(row - 1)) * quantities +
               size_t(quantity - 1);
    }
    static constexpr size_t size = size_t(maxEmployee + 1) * LedgerRow::count * quantities;
    // Every cell reads 0 until the first write: the screens holding a table are all made at
    // the start-up, and most never touch it.
    std::vector<int32_t> cells_;
};

// The 87 figures of a ledger file into employee e's slot, in the file's order: pay, social
// insurance and pay after it of the 18 rows, the dependants of the 12 months and 3 bonuses,
// the tax of the 18 rows. Raises as the reader does where the lines end.
inline void readLedgerFigures(record::Reader &in, LedgerTable &table, int64_t e) {
    using Q = LedgerQuantity;
    for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance})
        for (int row = 1; row <= LedgerRow::count; ++row)
            table.at(e, row, q) = in.num();
    for (int row = 1; row <= LedgerRow::lastMonth; ++row)
        table.at(e, row, Q::dependantCount) = in.num();
    for (int b = 1; b <= 3; ++b)
        table.at(e, LedgerRow::bonus(b), Q::dependantCount) = in.num();
    for (int row = 1; row <= LedgerRow::count; ++row)
        table.at(e, row, Q::withholdingTax) = in.num();
}
