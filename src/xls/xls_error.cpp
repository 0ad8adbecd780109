/*
 * Builds the Error for a kind: a fixed message for each kind, followed by the caller's detail
 * after a full-width colon.
 */
#include "xls/xls_error.h"

namespace pk::xls {

Error Error::make(ErrorKind kind, const QString &detail)
{
    QString text;
    // ErrorKind::None leaves the text empty, so a non-empty detail still gets the colon in front
    // of it.
    switch (kind) {
    case ErrorKind::None:
        break;
    case ErrorKind::Io:
        text = QStringLiteral("文件读写失败");
        break;
    case ErrorKind::NotWorkbook:
        text = QStringLiteral("该文件不是Excel 97-2003工作簿(.xls)");
        break;
    case ErrorKind::Xlsx:
        text = QStringLiteral("该文件是Excel 2007及以上版本的工作簿(.xlsx),请在Excel中另存为97-2003格式(.xls)后再导入");
        break;
    case ErrorKind::Biff5:
        text = QStringLiteral("该工作簿是Excel 5.0/95或更早的格式,请在Excel中另存为97-2003格式(.xls)后再导入");
        break;
    case ErrorKind::Encrypted:
        text = QStringLiteral("该工作簿设有打开密码,请先取消密码再导入");
        break;
    case ErrorKind::Corrupt:
        text = QStringLiteral("工作簿文件已损坏或不完整");
        break;
    case ErrorKind::TooLarge:
        text = QStringLiteral("工作簿过大");
        break;
    case ErrorKind::Invalid:
        text = QStringLiteral("无法写出工作簿");
        break;
    }
    // An empty detail adds nothing; for example, Io with the detail "a.xls" gives the Io message,
    // then the colon, then "a.xls".
    if (!detail.isEmpty())
        text += QStringLiteral(":") + detail;
    return Error{kind, text};
}

} // namespace pk::xls
