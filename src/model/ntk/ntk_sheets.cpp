/*
 * Checks each sheet of the new-task workbook and fills the new-task model from it. CheckNTKSheet
 * dispatches on the sheet kind. The overall plan goes through OverallPlanReader, which adds
 * courses, classes, lesson counts and teachers, then checks them in a chain that stops at the
 * first failure. The settings sheets move the listed classes or teachers to the front and set
 * their priorities and custom groups. The time sheets add one block per head. The later sheets
 * look names up in what the overall plan built, so that sheet is read first. A refusal fills
 * TNTKSheetMsg with a caption, the text, a flag and the cell to focus, then returns false.
 */
#include "model/ntk/ntk_sheets.h"

#include "core/ascii.h"
#include "core/calendar.h"
#include "core/errors.h"
#include "core/text_utils.h"
#include "model/entities/grade.h"
#include "model/ntk/ntk.h"
#include "model/ntk/ntk_names.h"

namespace pk {

namespace {

const QString kErrorCaption = QStringLiteral("错误");

// Turns a UTF-16 literal into a QString.
QString q(const char16_t *text) { return QString::fromUtf16(text); }

// ---- Messages ------------------------------------------------------------------------

// An error box without a caption of its own, as the error record shows it.
bool refuse(TNTKSheetMsg &msg, const QString &text, int col = -1, int row = -1)
{
    // A column and row of -1 mean there is no cell to focus.
    msg = TNTKSheetMsg{QString(), text, true, col, row};
    return false;
}

// The cell message of the overall plan: focus the cell, caption "错误".
bool alert(TNTKSheetMsg &msg, const QString &text, int col, int row)
{
    msg = TNTKSheetMsg{kErrorCaption, text, true, col, row};
    return false;
}

bool refuseList(TNTKSheetMsg &msg, const QString &keynote, const QStringList &details)
{
    // TError2 puts the headline above the detail lines; the text then goes out without a caption
    // or a cell.
    TError2 e;
    e.SetKeynote(keynote);
    for (const QString &d : details)
        e.AddDetail(d);
    return refuse(msg, e.Text());
}

// Detail lines of one refusal, without a headline.
bool refuseLines(TNTKSheetMsg &msg, const QStringList &lines, int col = -1, int row = -1)
{
    // Lines are joined with CRLF.
    return refuse(msg, lines.join(QStringLiteral("\r\n")), col, row);
}

// ---- The overall plan --------------------------------------------------------------

// Columns of one course: one per lesson kind and the teachers', -1 when absent.
struct TFieldBookCourse {
    // Indexed by QType; -1 marks a kind without a column for this course.
    TQArray<int> 一周节数{-1, -1, -1, -1};
    int 教师 = -1;
};

struct TFieldBook {
    int 班级 = -1;
    int 年级 = -1;
    int 校区 = -1;
    int 班主任 = -1;
    // Kept parallel to m.Courses: an entry is appended only when readHeaderRow1 adds a new course,
    // so fb.Courses[i] belongs to the i-th course.
    QList<TFieldBookCourse> Courses;
};

// The course name and short name of a course header: 语文(语) is 语文 with 语.
void splitCourseHeader(const QString &header, QString &name, QString &shortName)
{
    // Example: for 语文(语), open is 2 and close is 4, giving the name 语文 and the short name 语. Text
    // after the ')' stays in the name, so A(b)c gives Ac and b. A '(' with no ')' after it leaves
    // the whole header as the name and an empty short name.
    const qsizetype open = header.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : header.indexOf(u')', open + 1);
    if (close < 0) {
        name = header;
        shortName.clear();
        return;
    }
    name = header.left(open) + header.mid(close + 1);
    shortName = header.mid(open + 1, close - open - 1);
}

bool isClassColumnWord(const QString &t)
{
    // These four words fill class columns; readHeaderRow2 requires the same word in both header
    // rows.
    return t == q(u"班级") || t == q(u"年级") || t == q(u"校区") || t == q(u"班主任");
}

class OverallPlanReader {
public:
    OverallPlanReader(const TNTKSheetCells &cells, TNTKO &model, TNTKSheetMsg &msg)
        : c(cells), m(model), msg(msg)
    {
    }

