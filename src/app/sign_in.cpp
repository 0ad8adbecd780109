/*
 * Signs a user in through the account service and turns the service's payload into the sign-in
 * state only when all of it reads.
 */
#include "app/sign_in.h"

#include "app/archive_bytes.h"
#include "app/soap_client.h"
#include "core/notifier.h"
#include "core/payload_json.h"
#include "core/signin.h"

namespace pk {

bool DoLogin(const QString &UserCode, const QString &Password, const QString &Brand)
{
    QString notice;
    const std::optional<QByteArray> attachment =
        CreateSrClient()->Login(Brand, UserCode, Password, signInState().ClientIPCity, notice);
    if (!attachment) {
        notifier().warning(QStringLiteral("提示"), notice);
        return false;
    }
    try {
        // JsonFromAttachment's nullopt takes the same PayloadError path as a bad field.
        const std::optional<QJsonObject> root = JsonFromAttachment(*attachment);
        if (!root)
            throw PayloadError(QStringLiteral("登录数据不是有效的 JSON 对象！"));
        // Reached only after the payload was fully read, so an unreadable one leaves the current
        // sign-in untouched.
        signIn(UserCode, Password, readSignInPayload(*root));
        return true;
    } catch (const PayloadError &e) {
        notifier().error(QStringLiteral("错误"), e.message());
    } catch (const ArchiveError &e) {
        notifier().error(QStringLiteral("错误"), e.text());
    }
    return false;
}

} // namespace pk
