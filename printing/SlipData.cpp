#include "printing/SlipData.h"

namespace printing {

slip::SlipData slipDataOf(const LoadedYearRecord &rec) {
    slip::SlipData d;
    const printing::EmployeeFile &e = rec.employee;
    d.employeeNumber = rec.employeeNumber;
    d.employee.addressLine1 = e.addressLine1;
    d.employee.addressLine2 = e.addressLine2;
    d.employee.employeeName = e.employeeName;
    d.employee.furigana = e.furigana;
    d.employee.postTitle = e.postTitle;
    d.employee.payKind = e.payKind;
    d.employee.attributes = e.attributes;
    d.employee.birthEra = e.birthEra;
    d.employee.birthYear = e.birthYear;
    d.employee.birthMonth = e.birthMonth;
    d.employee.birthDay = e.birthDay;

    d.company.taxPlace = rec.company.taxPlace;
    d.company.companyName = rec.company.companyName;
    d.company.phoneNumber = rec.company.phoneNumber;

    const yearend::AdjustmentValues &y = rec.yearEnd;
    d.yearEnd.totalPay = y.totalPay;
    d.yearEnd.annualEmploymentIncome = y.annualEmploymentIncome;
    d.yearEnd.socialInsuranceDeducted = y.socialInsuranceDeducted;
    d.yearEnd.declaredSocialInsurance = y.declaredSocialInsurance;
    d.yearEnd.smallEnterpriseMutualAid = y.smallEnterpriseMutualAid;
    d.yearEnd.lifeDeductionTotal = y.lifeDeductionTotal;
    d.yearEnd.casualtyDeductionTotal = y.casualtyDeductionTotal;
    d.yearEnd.spouseSpecialDeduction = y.spouseSpecialDeduction;
    d.yearEnd.incomeDeductionsTotal = y.incomeDeductionsTotal;
    d.yearEnd.housingLoanCredit = y.housingLoanCredit;
    d.yearEnd.finalAnnualTax = y.finalAnnualTax;

    d.insurance.lifeAmounts = rec.insurance.lifeAmounts;
    d.insurance.casualtyAmounts = rec.insurance.casualtyAmounts;
    d.insurance.nationalPensionPremium = rec.insurance.nationalPensionPremium;

    d.dependants.conditionCounts = rec.dependants.conditionCounts;
    d.dependants.personTexts = rec.dependants.personTexts;

    d.spouseHousing.housingLoanCredit = rec.spouseHousing.housingLoanCredit;
    d.spouseHousing.spouseIncome = rec.spouseHousing.spouseIncome;

    d.remarkLines = rec.remarkLines;
    d.spouseFlag = rec.spouseFlag;
    d.otherDependantsCount = rec.otherDependantsCount;
    return d;
}

} // namespace printing
