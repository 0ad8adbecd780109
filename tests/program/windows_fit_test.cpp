// Every window of the program, opened as a user opens it, at its first size:
// no visible button, label, check box, tab, grid column title (also those
// reached by scrolling) or class caption of a pool tile shows less than its
// whole text in the installed fonts.

#include "program_windows.h"
#include "app/ui/command.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/scheduling_engine.h"
#include "app/ui/window_hooks.h"
#include "constraints/constraint_windows.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "editors/editor_windows.h"
#include "model/inst.h"
#include "reports/report_windows.h"
#include "school_gen.h"
#include "studio/boards/engine_move_port.h"
#include "studio/boards/pool_board.h"
#include "studio/studio_tab.h"
#include "wizard/new_task_wizard.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using namespace pk;

namespace {

QString plain(QString text)
{
    // Mnemonic markers take no room.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(u'\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// The room a widget gives its text, and the text's width; room < 0: not checked.
struct Fit {
    QString text;
    int need = 0;
    int room = -1;
};

Fit fitOf(QWidget *w)
{
    const QFontMetrics fm(w->font());
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || label->wordWrap())
            return {};
        QString text = label->text();
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return {text, widest(fm, text), label->contentsRect().width() - 2 * label->margin() - indent};
    }
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        const int room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).width();
        return {plain(box->text()), widest(fm, plain(box->text())) + (box->icon().isNull() ? 0 : box->iconSize().width() + 4),
                box->text().isEmpty() ? -1 : room};
    }
    if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        opt.text = radio->text();
        const int room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio).width();
        return {plain(radio->text()), widest(fm, plain(radio->text())), radio->text().isEmpty() ? -1 : room};
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        if (button->menu())
            opt.features |= QStyleOptionButton::HasMenu;
        int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
        if (button->menu())
            room -= button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return {plain(button->text()), widest(fm, plain(button->text())) + icon, room};
    }
    if (auto *tool = qobject_cast<QToolButton *>(w)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        // The style draws the text inside the button's own part less its
        // frame; beside an icon, right of it; under an icon, the full width.
        QStyleOptionToolButton opt;
        opt.initFrom(tool);
        opt.subControls = QStyle::SC_ToolButton;
        if (tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup) {
            opt.subControls |= QStyle::SC_ToolButtonMenu;
            opt.features |= QStyleOptionToolButton::MenuButtonPopup;
        }
        const QRect part = tool->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, tool);
        int room = part.width() - 2 * tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, tool);
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            room -= tool->iconSize().width() + 4;
        return {plain(tool->text()), widest(fm, plain(tool->text())), room};
    }
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (group->title().isEmpty())
            return {};
        return {plain(group->title()), widest(fm, plain(group->title())), group->width() - 8};
    }
    return {};
}

// The column titles of a grid, every section that is not hidden, wherever
// the scroll stands. A title's lines fit its section less the header's
// margins; the first row of a title of two rows ("common|sub" or two lines)
// may instead span the run of adjacent sections that share it.
void headerCuts(const QString &where, QHeaderView *header, QStringList &cuts)
{
    QAbstractItemModel *model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const auto titleOf = [&](int logical) {
        QString title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        return title.replace(u'|', u'\n').split(u'\n');
    };
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QStringList lines = titleOf(logical);
        const QVariant fontData = model->headerData(logical, Qt::Horizontal, Qt::FontRole);
        const QFontMetrics fm(fontData.canConvert<QFont>() ? fontData.value<QFont>() : header->font());
        int room = header->sectionSize(logical) - 2 * margin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            room -= header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
        for (int i = 0; i < lines.size(); ++i) {
            int lineRoom = room;
            if (i == 0 && lines.size() > 1) {
                // The run of visible neighbours with the same first line.
                const int at = header->visualIndex(logical);
                int first = at, last = at;
                const auto sameHead = [&](int visual) {
                    const int l = header->logicalIndex(visual);
                    const QStringList t = titleOf(l);
                    return !header->isSectionHidden(l) && t.size() > 1 && t.first() == lines.first();
                };
                while (first > 0 && sameHead(first - 1))
                    --first;
                while (last < header->count() - 1 && sameHead(last + 1))
                    ++last;
                lineRoom = -2 * margin;
                for (int v = first; v <= last; ++v)
                    if (!header->isSectionHidden(header->logicalIndex(v)))
                        lineRoom += header->sectionSize(header->logicalIndex(v));
                if (first != at)
                    continue; // the run's first section speaks for it
            }
            const int need = fm.horizontalAdvance(lines[i]);
            if (need > lineRoom)
                cuts.append(QStringLiteral("%1: column title \"%2\" needs %3 px, has %4")
                                .arg(where, lines[i])
                                .arg(need)
                                .arg(lineRoom));
        }
        // Every line of the title in the header's height.
        const int needHeight = fm.height() * int(lines.size()) + 2 * margin;
        if (needHeight > header->height())
            cuts.append(QStringLiteral("%1: column title \"%2\" needs %3 px high, has %4")
                            .arg(where, lines.join(u' '))
                            .arg(needHeight)
                            .arg(header->height()));
    }
}