    bool Read()
    {
        // The order matters: each step relies on the fields and model entries the earlier ones
        // built, and && stops at the first refusal, so msg holds that one. Entries added before
        // the refusal stay in the model.
        return readHeaderRow1() && readHeaderRow2() && readClasses() && readRows() && checkGradesAndCampuses()
               && checkCourses() && checkTeachers() && checkGroupNames() && checkZhurens() && decideCoursubs();
    }

private:
    const TNTKSheetCells &c;
    TNTKO &m;
    TNTKSheetMsg &msg;
    TFieldBook fb;
    int 表头列数 = 0;

    // Strips the short-name part just as readHeaderRow1 did, so the name matches the course it
    // added.
    QString courseNameAt(int col) const
    {
        QString name, shortName;
        splitCourseHeader(c.Norm(col, 1), name, shortName);
        return name;
    }

    bool readHeaderRow1()
    {
        // Only the field book and header width are reset; the courses already in the model are not
        // cleared.
        fb = TFieldBook();
        表头列数 = 0;
        // The header runs from column 1 to the first empty row-1 cell. Example: 班级, 年级, 语文(语),
        // 语文(语) and then an empty cell give 表头列数 4.
        while (表头列数 + 1 < c.Cols() && !c.Norm(表头列数 + 1, 1).isEmpty())
            ++表头列数;
        for (int col = 1; col <= 表头列数; ++col) {
            const QString t = c.Norm(col, 1);
            int *slot = t == q(u"班级") ? &fb.班级
                        : t == q(u"年级") ? &fb.年级
                        : t == q(u"校区") ? &fb.校区
                        : t == q(u"班主任") ? &fb.班主任
                                            : nullptr;
            if (slot) {
                // A second column with the same class word is refused.
                if (*slot >= 0)
                    return refuse(msg, t + q(u"列重复！"));
                *slot = col;
                continue;
            }
            QString name, shortName;
            splitCourseHeader(t, name, shortName);
            QString reason;
            if (!ntk_names::CheckCourseName(name, reason))
                return refuse(msg, q(u"科目名称非法:") + name + q(u"——") + reason);
            // A course's header repeats over its count and teacher columns but is added once; its
            // short name comes from its first header.
            if (!m.Courses.Find(name)) {
                m.Courses.Add(name, shortName);
                fb.Courses.append(TFieldBookCourse());
            }
        }
        // Without a class column no row can be read.
        if (fb.班级 < 0)
            return refuse(msg, q(u"班级列缺失！"));
        if (m.Courses.Count() == 0)
            return refuse(msg, q(u"科目缺失！"));
        return true;
    }

    bool readHeaderRow2()
    {
        for (int col = 1; col <= 表头列数; ++col) {
            const QString t1 = c.Norm(col, 1);
            const QString t2 = c.Norm(col, 2);
            if (isClassColumnWord(t1)) {
                if (t2 != t1)
                    return alert(msg,
                                 q(u"第") + QString::number(col) + q(u"列的列头第1、2行需要都填写\"") + t1
                                     + q(u"\"字样！(可以在EXCEL中将上下两单元格作\"合并单元格\"处理)"),
                                 col, 2);
                continue;
            }
            // The lookup always succeeds, because readHeaderRow1 added every stripped course name;
            // the course's index selects its field-book entry.
            TFieldBookCourse &fc = fb.Courses[m.Courses.Find(courseNameAt(col))->Index()];
            int *slot = nullptr;
            QType kind;
            // A one-character row-2 cell that TryCHCHARTo maps to a lesson kind is that kind's
            // count column, and 教师 is the teacher column. Anything else is refused.
            if (t2.size() == 1 && QTypeHelper::TryCHCHARTo(t2[0], kind))
                slot = &fc.一周节数[kind];
            else if (t2 == q(u"教师"))
                slot = &fc.教师;
            if (slot) {
                // A second column of the same kind for one course usually means the course is
                // named twice.
                if (*slot >= 0)
                    return alert(msg, q(u"列重复\"") + t1 + t2 + q(u"\"————请检查科目是否重复！"), col, 2);
                *slot = col;
            } else if (t2.isEmpty()) {
                return alert(msg, q(u"表头单元格不得为空:第2行第") + QString::number(col) + q(u"列"), col, 2);
            } else {
                return alert(msg, q(u"表头单元格填写非法:第2行第") + QString::number(col) + q(u"列"), col, 2);
            }
        }
        // Every course needs at least one count column, or its lessons could not be read.
        for (int i = 0; i < m.Courses.Count(); ++i) {
            bool any = false;
            for (QType kind : AllQTypes)
                any = any || fb.Courses[i].一周节数[kind] >= 0;
            if (!any)
                return alert(msg, q(u"科目\"") + m.Courses.Items()[i]->Name + q(u"\"的课时节数没有正确填写！"), -1, -1);
        }
        return true;
    }

