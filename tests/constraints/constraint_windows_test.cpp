// The program's main window enables a menu entry only when its hook is
// filled: the constraint editors fill theirs.

#include "app/ui/window_hooks.h"
#include "constraints/constraint_windows.h"

#include <gtest/gtest.h>

using namespace pk;

TEST(ConstraintWindows, RegisteringFillsTheHooksOfEveryEditorBuilt)
{
    ScopedWindowHooks scope{TWindowHooks{}};
    RegisterConstraintWindows();
    const TWindowHooks &hooks = windowHooks();
    EXPECT_TRUE(hooks.Show不排表);
    EXPECT_TRUE(hooks.Show指定时间不排节连);
    EXPECT_TRUE(hooks.ShowPreschedule);
    EXPECT_TRUE(hooks.ShowBistsCustom);
    EXPECT_TRUE(hooks.ShowTistsCustom);
    EXPECT_TRUE(hooks.ShowBistls);
    EXPECT_TRUE(hooks.ShowTmxs);
    EXPECT_TRUE(hooks.ShowCombinedClasses);
    EXPECT_TRUE(hooks.ShowRuleTuning);
}
