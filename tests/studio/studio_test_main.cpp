#include "app/ui/command.h"

#include <gtest/gtest.h>

// Widgets run offscreen; the application is the program's own, whose
// exception net the tests rely on too.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pk::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