    bool readClasses()
    {
        // Class rows start at row 3 and end at the first empty class cell, so a blank row ends the
        // list.
        for (int row = 3; row < c.Rows() && !c.Norm(fb.班级, row).isEmpty(); ++row) {
            const QString name = c.Norm(fb.班级, row);
            // A repeat is refused before the name check, and names compare exactly after
            // normalising.
            if (m.Bans.Find(name))
                return refuse(msg, q(u"班级名称重复:") + name, fb.班级, row);
            QString reason;
            if (!ntk_names::CheckBanName(name, reason))
                return refuse(msg, q(u"班级名称非法:") + name + q(u"——") + reason, fb.班级, row);
            m.Bans.Add(name);
        }
        if (m.Bans.Count() == 0)
            return refuse(msg, q(u"班级过少!"));
        return true;
    }

    bool readRows()
    {
        // Classes were added in sheet order, so class i sits on row i + 3.
        for (int i = 0; i < m.Bans.Count(); ++i)
            if (!readRow(m.Bans.Items()[i], i + 3))
                return false;
        return true;
    }

    // A grade or campus cell: empty, or a name the check accepts.
    bool readGroupCell(int col, int row, bool (*check)(const QString &), const QString &refusal, QString &name)
    {
        // A missing column gives an empty name. The || chain yields true for an empty or accepted
        // name and otherwise the false of refuse, after it fills msg.
        name = col >= 0 ? c.Norm(col, row) : QString();
        return name.isEmpty() || check(name) || refuse(msg, refusal, col, row);
    }

    bool readRow(TNTKBan *ban, int row)
    {
        QString grade, xiao;
        if (!readGroupCell(fb.年级, row, &TGrade::UISCheck_Name, q(u"\"年级\"填写不正确!"), grade))
            return false;
        if (!grade.isEmpty())
            ban->DecideGrade(grade);
        if (!readGroupCell(fb.校区, row, &TXiao::UISCheck_Name, q(u"\"校区\"填写不正确!"), xiao))
            return false;
        if (!xiao.isEmpty())
            ban->DecideXiao(xiao);
        if (fb.班主任 >= 0) {
            const QString t = c.Norm(fb.班主任, row);
            if (!t.isEmpty()) {
                QString reason;
                if (!ntk_names::CheckTeacherName(t, reason))
                    return refuse(msg, q(u"\"班主任\"填写不正确:") + t + q(u"——") + reason, fb.班主任, row);
                ban->DecideZhuren(t);
            }
        }
        for (int ci = 0; ci < m.Courses.Count(); ++ci) {
            TNTKCourse *course = m.Courses.Items()[ci];
            // One entry exists for every class and course pair, so this is never a missing lookup.
            TNTKBCAbout *about = ban->BcAbout(course);
            for (QType kind : AllQTypes) {
                const int col = fb.Courses[ci].一周节数[kind];
                // A kind without a column is stored as zero for this class.
                if (col < 0) {
                    about->Decide一周节数Zero(kind);
                    continue;
                }
                std::vector<int> counts;
                // readCount leaves its text in msg; refusing again adds the class cell to focus
                // and clears the caption.
                if (!readCount(c.Norm(col, row), course->Name, kind, counts))
                    return refuse(msg, msg.Text, fb.班级, row);
                about->Decide一周节数(kind, counts);
            }
            // Teachers are read after every kind's counts are stored, because readTeachers checks
            // that the entry has lessons.
            if (fb.Courses[ci].教师 >= 0 && !readTeachers(about, fb.Courses[ci].教师, row))
                return false;
        }
        return true;
    }

