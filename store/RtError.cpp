#include "store/RtError.h"

namespace rt {

std::string describe(Err e) {
    switch (e) {
    case Err::InvalidCall:
        return "プロシージャの呼び出し、または引数が不正です。";
    case Err::Overflow:
        return "オーバーフローしました。";
    case Err::OutOfRange:
        return "インデックスが有効範囲にありません。";
    case Err::DivisionByZero:
        return "0 で除算しました。";
    case Err::TypeMismatch:
        return "型が一致しません。";
    case Err::BadFileName:
        return "ファイル名または番号が不正です。";
    case Err::FileNotFound:
        return "ファイルが見つかりません。";
    case Err::FileAlreadyOpen:
        return "ファイルは既に開かれています。";
    case Err::DeviceIO:
        return "デバイス I/O エラーです。";
    case Err::FileExists:
        return "既に同名のファイルが存在します。";
    case Err::DiskFull:
        return "ディスクがいっぱいです。";
    case Err::PastEndOfFile:
        return "入力ファイルの終わりを超えて入力しようとしました。";
    case Err::PermissionDenied:
        return "書き込みできません。";
    case Err::PathFileAccess:
        return "パス名が無効です。";
    case Err::PathNotFound:
        return "パスが見つかりません。";
    }
    return "アプリケーション定義またはオブジェクト定義のエラーです。";
}

} // namespace rt
