/*
 * Runs the report output tests with a Qt core application and the rules set up first.
 */
#include "engine/rules/rules.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    pk::InitRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
