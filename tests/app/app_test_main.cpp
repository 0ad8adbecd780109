#include <QCoreApplication>
#include <gtest/gtest.h>

// The service client waits in a local event loop, which needs an application.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
