#pragma once

#include "app/settings_file.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QCheckBox;

namespace pk {

// The sign-in dialog (caption "登录"): user code and password, prefilled
// from the remembered values, signing in through DoLogin.
class TCuLoginForm : public QDialog {
public:
    TCuLoginForm(QWidget *owner, const TLocalInfoRemember &remember, const QString &brand);

    QLineEdit *UserCodeEdit() const { return m_userCode; }
    QLineEdit *PasswordEdit() const { return m_password; }
    QPushButton *LoginButton() const { return m_login; }
    QPushButton *RememberLink() const { return m_rememberLink; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void login();

    TLocalInfoRemember m_remember;
    QString m_brand;
    QLineEdit *m_userCode;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_rememberLink;
};

// Reads the brand and the remembered values from the settings file (showing
// its messages); false without a dialog when either fails; otherwise shows
// the sign-in dialog and answers whether the user signed in.
bool ShowLoginDialog(QWidget *owner);

// The dialog "默认帐号密码" that edits the remembered values.
class TcuUPRememberForm : public QDialog {
public:
    TcuUPRememberForm(QWidget *owner, const TLocalInfoRemember &remember, const QString &typedUserCode,
                      const QString &typedPassword);

    QLineEdit *UserCodeEdit() const { return m_userCode; }
    QLineEdit *PasswordEdit() const { return m_password; }
    QCheckBox *RememberUserCodeBox() const { return m_rememberUserCode; }
    QCheckBox *RememberPasswordBox() const { return m_rememberPassword; }

private:
    void confirm();

    QLineEdit *m_userCode;
    QLineEdit *m_password;
    QCheckBox *m_rememberUserCode;
    QCheckBox *m_rememberPassword;
};

bool ShowRememberDialog(QWidget *owner, const TLocalInfoRemember &remember, const QString &typedUserCode,
                        const QString &typedPassword);

} // namespace pk
