#include "printing/LoadedYearRecord.h"
#include "printing/Sheets.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "yearend/DependantDeduction.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace printing {

using Q = LedgerQuantity;

size_t WithholdingLedger::index(int row, LedgerQuantity q) {
    int quantity = static_cast<int>(q);
    if (row < 1 || row > LedgerRow::count || quantity < 1 || quantity > LedgerTable::quantities)
        rt::raise(rt::Err::OutOfRange);
    return size_t(row - 1) * LedgerTable::quantities + size_t(quantity - 1);
}

namespace {

// One record of the load, read through the store: a missing one leaves its values blank, a
// damaged one gives the lines it still holds and is listed. A value the reader cannot take
// (a count beyond the small whole numbers) ends the record as a damaged line would.
void readSection(LoadedYearRecord &rec, const store::RecordId &id, Telling telling,
                 const std::function<void(record::Reader &)> &take) {
    const store::Read r = telling == Telling::Tell ? store::read(id) : store::peek(id);
    if (r.missing()) return;
    bool whole = r.whole();
    try {
        if (!r.values(take)) whole = false;
    } catch (const rt::RtError &) {
        whole = false;
    }
    if (!whole) rec.damaged.push_back({id, r.path});
}

void readCompany(record::Reader &r, CompanyFile &c) {
    c.companyCode = r.num();
    c.capital = r.num();
    for (int32_t &v : c.fiscalYearFrom)
        v = r.num();
    for (int32_t &v : c.fiscalYearTo)
        v = r.num();
    for (std::string *t :
         {&c.companyFurigana, &c.companyName, &c.taxPlace, &c.representativeFurigana,
          &c.representativeName, &c.representativeAddress, &c.businessType, &c.taxOfficeName,
          &c.phoneNumber})
        *t = r.text();
    for (int32_t &v : c.settlementDate)
        v = r.num();
}

void readEmployee(record::Reader &r, LoadedYearRecord &rec) {
    EmployeeFile &e = rec.employee;
    rec.employeeNumber = r.num16();
    e.furigana = r.text();
    e.employeeName = r.text();
    e.addressLine1 = r.text();
    e.birthEra = r.text();
    e.birthYear = r.num16();
    e.birthMonth = r.num16();
    e.birthDay = r.num16();
    e.postTitle = r.text();
    for (int i = 1; i <= 18; ++i)
        e.attributes[i] = r.text();
    for (int i = 1; i <= 4; ++i)
        e.payKind[i] = r.text();
    e.addressLine2 = r.text();
}

void readLedger(record::Reader &r, WithholdingLedger &l) {
    for (Q q : {Q::pay, Q::socialInsuranceTotal, Q::payAfterSocialInsurance})
        for (int row = 1; row <= LedgerRow::count; ++row)
            l.at(row, q) = r.num();
    for (int row = 1; row <= LedgerRow::lastMonth; ++row)
        l.at(row, Q::dependantCount) = r.num();
    for (int b = 1; b <= 3; ++b)
        l.at(LedgerRow::bonus(b), Q::dependantCount) = r.num();
    for (int row = 1; row <= LedgerRow::count; ++row)
        l.at(row, Q::withholdingTax) = r.num();
    for (int m = 1; m <= 12; ++m)
        l.payDayText[m] = r.text();
    for (int b = 1; b <= 3; ++b) {
        l.bonusMonthText[b] = r.text();
        l.bonusDayText[b] = r.text();
    }
}

// Lines 1 to 74, the counts as the small whole numbers they are. What was read before a
// failure is kept, as far as it goes.
void readDependants(record::Reader &r, DependantsRecord &d) {
    dependants::Record read;
    std::optional<rt::RtError> failure;
    try {
        dependants::readRecord(r, read, false);
    } catch (const rt::RtError &e) {
        failure = e;
    }
    d.dependantDeductionAmounts = read.amounts;
    for (int k = 1; k <= 8; ++k)
        d.conditionCounts[k] = num::toInt(read.counts[k]);
    d.personTexts = read.personTexts;
    if (failure) throw *failure;
}

// Lines 1 to 25 in the order the year-end screen writes them.
void readYearEnd(record::Reader &r, yearend::AdjustmentValues &v) {
    for (int32_t *n : {&v.salaryPaidTotal,
                       &v.bonusPaidTotal,
                       &v.totalPay,
                       &v.bonusTaxTotal,
                       &v.taxWithheldTotal,
                       &v.annualEmploymentIncome,
                       &v.socialInsuranceDeducted,
                       &v.declaredSocialInsurance,
                       &v.smallEnterpriseMutualAid,
                       &v.lifeDeductionTotal,
                       &v.casualtyDeductionTotal,
                       &v.spouseSpecialDeduction,
                       &v.basicAndDependantsDeduction,
                       &v.incomeDeductionsTotal,
                       &v.taxableIncome,
                       &v.computedAnnualTax,
                       &v.housingLoanCredit,
                       &v.annualTaxAfterCredit,
                       &v.adjustmentDifference,
                       &v.roundedPay,
                       &v.zeroAmounts[0],
                       &v.zeroAmounts[1],
                       &v.zeroAmounts[2],
                       &v.flatRateReduction,
                       &v.finalAnnualTax})
        *n = r.num();
}

} // namespace