    // A count cell: one integer per week of the cycle ("3", or "3|2" in an
    // odd/even cycle), none above the periods of the kind the cycle has.
    bool readCount(QString s, const QString &courseName, QType kind, std::vector<int> &counts)
    {
        // Examples: with 2 weeks, "3" becomes "3|3" and "3|2" gives {3, 2}, while "1|2|3" fails
        // the piece count. With 1 week any '|' is refused. An empty cell counts as 0.
        const int weeks = m.Timaking.F周数;
        if (s.isEmpty())
            s = QStringLiteral("0");
        if (weeks == 2 && !s.contains(u'|'))
            s = s + u'|' + s;
        if (weeks == 1 && s.contains(u'|'))
            return refuse(msg, q(u"请在本窗口下方正确设置排课周期模式为\"区分单双周\",否则表格中填写课时数时不能含有竖线！"));
        const QString bad = courseName + q(u"一周节数(\"") + QTypeHelper::ToText(kind) + q(u"\")填写不正确!");
        const QStringList pieces = SplitByChar(s, u'|');
        if (pieces.size() != weeks)
            return refuse(msg, bad);
        for (const QString &piece : pieces) {
            try {
                // A piece that does not convert throws ConvertError and is refused with the course
                // and kind text.
                counts.push_back(int(strToInt(piece, 0)));
            } catch (const ConvertError &) {
                return refuse(msg, bad);
            }
        }
        const bool any = std::any_of(counts.begin(), counts.end(), [](int n) { return n != 0; });
        // A nonzero count needs its lesson kind switched on in the cycle settings.
        if (any && !m.Timaking.FQArray_Checked[kind]) {
            const QString kindText = QTypeHelper::ToText(kind);
            return refuse(msg, q(u"请在本窗口下方正确设置") + kindText + q(u"节数,否则表格中各科目列的") + kindText
                                   + q(u"课时数只能填写为0!"));
        }
        // No week holds more lessons of a kind than the cycle has periods of it.
        const int periods = m.Timaking.F一周节数QArray[kind];
        // Example: with 5 periods of a kind in the cycle, "6" or "5|6" is refused.
        if (std::any_of(counts.begin(), counts.end(), [&](int n) { return n > periods; }))
            return refuse(msg, bad);
        return true;
    }

    bool readTeachers(TNTKBCAbout *about, int col, int row)
    {
        const QString t = c.Norm(col, row);
        if (t.isEmpty())
            return true;
        // A teacher is refused when the entry has no lessons of any kind.
        if (!about->Check有课())
            return alert(msg, q(u"科目\"") + about->Course->Name + q(u"\"的课时节数为零,此时不应当设定任课教师!"), col, row);
        // Names are compared ASCII case-insensitively with the earlier ones in the cell. Only the
        // last problem found is shown, and it quotes the whole cell.
        const QStringList names = SplitByChar(t, u',');
        QString last;
        for (int i = 0; i < names.size(); ++i) {
            bool repeated = false;
            for (int j = 0; j < i; ++j)
                repeated = repeated || asciiEqualsIgnoreCase(names[i], names[j]);
            QString reason;
            if (repeated)
                last = q(u"教师名称重复:") + t;
            else if (!ntk_names::CheckTeacherName(names[i], reason))
                last = q(u"教师名称非法:") + t + q(u"——") + reason;
        }
        if (!last.isEmpty())
            return alert(msg, last, col, row);
        about->Decide教师(names);
        return true;
    }

    bool checkGradesAndCampuses()
    {
        // Grades and campuses are all-or-none: with 10 classes, 7 graded ones are refused. These
        // two messages carry the flag false and no cell.
        int graded = 0, campused = 0;
        for (const TNTKBan *ban : m.Bans.Items()) {
            graded += ban->Grade.isEmpty() ? 0 : 1;
            campused += ban->Xiao.isEmpty() ? 0 : 1;
        }
        const int n = m.Bans.Count();
        if (graded != 0 && graded != n) {
            msg = TNTKSheetMsg{kErrorCaption, q(u"请正确填写各班所属年级!"), false, -1, -1};
            return false;
        }
        if (campused != 0 && campused != n) {
            msg = TNTKSheetMsg{kErrorCaption, q(u"请正确填写各班所属校区!"), false, -1, -1};
            return false;
        }
        return true;
    }

    bool checkCourses()
    {
        // Every course whose class rows give it no lessons is listed in one refusal.
        QStringList names;
        for (const TNTKCourse *course : m.Courses.Items())
            if (!course->CheckBans())
                names.append(course->Name);
        return names.isEmpty() || refuseList(msg, q(u"请正确填写以下科目一周节数："), names);
    }

    bool checkTeachers()
    {
        // Teachers come from the teacher cells and head-teacher cells read above.
        QStringList names;
        for (const TNTKTeacher *teacher : m.Teachers.Items())
            if (teacher->Check与科目重名())
                names.append(teacher->Name);
        return names.isEmpty() || refuseList(msg, q(u"以下教师名称与科目重名,请予修正："), names);
    }

