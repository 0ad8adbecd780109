/*
 * Runs the report tests with Google Test inside a QApplication on the offscreen platform, after
 * the rules are initialised and with the platform's unsupported-feature messages dropped from the
 * log.
 */
#include "engine/rules/rules.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says at every popup what it cannot do.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    // When no handler was installed before, the message goes to stderr instead.
    if (previousHandler)
        previousHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // The handler is installed before the application starts, so start-up messages are filtered
    // too.
    previousHandler = qInstallMessageHandler(quietPlatform);
    // The platform must be set before QApplication is constructed, because it is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pk::InitRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
