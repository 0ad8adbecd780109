/*
 * Builds and runs the sign-in dialog and the dialog that edits the remembered user code and
 * password. ShowLoginDialog loads the brand and the remembered values, and returns false without a
 * dialog if either load fails; otherwise it shows TCuLoginForm prefilled from those values. The
 * sign-in button runs login(), which normalizes both texts and keeps the dialog open until DoLogin
 * succeeds. The remember link opens TcuUPRememberForm with the texts typed so far, and that form
 * saves through SaveCuliRemember and closes only when the save succeeds.
 */
#include "app/ui/login_dialog.h"

#include "app/sign_in.h"
#include "app/ui/command.h"
#include "app/ui/dialog_parts.h"
#include "core/notifier.h"
#include "core/text_utils.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pk {

namespace {

// Every button made by button() gets this width, so the command buttons line up at one size.
constexpr int kButtonWidth = 80;

QPushButton *button(const QString &text, QWidget *parent)
{
    QPushButton *b = DialogButton(text, parent);
    b->setFixedWidth(kButtonWidth);
    return b;
}

// The object name is set to the caption so the field can be found by name; a masked field echoes
// as a password.
QLineEdit *edit(const QString &name, bool masked, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (masked)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// The top panel's picture: the brand's name on the board colour.
QLabel *banner(const QString &brand, QWidget *parent)
{
    // Paints a 360×72 picture; the text is the brand, a space, then "排课", or "排课" alone when the
    // brand is empty, e.g. brand "X" gives "X 排课".
    QPixmap picture(360, 72);
    picture.fill(QColor(233, 241, 248));
    QPainter p(&picture);
    QFont f(QStringLiteral("黑体"));
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    p.drawText(picture.rect(), Qt::AlignCenter, (brand.isEmpty() ? QString() : brand + u' ') + QStringLiteral("排课"));
    // Painting is finished before the pixmap is handed to the label.
    p.end();
    auto *label = new QLabel(parent);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Works on a copy, so the widget's own text is left as typed.
QString normalized(const QString &text)
{
    QString t = text;
    NormalizeInputText(t, false);
    return t;
}

} // namespace

// m_remember is a copy taken here; the remember link always opens the remember dialog with this
// copy.
TCuLoginForm::TCuLoginForm(QWidget *owner, const TLocalInfoRemember &remember, const QString &brand)
    : QDialog(owner), m_remember(remember), m_brand(brand)
{
    setWindowTitle(QStringLiteral("登录"));
    m_userCode = edit(QStringLiteral("帐号"), false, this);
    m_password = edit(QStringLiteral("密码"), true, this);
    m_rememberLink = new QPushButton(QStringLiteral("默认帐号密码"), this);
    m_rememberLink->setObjectName(QStringLiteral("默认帐号密码"));
    m_rememberLink->setFlat(true);
    // Without auto-default, focusing the link does not make it the default button, so Enter keeps
    // signing in through m_login.
    m_rememberLink->setAutoDefault(false);
    m_login = button(QStringLiteral("帐号登录"), this);
    m_login->setDefault(true);
    QPushButton *cancel = button(QStringLiteral("取消"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("帐号"), m_userCode);
    form->addRow(QStringLiteral("密码"), m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_rememberLink);
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner(brand, this));
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Each field is filled only when its remember flag is set; otherwise it starts empty.
    if (remember.RememberUserCode)
        m_userCode->setText(remember.RememberedUserCode);
    if (remember.RememberPassword)
        m_password->setText(remember.RememberedPassword);

    // Sign-in runs through RunCommand like every other command.
    connect(m_login, &QPushButton::clicked, this, [this] { RunCommand([this] { login(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rememberLink, &QPushButton::clicked, this, [this] {
        // The remember dialog gets the raw texts as typed, not normalized ones.
        RunCommand([this] { ShowRememberDialog(this, m_remember, m_userCode->text(), m_password->text()); });
    });
}

void TCuLoginForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // An empty user code takes the focus; a prefilled one sends the focus to the sign-in button,
    // so Enter signs in at once.
    if (m_userCode->text().isEmpty())
        m_userCode->setFocus();
    else
        m_login->setFocus();
}

void TCuLoginForm::login()
{
    // Only the raw text is checked for emptiness, before normalization.
    if (m_userCode->text().isEmpty()) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确输入账号!"));
        return;
    }
    const QString password = normalized(m_password->text());
    const QString userCode = normalized(m_userCode->text());
    // On a failed sign-in the dialog stays open for another try.
    if (DoLogin(userCode, password, m_brand))
        accept();
}

bool ShowLoginDialog(QWidget *owner)
{
    QString brand;
    TLocalInfoRemember remember;
    // The loads run in order and stop at the first failure, so a failed brand load skips the
    // remembered values.
    if (!LoadCuliBrand(brand, true) || !LoadCuliRemember(remember, true))
        return false;
    TCuLoginForm form(owner, remember, brand);
    // True only when login() accepted, that is when DoLogin succeeded.
    return form.exec() == QDialog::Accepted;
}

// Unlike the sign-in form, this form fills both fields whatever the remember flags say, and shows
// the flags as check boxes.
TcuUPRememberForm::TcuUPRememberForm(QWidget *owner, const TLocalInfoRemember &remember,
                                     const QString &typedUserCode, const QString &typedPassword)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("默认帐号密码"));
    m_userCode = edit(QStringLiteral("帐号"), false, this);
    m_password = edit(QStringLiteral("密码"), true, this);
    m_rememberUserCode = new QCheckBox(QStringLiteral("记住帐号"), this);
    m_rememberUserCode->setObjectName(QStringLiteral("记住帐号"));
    m_rememberPassword = new QCheckBox(QStringLiteral("记住密码"), this);
    m_rememberPassword->setObjectName(QStringLiteral("记住密码"));
    auto *takeUserCode = new QPushButton(QStringLiteral("提取正在输入的帐号"), this);
    takeUserCode->setObjectName(takeUserCode->text());
    auto *takePassword = new QPushButton(QStringLiteral("提取正在输入的密码"), this);
    takePassword->setObjectName(takePassword->text());
    QPushButton *ok = button(QStringLiteral("确定"), this);
    ok->setDefault(true);
    QPushButton *cancel = button(QStringLiteral("取消"), this);

    auto *form = new QFormLayout;
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(m_userCode);
    userRow->addWidget(takeUserCode);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_password);
    passwordRow->addWidget(takePassword);
    form->addRow(QStringLiteral("帐号"), userRow);
    form->addRow(QStringLiteral("密码"), passwordRow);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_rememberUserCode);
    boxes->addWidget(m_rememberPassword);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    m_userCode->setText(remember.RememberedUserCode);
    m_password->setText(remember.RememberedPassword);
    m_rememberUserCode->setChecked(remember.RememberUserCode);
    m_rememberPassword->setChecked(remember.RememberPassword);

    // The typed texts are captured by value here, so each take button copies what was typed when
    // the dialog opened.
    connect(takeUserCode, &QPushButton::clicked, this, [this, typedUserCode] { m_userCode->setText(typedUserCode); });
    connect(takePassword, &QPushButton::clicked, this, [this, typedPassword] { m_password->setText(typedPassword); });
    connect(ok, &QPushButton::clicked, this, [this] { RunCommand([this] { confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TcuUPRememberForm::confirm()
{
    const QString userCode = normalized(m_userCode->text());
    const QString password = normalized(m_password->text());
    // Saves the normalized texts with both check states; on a failed save the dialog stays open.
    if (SaveCuliRemember(true, m_rememberUserCode->isChecked(), m_rememberPassword->isChecked(), password, userCode))
        accept();
}

bool ShowRememberDialog(QWidget *owner, const TLocalInfoRemember &remember, const QString &typedUserCode,
                        const QString &typedPassword)
{
    TcuUPRememberForm form(owner, remember, typedUserCode, typedPassword);
    return form.exec() == QDialog::Accepted;
}

} // namespace pk
