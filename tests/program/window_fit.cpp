#include "window_fit.h"
#include "studio/boards/pool_board.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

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
        } else if (label->buddy()) {
            // A label with a buddy shows its mnemonic underlined, not "&".
            text = plain(text);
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
        // Without an icon the text shows whatever the style says.
        if (tool->text().isEmpty() || (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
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
        // A menu without a part of its own has its arrow drawn at the
        // button's right end, over the text centred in the whole button: the
        // text keeps clear of it only with the arrow's room on either side.
        if (tool->menu() && tool->popupMode() != QToolButton::MenuButtonPopup)
            room -= 2 * tool->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, tool);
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

} // namespace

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
