#pragma once

#include "constraints/range_lists.h"

#include <functional>

class QWidget;

namespace pk {

class TBist;
class TBistl;
class TTist;

// The three families of time-range requirements: the class (TBist, the
// user's own ones), teacher (TTist) and run (TBistl) requirements, each with
// its editor and its list of tiles.
std::unique_ptr<TRangeRequirementAccess> AccessOf(TBist *bist);
std::unique_ptr<TRangeRequirementAccess> AccessOf(TTist *tist);
std::unique_ptr<TRangeRequirementAccess> AccessOf(TBistl *bistl);
TRangeRequirementTexts BistTexts();
TRangeRequirementTexts TistTexts();
TRangeRequirementTexts BistlTexts();

// The editors; repaintTile redraws the requirement's tile after each change.
void ShowBistCustom(QWidget *owner, TBist *bist, const std::function<void()> &repaintTile = {});
void ShowTistCustom(QWidget *owner, TTist *tist, const std::function<void()> &repaintTile = {});
void ShowBistl(QWidget *owner, TBistl *bistl, const std::function<void()> &repaintTile = {});

// 班级指定时间课数分布: the task's own class requirements as tiles.
class TfmBistsCustom : public TTileListWindow {
public:
    explicit TfmBistsCustom(QWidget *owner);
};
// 教师指定时间课数分布.
class TfmTistsCustom : public TTileListWindow {
public:
    explicit TfmTistsCustom(QWidget *owner);
};
// 指定时间节连分布: new ones are of one, two or three periods in a run.
class TfmBistls : public TTileListWindow {
public:
    explicit TfmBistls(QWidget *owner);
};

void ShowBistsCustom(QWidget *owner);
void ShowTistsCustom(QWidget *owner);
void ShowBistls(QWidget *owner);

} // namespace pk
