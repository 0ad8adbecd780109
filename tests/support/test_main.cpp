// The main of every Qt test program: GoogleTest under a Qt application.
// Its variants (CMakeLists.txt beside it) choose the application and
// whether the rule registry is filled before the tests run.
#if defined(PK_TEST_APP_SHELL)
#include "app/ui/command.h"
#elif defined(PK_TEST_APP_WIDGETS)
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#ifdef PK_TEST_INIT_RULES
#include "model/rules/rules.h"
#endif

#include <gtest/gtest.h>

#include <cstdio>

#if defined(PK_TEST_APP_SHELL) || defined(PK_TEST_APP_WIDGETS)
#define PK_TEST_OFFSCREEN
#endif

namespace {

#ifdef PK_TEST_OFFSCREEN
QtMessageHandler previousHandler = nullptr;

// The offscreen platform says at every popup what it cannot do.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(message));
}
#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef PK_TEST_OFFSCREEN
    previousHandler = qInstallMessageHandler(quietPlatform);
    // Offscreen always; a program may give the platform its options (a screen).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen:")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // The shell's own application brings the exception net the window tests
    // rely on; the service client's waits need at least a core application.
#if defined(PK_TEST_APP_SHELL)
    pk::TApplication app(argc, argv);
#elif defined(PK_TEST_APP_WIDGETS)
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
#ifdef PK_TEST_INIT_RULES
    pk::InitRules();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
