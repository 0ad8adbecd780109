#pragma once

#include "core/fault.h"

#include <gtest/gtest.h>

#include <QString>

// Runs f and checks that it raises an internal fault with exactly `where`.
template <typename F>
::testing::AssertionResult RaisesFault(F &&f, const QString &where)
{
    try {
        f();
    } catch (const pk::Fault &e) {
        if (e.where() == where)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised \"" << e.where().toStdString() << "\"";
    }
    return ::testing::AssertionFailure() << "raised nothing";
}

#define EXPECT_FAULT(stmt, text) EXPECT_TRUE(RaisesFault([&] { stmt; }, QString::fromUtf8(text)))
