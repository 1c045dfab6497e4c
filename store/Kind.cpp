#include "store/Kind.h"
#include "store/Keys.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"

namespace store {

const char *kindName(Kind k) {
    switch (k) {
    case Ledger:
        return "源泉徴収簿";
    case Insurance:
        return "保険料控除のデータ";
    case Dependants:
        return "扶養控除等のデータ";
    case YearEndResult:
        return "年末調整の結果";
    case SpecialRemarks:
        return "特記事項";
    case SpouseHousing:
        return "配偶者特別控除・住宅取得控除のデータ";
    case Employee:
        return "個人データ";
    case Company:
        return "会社データ";
    case PayRecord:
        return "給与明細のデータ";
    }
    return "データ";
}

std::string RecordId::path() const {
    switch (kind) {
    case Employee:
        return keys::employeeFilePath(key);
    case Company:
        return keys::companyFilePath(key);
    case PayRecord:
        return keys::slipPath(tag, key, month);
    default:
        return keys::yearFilePath(tag, key, kind);
    }
}

std::string RecordId::fileName() const {
    switch (kind) {
    case Employee:
    case Company:
        return num::dec(key) + ".txt";
    case PayRecord:
        return num::dec(keys::slipNumber(key, month)) + ".txt";
    default:
        return num::dec(keys::yearFileNumber(key, kind)) + ".txt";
    }
}

bool RecordId::sameFolder(const RecordId &other) const {
    // The employee and company folders are fixed; the year kinds and pay records share the
    // tax year's.
    auto folder = [](Kind k) { return k == Employee || k == Company ? int(k) : -1; };
    return folder(kind) == folder(other.kind) && (folder(kind) != -1 || tag == other.tag);
}

RecordId yearRecord(const std::string &tag, int32_t employeeKey, Kind kind) {
    return {kind, employeeKey, tag, 0};
}
RecordId employeeRecord(int32_t employeeKey) {
    return {Employee, employeeKey, "", 0};
}
RecordId companyRecord(int32_t companyCode) {
    return {Company, companyCode, "", 0};
}
RecordId payRecord(const std::string &tag, int32_t employeeKey, int month) {
    return {PayRecord, employeeKey, tag, month};
}

int channelOf(Kind k) {
    return k == Company ? record::CompanyChannel : record::OtherChannel;
}

} // namespace store