    // The task makes a class group of all classes, one per grade and one per
    // campus, and a teacher group of all teachers, of the head teachers and
    // one per grade; a class, campus or teacher of such a name could not be
    // made beside it.
    bool checkGroupNames()
    {
        QStringList bans;
        for (const TNTKBan *ban : m.Bans.Items())
            if (m.CheckBanGroupNameInner(ban->Name))
                bans.append(ban->Name);
        if (!bans.isEmpty())
            return refuseList(msg, q(u"以下班级名称与班级组重名,请予修正："), bans);
        QStringList xiaos;
        // The task makes one class group per grade and one per campus, so a campus named like a
        // grade is refused.
        for (const QString &xiao : m.Xiaos)
            if (m.Grades.contains(xiao))
                xiaos.append(xiao);
        if (!xiaos.isEmpty())
            return refuseList(msg, q(u"以下校区名称与年级重名,请予修正："), xiaos);
        QStringList teachers;
        for (const TNTKTeacher *teacher : m.Teachers.Items())
            if (teacher->Name == u"所有教师" || teacher->Name == u"班主任" || m.Grades.contains(teacher->Name))
                teachers.append(teacher->Name);
        return teachers.isEmpty() || refuseList(msg, q(u"以下教师名称与教师组重名,请予修正："), teachers);
    }

    bool checkZhurens()
    {
        QStringList lines;
        // Each line names the class and its head teacher.
        for (const TNTKBan *ban : m.Bans.Items())
            if (!ban->Zhuren.isEmpty() && !ban->CheckZhurenCourses())
                lines.append(ban->Name + u' ' + ban->Zhuren);
        return lines.isEmpty() || refuseList(msg, q(u"请正确填写以下班主任任课信息："), lines);
    }

