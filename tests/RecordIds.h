#pragma once
#include "store/Kind.h"

// One record of each kind for the store's tests: employee 105's in tax year "H19", company 1,
// and employee 105's pay for month 4.
inline store::RecordId idOf(store::Kind k) {
    switch (k) {
    case store::Employee:
        return store::employeeRecord(105);
    case store::Company:
        return store::companyRecord(1);
    case store::PayRecord:
        return store::payRecord("H19", 105, 4);
    default:
        return store::yearRecord("H19", 105, k);
    }
}
