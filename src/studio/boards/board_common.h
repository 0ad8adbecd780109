#pragma once

// What the overall board, the entity board and the side tables share: the
// studio's colours and typefaces, centred opaque texts, the padlock, the
// separators after periods, and what one cell of a class, teacher or room
// shows at one day-period, read from the timetable cells.

#include "core/enums.h"
#include "studio/studio_form.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class QMenu;
class QPainter;

namespace pk {

class TBan;
class TCourse;
class TElem;
class TObject;
class TParket;
class TParketBanHour;
class TParketTeacherHour;
class TRes;
class TTeacher;

namespace boards {

inline const QColor kBoardBackground(233, 241, 248);
inline const QColor kOccupied(193, 213, 234);
inline const QColor kBlue(0, 0, 255);
inline const QColor kNavy(0, 0, 128);
inline const QColor kDropGrey(192, 192, 192);

// 宋体, 黑体 and 楷体 resolve through fontconfig to the installed CJK fonts.
QFont boardFont(const QString &family, int pointSize, bool bold = false);
// A text centred both ways in r, drawn opaque on bg; lines break only at
// line breaks and ampersands show as they are.
void drawCentredText(QPainter &p, const QRect &r, const QString &text, const QColor &bg, const QColor &fg);
// The gold padlock at (x, y): 4 × 5 pixels when small, else 8 × 8.
void drawPadlock(QPainter &p, int x, int y, bool small);
// The colour of the line after period h (black after a day's last period,
// red after a noon or evening break, fuchsia after a long one); false for a
// plain gap.
bool separatorAfter(int h, QColor &colour);

// The class, teacher or room of a dimension as an object, and back.
TDim dimOf(const TObject *entity);
QString nameOf(const TObject *entity);

// What one week of a cell shows.
struct TAbout {
    QList<TElem *> Elems;
    QList<TCourse *> Courses;
    QList<TBan *> Bans;
    QList<TTeacher *> Teachers;
    QList<TRes *> Reses;
    int 资源用数 = 0;
    QString TextMain, TextSub;
};

// Texts by board: the overall board brief (simplest names, no second line)
// or detailed, and the entity board (names and the second line always).
enum class TTextStyle : quint8 { 简, 详, 分 };

// One cell of an entity at a day-period: per week what it shows and its
// ground, the drop colour while a drag shows the map, and its hint.
struct TCellContent {
    bool Built = false;
    bool EWA = true;
    QList<TAbout> Abouts;
    std::array<QColor, 2> Ground{QColor(Qt::white), QColor(Qt::white)};
    bool GroundSpecialized = false;
    QString Hint;
};

// Where a board draws a cell's texts: per week its main line and, when the
// board has one, its second line; and the same for a cell that is alike in
// every week.
struct TCellTextLayout {
    QFont MainFont, SubFont, WholeMainFont, WholeSubFont;
    std::array<QRect, 2> Main, Sub;
    QRect WholeMain, WholeSub;
    bool HasSub = true;
};

// One cell painted alike on the overall and the entity board: the ground per
// week (blue while it is the drag's source), the texts in the marked colours,
// the main line blue where the held lesson's courses overlap (overlaps(w)),
// then the hover or selection frame.
void paintCellGround(QPainter &p, const QRect &r, const std::array<QRect, 2> &halves, int weeks, const TCellContent &cc,
                     bool source);
void paintCellTexts(QPainter &p, TStudioForm *form, const TCellContent &cc, const TCellTextLayout &layout, bool source,
                    const std::function<bool(int)> &overlaps);
void paintCellFrame(QPainter &p, const QRect &r, bool hovered, bool selected);

// The cell of entity (a class, teacher or room; nullptr for a row without
// one) at working day-period (d, h).
TCellContent CalcCellContent(const TObject *entity, int d, int h, TTextStyle style);
// The courses per week of that cell, as the drag highlight compares them.
QList<QList<TCourse *>> CalcPicCourses(const TObject *entity, int d, int h);
// The lesson placed on a class cell, nullptr for any other cell or a free one.
TParket *placedLesson(const TObject *entity, int d, int h);
// The marked-colour input of one week's elements.
QList<TElemMarkables> markablesOf(const TAbout &about);
// The lessons locked or unlocked by the lock commands: every placed lesson
// of the class cells, once, in order of first appearance.
QList<TParket *> lessonsOfCells(const QList<QPair<const TObject *, QPoint>> &cells, bool fixed);
// The teachers teaching at a class cell, or the classes taught at a
// teacher cell; empty for a room cell.
QList<TObject *> relatedAt(const TObject *entity, int d, int h);

// The cell menu: highlight items for the courses and the related entities
// (by view), then items opening their entity boards. Fills menu.
void buildCellMenu(QMenu &menu, TStudioForm *form, const TCellContent &content);
void execCellMenu(TStudioForm *form, const TCellContent &content, QPoint globalPos);
// The colour dialog of a highlight; replaceable (tests).
std::function<bool(QColor &)> &colourPicker();
// Goes to the entity board of the entity once the current event is done:
// the board that asks is freed by it.
void goEntityBoard(TStudioForm *form, const TObject *entity);

} // namespace boards
} // namespace pk