bool loadYearRecord(LoadedYearRecord &rec, std::string_view companyCodeText,
                    std::string_view employeeNumberText, const std::string &taxYearTag,
                    Telling telling) {
    try {
        rec.companyCode = num::readInt(companyCodeText);
        rec.employeeNumber = num::readInt(employeeNumberText);
        rec.employeeKey = keys::employeeKey(rec.companyCode, rec.employeeNumber);
        for (int k = 0; k <= 5; ++k)
            rec.yearFileNumber[k] = keys::yearFileNumber(rec.employeeKey, k);
    } catch (const rt::RtError &) {
        return false;
    }
    const int32_t key = rec.employeeKey;
    auto year = [&](store::Kind kind) { return store::yearRecord(taxYearTag, key, kind); };
    auto section = [&](const store::RecordId &id, const std::function<void(record::Reader &)> &f) {
        readSection(rec, id, telling, f);
    };

    // Every file's values start blank: what this employee has no file for must not show the
    // previously loaded employee's values, on the screen or on paper.
    rec.spouseFlag = 0;

    rec.remarkLines = {};
    rec.damaged.clear();
    section(year(store::Kind::SpecialRemarks), [&](record::Reader &r) {
        rec.remarkLines[1] = r.text();
        rec.remarkLines[2] = r.text();
    });

    rec.company = {};
    section(store::companyRecord(rec.companyCode),
            [&](record::Reader &r) { readCompany(r, rec.company); });

    rec.employee = {};
    section(store::employeeRecord(key), [&](record::Reader &r) { readEmployee(r, rec); });

    // The ledger's numbers run from 0 to 999; a stored number beyond them has no ledger here.
    rec.ledger = {};
    if (LedgerTable::holds(rec.employeeNumber))
        section(year(store::Kind::Ledger), [&](record::Reader &r) { readLedger(r, rec.ledger); });

    rec.insurance = {};
    section(year(store::Kind::Insurance),
            [&](record::Reader &r) { yearend::readInsuranceRecord(r, rec.insurance); });

    rec.dependants = {};
    section(year(store::Kind::Dependants),
            [&](record::Reader &r) { readDependants(r, rec.dependants); });

    rec.yearEnd = {};
    section(year(store::Kind::YearEndResult),
            [&](record::Reader &r) { readYearEnd(r, rec.yearEnd); });

    rec.spouseHousing = {};
    section(year(store::Kind::SpouseHousing),
            [&](record::Reader &r) { yearend::readSpouseHousingRecord(r, rec.spouseHousing); });
    return true;
}

std::string documentTitle(Document d) {
    return d == Document::Slip ? "源泉徴収票" : sheetTitle(sheetOf(d));
}

std::vector<store::Kind> recordsOf(Document d) {
    using K = store::Kind;
    switch (d) {
    case Document::Slip:
        return {K::Company,       K::Employee,       K::Insurance,    K::Dependants,
                K::YearEndResult, K::SpecialRemarks, K::SpouseHousing};
    case Document::Ledger:
        return {K::Company,   K::Employee,      K::Ledger,
                K::Insurance, K::YearEndResult, K::SpouseHousing};
    case Document::Dependants:
        return {K::Company, K::Employee, K::Dependants};
    case Document::InsuranceSpouse:
        break;
    }
    return {K::Company, K::Employee, K::Ledger, K::Insurance, K::SpouseHousing};
}

std::vector<store::RecordId> damagedFor(Document d, const LoadedYearRecord &rec) {
    const std::vector<store::Kind> needed = recordsOf(d);
    std::vector<store::RecordId> found;
    for (const auto &x : rec.damaged)
        if (std::find(needed.begin(), needed.end(), x.id.kind) != needed.end())
            found.push_back(x.id);
    return found;
}

bool hasSpouse(const LoadedYearRecord &rec) {
    return !rec.dependants.personTexts[DependantsRecord::personText(1, 1)].empty();
}

void applySpouse(LoadedYearRecord &rec, int32_t spouseFlag) {
    const auto &c = rec.dependants.conditionCounts;
    rec.spouseFlag = spouseFlag;
    int16_t others = c[7];
    for (int k = 1; k <= 6; ++k)
        others = num::toInt(int32_t(others) - c[k]);
    int32_t count = int32_t(others) - spouseFlag;
    rec.otherDependantsCount = count < 0 ? 0 : count;
}

} // namespace printing