    bool decideCoursubs()
    {
        for (TNTKCourse *course : m.Courses.Items()) {
            QString mark;
            // The graded rule applies as soon as any class has a grade, which the all-or-none
            // check made true for every class.
            const bool ok = m.Graded() ? course->DecideCoursubs_Graded(mark) : course->DecideCoursubs_NoGrade(mark);
            if (!ok)
                return refuse(msg, q(u"科目\"") + course->Name + q(u"\"的分设标记\"") + mark
                                       + q(u"\"与其它分设重名,请勿以数字命名年级!"));
        }
        return true;
    }
};

// ---- Settings sheets -----------------------------------------------------------------

// What differs between the class and the teacher settings sheet.
struct SettingsSheet {
    // Chooses the class or teacher group-name rules and inner-name check.
    bool forBans;
    QString noun;      // 班级 / 教师
    // Empty for the teacher sheet, so its boxes have no caption.
    QString caption;   // of the header and priority boxes
};

// Row 1 holds the headers, matched ASCII case-insensitively among the cells before the first empty
// one. Only the name column is required, and object rows run from row 2 to the first empty name.
template <typename TItem, typename TItems>
bool readSettingsSheet(const SettingsSheet &s, const TNTKSheetCells &c, TNTKO &m, TItems &items, TNTKSheetMsg &msg)
{
    int colName = -1, colPriority = -1, colGroups = -1;
    const bool hasName = FindCellAtRow(c, 1, q(u"名称"), colName);
    const bool hasPriority = FindCellAtRow(c, 1, q(u"优先级"), colPriority);
    const bool hasGroups = FindCellAtRow(c, 1, q(u"自定义组别"), colGroups);
    if (!hasName) {
        TErrors e;
        e.Add(q(u"必要字段缺失"), q(u"名称"));
        msg = TNTKSheetMsg{s.caption, e.ToText(), true, -1, -1};
        return false;
    }

    // The listed objects move to the front, in sheet order.
    int listed = 0;
    for (int row = 2; row < c.Rows() && !c.Norm(colName, row).isEmpty(); ++row) {
        const QString name = c.Norm(colName, row);
        TItem *item = items.Find(name);
        // Every name must already come from the overall plan.
        if (!item)
            return refuse(msg, q(u"总体规划表中未发现该") + s.noun + u':' + name, colName, row);
        // Attached is set by AttachedMark, so a second row for the same object is refused.
        if (item->Attached)
            return refuse(msg, s.noun + q(u"设置重复:") + name, colName, row);
        // The object goes to position row - 2, the count listed so far. Afterwards
        // Items()[0..listed-1] are the listed objects in sheet order, which is why the loops below
        // pair Items()[i] with row i + 2. Example: if row 2 names the fifth class, it is exchanged
        // with the first.
        item->AttachedMark(row - 2);
        ++listed;
    }

    // Priorities and groups are read for the listed objects only: the rows
    // below the list belong to no object.
    if (hasPriority)
        for (int i = 0; i < listed; ++i) {
            const int row = i + 2;
            DGType g;
            // A cell that TryParseString cannot read is refused with the cell's [column,row]
            // reference.
            if (!g.TryParseString(c.Norm(colPriority, row), q(u"中"))) {
                msg = TNTKSheetMsg{s.caption, q(u"\"优先级\"栏目填写不正确:") + GetXLS单元格指示(colPriority, row),
                                   true, colPriority, row};
                return false;
            }
            items.Items()[i]->Priority = g;
        }

    if (hasGroups)
        for (int i = 0; i < listed; ++i) {
            const int row = i + 2;
            TItem *item = items.Items()[i];
            const QString cell = c.Norm(colGroups, row);
            TError2 e;
            // Each comma piece is checked in turn: a repeat for this object, an illegal name, a
            // built-in group name, then an object's name. Every problem is collected, and valid
            // pieces are added even when a later one fails.
            for (const QString &group : SplitByChar(cell, u',')) {
                if (item->GroupsCustom.contains(group))
                    e.AddDetail(q(u"自定义") + s.noun + q(u"组填写重复"));
                else if (!(s.forBans ? ntk_names::CheckBanGroupName(group) : ntk_names::CheckTeacherGroupName(group)))
                    e.AddDetail(q(u"自定义") + s.noun + q(u"组命名非法"));
                else if (s.forBans ? m.CheckBanGroupNameInner(group) : m.CheckTeacherGroupNameInner(group))
                    e.AddDetail(s.noun + q(u"自定义组别不允许命名为“") + group + q(u"”"));
                else if (items.Find(group))
                    e.AddDetail(q(u"自定义") + s.noun + q(u"组别不允许与") + s.noun + q(u"重名"));
                else
                    item->AddGroupCustom(group);
            }
            if (e.Checked()) {
                // The headline is the cell's reference, and the collected problems are the details
                // below it.
                e.SetKeynote(GetXLS单元格指示(colGroups, row));
                return refuse(msg, e.Text(), colGroups, row);
            }
        }
    return true;
}

// ---- Time sheets ----------------------------------------------------------------------

bool readTimeSheet(TNTKSheetKind kind, const TNTKSheetCells &c, TNTKO &m, TNTKSheetMsg &msg)
{
    // Blocks stack down the sheet, P + 3 rows each: the head, the header, P period rows and a
    // spacer. Example: with P = 8 the blocks start at rows 1, 12 and 23, and the first empty
    // column-1 cell at a block start ends the sheet.
    const TTimaking &t = m.Timaking;
    const int P = t.F一天节数Total;
    const int D = t.Fddnum;
    QStringList heads;
    for (int start = 1; start < c.Rows() && !c.Norm(1, start).isEmpty(); start += P + 3) {
        // 1, 2: the head and its block.
        const QString head = c.Norm(1, start);
        bool legal = false;
        QString illegal;
        switch (kind) {
        case TNTKSheetKind::科目指定时间不排课:
            legal = m.CheckCourseX合法(head);
            illegal = q(u"科目(分型)标识非法:");
            break;
        case TNTKSheetKind::教师指定时间不排课:
            legal = m.CheckTeacherX合法(head);
            illegal = q(u"教师或教师组标识非法:");
            break;
        // The pre-scheduling sheet also names classes or class groups, so it shares the class
        // check.
        default:
            legal = m.CheckBanX合法(head);
            illegal = q(u"班级或班级组标识非法:");
            break;
        }
        if (!legal)
            return refuse(msg, illegal + head, 1, start);
        // A repeat is refused here, before the table's Add would raise on it.
        if (heads.contains(head))
            return refuse(msg, q(u"标识重复:") + head, 1, start);
        heads.append(head);
        TDArray<THArray<TGYR>> *marks = nullptr;
        switch (kind) {
        case TNTKSheetKind::科目指定时间不排课: marks = &m.科目指定时间不排课.Add(head)->DAHArray_GYR; break;
        case TNTKSheetKind::班级指定时间不排课: marks = &m.班级指定时间不排课.Add(head)->DAHArray_GYR; break;
        case TNTKSheetKind::教师指定时间不排课: marks = &m.教师指定时间不排课.Add(head)->DAHArray_GYR; break;
        // A pre-scheduling block keeps only its head, so marks stays nullptr and step 5 is
        // skipped; its header and period keys are still checked.
        default: m.班级指定时间预排课.Add(head); break;
        }

        // 3. The header: the key column and one column per day title.
        QStringList details;
        int keyCol = -1;
        // All header problems are gathered before refusing.
        if (!FindCellAtRow(c, start + 1, q(u"节次"), keyCol))
            details.append(q(u"关键列缺失"));
        // Day columns are found by title, so the sheet may order them freely; dayCols follows
        // FDayTitleArray.
        QList<int> dayCols(D, -1);
        for (int d = 0; d < D; ++d)
            if (!FindCellAtRow(c, start + 1, t.FDayTitleArray[d], dayCols[d]))
                details.append(q(u"日次列缺失:") + t.FDayTitleArray[d]);
        if (!details.isEmpty())
            return refuseLines(msg, details, 1, start + 1);

        // 4. The period keys, each period's row recorded.
        QList<int> hourRows(P, -1);
        for (int row = start + 2; row < c.Rows() && !c.Norm(keyCol, row).isEmpty(); ++row) {
            const QString label = c.Norm(keyCol, row);
            int h = -1;
            // Each label is parsed against the day's period list. Rows may come in any order,
            // since the row of each period is recorded.
            if (!THour::CheckUIString节序(t.F一天节数SArray, label, h) || h < 0 || h >= P)
                details.append(q(u"节次标识非法:") + label);
            else if (hourRows[h] >= 0)
                details.append(q(u"节次重复:") + label);
            else
                hourRows[h] = row;
        }
        // Every period of the day must have a row.
        for (int h = 0; h < P; ++h)
            if (hourRows[h] < 0)
                details.append(q(u"某些节次缺失:") + THour::IndexToID(t.F一天节数SArray, h));
        if (!details.isEmpty())
            return refuseLines(msg, details, keyCol, start + 2);

        // 5. The marks, at the row each period was found on.
        if (!marks)
            continue;
        for (int h = 0; h < P; ++h)
            for (int d = 0; d < D; ++d) {
                const QString mark = c.Norm(dayCols[d], hourRows[h]);
                TGYR level;
                // Empty is G, 不排 is Y and !不排 is R; any other mark is refused, quoting the raw
                // cell.
                if (mark.isEmpty())
                    level = EType::G;
                else if (mark == q(u"不排"))
                    level = EType::Y;
                else if (mark == q(u"!不排"))
                    level = EType::R;
                else
                    return refuse(msg, q(u"不排标识非法:") + c.Cell(dayCols[d], hourRows[h]), dayCols[d], hourRows[h]);
                (*marks)(d, h) = level;
            }
    }
    return true;
}

} // namespace

// ---- Sheet table ----------------------------------------------------------------------

const QList<TNTKSheetInfo> &NTKSheetInfos()
{
    // NTKSheetInfoOf indexes this list by int(kind), so its order must follow the enum's.
    static const QList<TNTKSheetInfo> infos = {
        {TNTKSheetKind::总体规划, QString(), q(u"总体规划"), q(u"总体规划"), 30, 2000, q(u"请正确导入“总体规划”!")},
        {TNTKSheetKind::班级设置, q(u"班级设置"), q(u"班级设置"), q(u"班级"), 10, 200, q(u"请正确导入“班级”设置!")},
        {TNTKSheetKind::教师设置, q(u"教师设置"), q(u"教师设置"), q(u"教师"), 30, 1000, q(u"请正确导入“教师”设置!")},
        {TNTKSheetKind::班级指定时间预排课, q(u"指定时间预排课"), q(u"指定时间预排课"), q(u"指定时间预排课"), 30, 2000,
         q(u"请正确导入“班级指定时间预排课”!")},
        {TNTKSheetKind::科目指定时间不排课, q(u"科目指定时间不排课"), q(u"科目指定时间不排课"), q(u"科目指定时间不排课"), 30,
         2000, q(u"请正确导入“科目指定时间不排课”!")},
        {TNTKSheetKind::班级指定时间不排课, q(u"班级指定时间不排课"), q(u"班级指定时间不排课"), q(u"班级指定时间不排课"), 30,
         2000, q(u"请正确导入“班级指定时间不排课”!")},
        {TNTKSheetKind::教师指定时间不排课, q(u"教师指定时间不排课"), q(u"教师指定时间不排课"), q(u"教师指定时间不排课"), 30,
         2000, q(u"请正确导入“教师指定时间不排课”!")},
    };
    return infos;
}

const TNTKSheetInfo &NTKSheetInfoOf(TNTKSheetKind kind) { return NTKSheetInfos()[int(kind)]; }

// ---- Cells ---------------------------------------------------------------------------------

TNTKSheetCells::TNTKSheetCells(int cols, int rows)
    : FCols(std::max(cols, 0)), FRows(std::max(rows, 0)), FTexts(qsizetype(FCols) * FRows)
{
}

TNTKSheetCells TNTKSheetCells::FromSheetRows(const QVector<QStringList> &rows, int minCols, int minRows)
{
    // Input row r goes to sheet row r + 1 and item col to column col + 1, leaving row 0 and column
    // 0 empty so that indices match the sheets' 1-based ones. Example: 3 rows of 5 cells with no
    // minimum give 6 columns and 4 rows.
    int cols = minCols;
    for (const QStringList &r : rows)
        cols = std::max(cols, int(r.size()) + 1);
    TNTKSheetCells cells(cols, std::max(minRows, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 0; col < rows[r].size(); ++col)
            cells.SetCell(col + 1, r + 1, rows[r][col]);
    return cells;
}

QString TNTKSheetCells::Cell(int col, int row) const
{
    // An out-of-range read gives an empty cell, so scans that run past the end stop there.
    if (col < 0 || row < 0 || col >= FCols || row >= FRows)
        return QString();
    // Cells are stored row-major.
    return FTexts[qsizetype(row) * FCols + col];
}

void TNTKSheetCells::SetCell(int col, int row, const QString &text)
{
    // An out-of-range write raises instead.
    if (col < 0 || row < 0 || col >= FCols || row >= FRows)
        raise("TNTKSheetCells.SetCell");
    FTexts[qsizetype(row) * FCols + col] = text;
}

QString TNTKSheetCells::Norm(int col, int row) const
{
    QString t = Cell(col, row);
    // Readers compare the normalised text, never the raw cell.
    NormalizeInputText(t, true);
    return t;
}

// ---- Shared operations ---------------------------------------------------------------

QString SSGColToXLSColTitle(int col)
{
    // Column 0 has no spreadsheet title, so it raises.
    if (col <= 0)
        raise("TNTKGrid.SSGColToXLSColTitle");
    return InttoAABBCC(col);
}

QString GetXLS单元格指示(int col, int row)
{
    // Example form: [title,row], with the title from SSGColToXLSColTitle.
    return u'[' + SSGColToXLSColTitle(col) + u',' + QString::number(row) + u']';
}

bool FindCellAtRow(const TNTKSheetCells &cells, int row, const QString &byText, int &aCol)
{
    // The search starts at column 1 and stops at the first empty cell, so a header after a gap is
    // never found.
    for (int col = 1; col < cells.Cols(); ++col) {
        const QString t = cells.Norm(col, row);
        if (t.isEmpty())
            return false;
        if (asciiEqualsIgnoreCase(t, byText)) {
            aCol = col;
            return true;
        }
    }
    return false;
}

bool CheckNTKSheet(TNTKSheetKind kind, const TNTKSheetCells &cells, TNTKO &model, TNTKSheetMsg &msg)
{
    // msg is cleared first, so a success leaves it empty.
    msg = TNTKSheetMsg();
    switch (kind) {
    case TNTKSheetKind::总体规划: return OverallPlanReader(cells, model, msg).Read();
    case TNTKSheetKind::班级设置:
        // The class sheet uses 班级 as both noun and caption, and the teacher sheet has no caption.
        return readSettingsSheet<TNTKBan>({true, q(u"班级"), q(u"班级")}, cells, model, model.Bans, msg);
    case TNTKSheetKind::教师设置:
        return readSettingsSheet<TNTKTeacher>({false, q(u"教师"), QString()}, cells, model, model.Teachers, msg);
    // Every remaining kind is a time sheet.
    default: return readTimeSheet(kind, cells, model, msg);
    }
}

} // namespace pk
