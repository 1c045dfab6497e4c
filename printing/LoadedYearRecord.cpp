#include "printing/LoadedYearRecord.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/Store.h"
#include "store/RecordFile.h"
#include "store/RtError.h"
#include "yearend/DependantDeduction.h"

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

// The company file is not one of the employee's records.
constexpr int NoKind = -2;

// One file of the load: a missing, short or unreadable file ends its own reading only; one
// that exists but fails is listed as damaged.
template <class Read>
void readSection(LoadedYearRecord &rec, const std::string &path, int channel, int kind, Read read) {
    try {
        record::Reader r(path, channel);
        read(r);
    } catch (const rt::RtError &e) {
        if (kind != NoKind && store::statusAfter(e, path) == store::Status::Damaged)
            rec.damaged.push_back({path, kind});
    }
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
                    std::string_view employeeNumberText, const std::string &taxYearTag) {
    // A file number left open by an earlier failure must not block the load.
    record::closeAll();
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
    auto yearFile = [&](int kind) { return keys::yearFilePath(taxYearTag, key, kind); };

    // Every file's values start blank: what this employee has no file for must not show the
    // previously loaded employee's values, on the screen or on paper.
    rec.spouseFlag = 0;

    rec.remarkLines = {};
    rec.damaged.clear();
    readSection(rec, yearFile(store::Kind::SpecialRemarks), record::OtherChannel,
                store::Kind::SpecialRemarks, [&](record::Reader &r) {
                    rec.remarkLines[1] = r.text();
                    rec.remarkLines[2] = r.text();
                });

    rec.company = {};
    readSection(rec, keys::companyFilePath(rec.companyCode), record::CompanyChannel, NoKind,
                [&](record::Reader &r) { readCompany(r, rec.company); });

    rec.employee = {};
    readSection(rec, keys::employeeFilePath(key), record::OtherChannel, store::Kind::Employee,
                [&](record::Reader &r) { readEmployee(r, rec); });

    // The ledger's numbers run from 0 to 999; a stored number beyond them has no ledger here.
    rec.ledger = {};
    if (LedgerTable::holds(rec.employeeNumber))
        readSection(rec, yearFile(store::Kind::Ledger), record::OtherChannel, store::Kind::Ledger,
                    [&](record::Reader &r) { readLedger(r, rec.ledger); });

    rec.insurance = {};
    readSection(rec, yearFile(store::Kind::Insurance), record::OtherChannel, store::Kind::Insurance,
                [&](record::Reader &r) { yearend::readInsuranceRecord(r, rec.insurance); });

    rec.dependants = {};
    readSection(rec, yearFile(store::Kind::Dependants), record::OtherChannel,
                store::Kind::Dependants,
                [&](record::Reader &r) { readDependants(r, rec.dependants); });

    rec.yearEnd = {};
    readSection(rec, yearFile(store::Kind::YearEndResult), record::OtherChannel,
                store::Kind::YearEndResult,
                [&](record::Reader &r) { readYearEnd(r, rec.yearEnd); });

    rec.spouseHousing = {};
    readSection(rec, yearFile(store::Kind::SpouseHousing), record::OtherChannel,
                store::Kind::SpouseHousing,
                [&](record::Reader &r) { yearend::readSpouseHousingRecord(r, rec.spouseHousing); });
    return true;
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