// The class captions of the pool's tiles, in the rectangles and fonts they
// are painted in: the whole line box in height, the text in width.
void poolCuts(const QString &where, 候表::TScrb *pool, QStringList &cuts)
{
    QSet<QString> told;
    for (const auto &agent : pool->PicAgents())
        for (const 候表::TTileCaption &c : pool->Captions(agent.get())) {
            const QFontMetrics fm(c.Font);
            const QSize need(fm.horizontalAdvance(c.Text), fm.height());
            if ((need.width() > c.Rect.width() || need.height() > c.Rect.height()) && !told.contains(c.Text)) {
                told.insert(c.Text);
                cuts.append(QStringLiteral("%1: pool caption \"%2\" needs %3 × %4 px, has %5 × %6")
                                .arg(where, c.Text)
                                .arg(need.width())
                                .arg(need.height())
                                .arg(c.Rect.width())
                                .arg(c.Rect.height()));
            }
        }
}

// Every cut text of the window, one line each.
QStringList cutTexts(QWidget *window)
{
    QStringList cuts;
    const QString where = window->metaObject()->className() + (window->windowTitle().isEmpty()
                                                                   ? QString()
                                                                   : QStringLiteral(" \"") + window->windowTitle() + u'"');
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto *bar = qobject_cast<QTabBar *>(w)) {
            const QFontMetrics fm(bar->font());
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QString text = plain(bar->tabText(i));
                const int need = fm.horizontalAdvance(text);
                // The style's horizontal padding of a tab is not room for text.
                const int room =
                    bar->tabRect(i).width() - bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
                if (need > room)
                    cuts.append(QStringLiteral("%1: tab \"%2\" needs %3 px, has %4").arg(where, text).arg(need).arg(room));
            }
            continue;
        }
        if (auto *header = qobject_cast<QHeaderView *>(w)) {
            headerCuts(where, header, cuts);
            continue;
        }
        if (auto *pool = dynamic_cast<候表::TScrb *>(w)) {
            poolCuts(where, pool, cuts);
            continue;
        }
        const Fit f = fitOf(w);
        if (f.room >= 0 && f.need > f.room)
            cuts.append(QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5")
                            .arg(where, QString::fromLatin1(w->metaObject()->className()), f.text)
                            .arg(f.need)
                            .arg(f.room));
    }
    return cuts;
}

// A picture of the window as first shown, kept in the build folder's
// artefacts (windows-<n>.png, numbered in the order they came) to be looked at.
void keepPicture(QWidget *window)
{
    static int shown = 0;
    QDir().mkpath(QStringLiteral(PAIKE_ARTEFACT_DIR));
    window->grab().save(QStringLiteral(PAIKE_ARTEFACT_DIR "/windows-%1.png").arg(++shown, 2, 10, QChar(u'0')));
}

// Looks at every modal window that comes up, once, at its first size, then
// closes it.
class ModalWatcher {
public:
    ModalWatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    QStringList cuts;
    QStringList seen;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // Marked on the window itself: a new dialog may take the address of
        // one closed before.
        if (!w->property("fitLookedAt").toBool()) {
            w->setProperty("fitLookedAt", true);
            seen.append(QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle());
            cuts.append(cutTexts(w));
            keepPicture(w);
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
        if (w->isVisible())
            w->hide();
    }

