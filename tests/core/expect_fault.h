#pragma once

#include "core/fault.h"
#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

// What f raises: a fault's text, "ConvertError" for the standard conversion
// error, empty when it raises nothing.
inline QString faultOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const pk::Fault &e) {
        return e.where();
    } catch (const pk::ConvertError &) {
        return QStringLiteral("ConvertError");
    }
    return QString();
}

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