    QTimer m_timer;
};

class WindowsFit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterProgramWindows();
    }

    ScopedSignIn signIn{QStringLiteral("tester"), pkgen::samplePayload()};
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
};

// The sign-in windows, the main window before and with a task, and every
// window its menus open (more than 40 come up modal), each at its first size.
TEST_F(WindowsFit, NoTextIsCutAtTheWindowsFirstSize)
{
    QStringList cuts;
    QStringList opened;
    {
        TCuLoginForm login(nullptr, TLocalInfoRemember{}, QStringLiteral("Bexalo"));
        login.show();
        cuts += cutTexts(&login);
        TcuUPRememberForm remember(nullptr, TLocalInfoRemember{}, QString(), QString());
        remember.show();
        cuts += cutTexts(&remember);
    }

    auto window = std::make_unique<TMainForm>();
    window->show();
    QCoreApplication::processEvents();
    cuts += cutTexts(window.get());

    pkgen::TSchoolSpec spec;
    spec.Bans = 6;
    spec.Grades = 2;
    std::unique_ptr<TInst> school = pkgen::makeSchool(spec);
    school->FName = QStringLiteral("一中");
    // A task taken up for work, as one opened from the archive is: the
    // editors refuse a dormant one.
    school->FLiving = true;
    window->ShowTask(std::move(school));
    QCoreApplication::processEvents();
    cuts += cutTexts(window.get());
    keepPicture(window.get());

    // Every menu command that opens a window, as the user finds it.
    const char *captions[] = {
        "任务基本信息", "日次设置", "节次起止时间", "科目", "班级", "班级组", "教师", "教师组", "场地", "各班教学计划",
        "合班课", "互斥教师", "班级指定时间预排", "教师指定时间预排", "班级指定时间不排课", "科目指定时间不排课",
        "教师指定时间不排课", "场地指定时间不排课", "指定时间不排节连课", "班级任意时间课数分布",
        "教师任意时间课数分布", "任意时间节连次数分布", "捆绑组合联排", "排课优化调节", "空课教师查询", "有课教师查询",
        "教师课时综合统计", "教师各日课时分布", "教师各时课时分布", "科目课时分布统计", "修改密码", "排课存档管理",
        "数据存储位置", "关于", "留言", "打开任务", "新建排课(Excel一键导入)",
        "编排当前所选课(其它保持不动)", "撤销当前所选课(其它保持不动)", "自动排课（任意班级,自定义方式）",
        "撤销排课（任意班级,自定义方式）", "班级分课表..", "教师分课表..", "场地分课表..", "班级课表（所有）",
        "班级课表（选择..）", "教师课表（选择..）", "课表输出是否包含教师", "导出结果"};
    ModalWatcher watcher;
    for (const char *caption : captions) {
        QAction *a = window->Action(QString::fromUtf8(caption));
        if (!a || !a->isEnabled()) {
            opened.append(QString::fromUtf8(caption) + QStringLiteral(" (not available)"));
            continue;
        }
        RunCommand([a] { a->trigger(); });
        QCoreApplication::processEvents();
        opened.append(QString::fromUtf8(caption));
    }
    cuts += watcher.cuts;
    window.reset();
    EXPECT_EQ(currentTask(), nullptr);

    QStringList said;
    for (const RecordingNotifier::Message &m : notes.messages)
        said << m.text;
    EXPECT_GT(watcher.seen.size(), 40) << "windows seen: " << watcher.seen.join(u'|').toStdString()
                                       << "\nmessages: " << said.join(u'|').toStdString()
                                       << "\ncommands: " << opened.join(u'|').toStdString();
    RecordProperty("windows", int(watcher.seen.size()));
    std::printf("%d windows looked at: %s\n", int(watcher.seen.size()), qPrintable(watcher.seen.join(u'|')));
    EXPECT_TRUE(cuts.isEmpty()) << cuts.size() << " texts cut:\n" << cuts.join(u'\n').toStdString();
}

} // namespace
