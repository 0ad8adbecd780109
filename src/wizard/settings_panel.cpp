/*
 * Implements TButtonEdit and the wizard's settings panel. TButtonEdit is a read-only line edit
 * with a '…' button, and its OnOpen runs from the button or from a double click on the text. The
 * panel holds combo boxes for the school kind, the cycle and the four day-part counts, a rest-time
 * field with a preset menu, and button edits that open the calendar dialogs. FDH作息表 follows the
 * day count and the hours per day through ChangeDNUM and ChangeHNUM. The FHanded flags mark fields
 * the user has set, so defaults and GuessSettingsFromFileName change only the others.
 */
#include "wizard/settings_panel.h"

#include "app/widgets/menu_arrow.h"
#include "core/calendar.h"
#include "core/notifier.h"
#include "wizard/calendar_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace pk::wizard {

// ---- Button edit ---------------------------------------------------------------------------

TButtonEdit::TButtonEdit(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    FEdit = new QLineEdit(this);
    // Read-only, so the text changes only through whatever OnOpen opens.
    FEdit->setReadOnly(true);
    FButton = new QToolButton(this);
    FButton->setText(QStringLiteral("…"));
    layout->addWidget(FEdit, 1);
    layout->addWidget(FButton);
    FEdit->installEventFilter(this);
    connect(FButton, &QToolButton::clicked, this, [this] {
        if (OnOpen)
            OnOpen();
    });
}

bool TButtonEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEdit && event->type() == QEvent::MouseButtonDblClick) {
        if (OnOpen)
            OnOpen();
        // The double click is consumed so that the edit does not also select a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Opens a field's dialog on a double click.
class DoubleClickFilter : public QObject {
public:
    // Parented to the watched edit, so it is deleted along with it.
    DoubleClickFilter(QObject *parent, std::function<void()> open) : QObject(parent), FOpen(std::move(open)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A double click on any watched object opens the dialog; the filter is installed on the
        // rest-time field only.
        if (event->type() == QEvent::MouseButtonDblClick) {
            FOpen();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOpen;
};

} // namespace

// ---- The panel ------------------------------------------------------------------------------

TWizardSettingsPanel::TWizardSettingsPanel(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    auto label = [&](const QString &text, int row, int col) { grid->addWidget(new QLabel(text, this), row, col); };

    ed学校类型 = new QComboBox(this);
    for (TSchoolKind k : TSchoolKindHelper::All())
        ed学校类型->addItem(TSchoolKindHelper::ToName(k));
    // No school kind at first: SchoolKind() gives none until the user or a guess picks one, and
    // ValidateNewTask refuses that.
    ed学校类型->setCurrentIndex(-1);
    label(QStringLiteral("学校类型"), 0, 0);
    grid->addWidget(ed学校类型, 0, 1);

    ed排课周期 = new QComboBox(this);
    ed排课周期->addItems(CycleTexts());
    ed排课周期->setCurrentIndex(int(TCycle::大周循环));
    label(QStringLiteral("排课周期"), 0, 2);
    grid->addWidget(ed排课周期, 0, 3);

    for (int part = 0; part < 4; ++part) {
        const TDayPart &dp = DayParts()[size_t(part)];
        QComboBox *box = new QComboBox(this);
        for (int n = dp.Min; n <= dp.Max; ++n)
            box->addItem(QString::number(n));
        // Item i stands for Min + i periods; for example, with Min 0 a default of 4 selects index
        // 4. Count() and SelectCount() use the same offset.
        box->setCurrentIndex(dp.Default - dp.Min);
        ed一天节数[size_t(part)] = box;
        // Parts 0 and 1 share row 1 and parts 2 and 3 share row 2, each as a label and box pair.
        label(dp.Label, 1 + part / 2, (part % 2) * 2);
        grid->addWidget(box, 1 + part / 2, (part % 2) * 2 + 1);
        // activated fires only on a user's pick, not on setCurrentIndex, so SelectCount during a
        // guess does not mark the count as set by hand.
        connect(box, &QComboBox::activated, this, [this, part] { CountChanged(part); });
    }

    auto *restRow = new QHBoxLayout();
    restRow->setSpacing(1);
    // Starts as k待定, which ValidateNewTask refuses until a preset or the dialog sets the rest
    // time.
    ed公休时间 = new QLineEdit(k待定, this);
    ed公休时间->setReadOnly(true);
    ed公休时间->setToolTip(QStringLiteral("双击详细自定义非常规的公休情形（如周日上晚自习、周三下午休息等）"));
    ed公休时间->installEventFilter(new DoubleClickFilter(ed公休时间, [this] { OpenRestDialog(); }));
    cmb公休时间 = new QToolButton(this);
    cmb公休时间->setText(QStringLiteral("▼"));
    cmb公休时间->setPopupMode(QToolButton::InstantPopup);
    FRestMenu = new QMenu(cmb公休时间);
    cmb公休时间->setMenu(FRestMenu);
    KeepTextClearOfMenuArrow(cmb公休时间, {cmb公休时间->text()});
    // The presets depend on the cycle: the list is made when it opens.
    connect(FRestMenu, &QMenu::aboutToShow, this, [this] {
        FRestMenu->clear();
        const QStringList texts = RestPresetTexts();
        for (int i = 0; i < texts.size(); ++i)
            FRestMenu->addAction(texts[i], this, [this, i] { PickRestPreset(i); });
    });
    restRow->addWidget(ed公休时间, 1);
    restRow->addWidget(cmb公休时间);
    label(QStringLiteral("公休时间"), 3, 0);
    grid->addLayout(restRow, 3, 1, 1, 3);

    auto buttonEdit = [&](const QString &caption, const QString &text, const QString &hint, int row, int col,
                          void (TWizardSettingsPanel::*open)()) {
        auto *e = new TButtonEdit(this);
        e->setText(text);
        e->Edit()->setToolTip(hint);
        // Pointer to member, so each edit opens its own dialog method.
        e->OnOpen = [this, open] { (this->*open)(); };
        label(caption, row, col);
        grid->addWidget(e, row, col + 1);
        return e;
    };
    ed补课日次 = buttonEdit(QStringLiteral("补课日次"), k无, QStringLiteral("仅当需要排补课时启用，否则不必设置"), 4, 0,
                            &TWizardSettingsPanel::OpenMakeUpDialog);
    ed大课间 = buttonEdit(QStringLiteral("大课间"), k无,
                          QStringLiteral("仅当存在某些节次间隔较长（午饭晚饭时间除外，如上午课间操）时启用，否则不必设置"), 4, 2,
                          &TWizardSettingsPanel::OpenLongBreakDialog);
    ed好及最好节次 = buttonEdit(QStringLiteral("教学效果好/最好的节次"), QStringLiteral("1(最好),2(最好),3,5"), QString(), 5,
                                0, &TWizardSettingsPanel::OpenGoodPeriodsDialog);
    ed同嫌节次 = buttonEdit(QStringLiteral("都嫌弃的节次"), QStringLiteral("4"), QString(), 5, 2,
                            &TWizardSettingsPanel::OpenDislikedDialog);

    // Again only activated is connected, so a file-name guess never counts as the user's choice.
    connect(ed学校类型, &QComboBox::activated, this, [this] { FHanded学校类型 = true; });
    connect(ed排课周期, &QComboBox::activated, this, [this] {
        FHanded排课周期 = true;
        CycleChanged();
    });

    // The table starts with every cell working, sized to the default cycle and counts.
    FDH作息表 = TDH作息表::Create全作(Days(), HoursPerDay());
}

std::optional<TSchoolKind> TWizardSettingsPanel::SchoolKind() const
{
    const int i = ed学校类型->currentIndex();
    if (i < 0)
        return std::nullopt;
    // The box lists TSchoolKindHelper::All() in order, so the index maps straight back.
    return TSchoolKindHelper::All()[size_t(i)];
}

int TWizardSettingsPanel::Count(int part) const
{
    const int i = ed一天节数[size_t(part)]->currentIndex();
    // -1 marks a part with no selection.
    return i < 0 ? -1 : DayParts()[size_t(part)].Min + i;
}

std::array<int, 4> TWizardSettingsPanel::Counts() const { return {Count(0), Count(1), Count(2), Count(3)}; }

int TWizardSettingsPanel::HoursPerDay() const
{
    int total = 0;
    // An unselected part counts as zero here.
    for (int n : Counts())
        total += std::max(n, 0);
    return total;
}

TDArray<QChar> TWizardSettingsPanel::DayIDs() const { return TDay::FNS_TO_IDArray(WeekCode(), Days(), FDayIDs); }

TDArray<QString> TWizardSettingsPanel::DayTitles() const
{
    return TDay::FNS_TO_TitleArray(WeekCode(), Days(), FDayTitles);
}

void TWizardSettingsPanel::ShowRestOverview() { ed公休时间->setText(FDH作息表.Get公休概述Overview(DayIDs())); }

// Unlike PeriodsChanged, this always writes the overview, so a user's cycle pick replaces the k待定
// text.
void TWizardSettingsPanel::CycleChanged()
{
    FDH作息表.ChangeDNUM(Days());
    ShowRestOverview();
    // Make-up days named by the old cycle's day IDs are dropped.
    ed补课日次->setText(MakeUpDaysToText(MakeUpDaysFromText(ed补课日次->text(), DayIDs()), DayIDs()));
}

void TWizardSettingsPanel::CountChanged(int part)
{
    FHanded一天节数[size_t(part)] = true;
    PeriodsChanged();
    // Only the morning and afternoon counts feed the good periods. The disliked default uses the
    // morning count but is refreshed for a change in any part.
    if (part == 1 || part == 2)
        DefaultGoodPeriods();
    DefaultDislikedPeriods();
}

void TWizardSettingsPanel::PeriodsChanged()
{
    FDH作息表.ChangeHNUM(HoursPerDay());
    // k待定 stays until the rest time has been set.
    if (ed公休时间->text() != k待定)
        ShowRestOverview();
}

void TWizardSettingsPanel::DefaultGoodPeriods()
{
    // Defaults apply only while the user has not confirmed the dialog.
    if (!FHanded好及最好节次)
        ed好及最好节次->setText(GoodPeriodsToText(wizard::DefaultGoodPeriods(Count(1), Count(2))));
}

void TWizardSettingsPanel::DefaultDislikedPeriods()
{
    if (!FHanded同嫌节次)
        ed同嫌节次->setText(ItemsToField(wizard::DefaultDislikedPeriods(Count(1))));
}

// The custom entry always comes last, after the presets for the current day count.
QStringList TWizardSettingsPanel::RestPresetTexts() const { return RestPresets(Days()) << k详细自定义; }

void TWizardSettingsPanel::ApplyRestPreset(int i)
{
    // Preset 0 calls Set全作; preset i above 0 calls Set末N日休(i).
    if (i == 0)
        FDH作息表.Set全作();
    else
        FDH作息表.Set末N日休(i);
    ShowRestOverview();
}

void TWizardSettingsPanel::PickRestPreset(int i)
{
    // Indices outside the list are ignored. The menu's last entry opens the dialog, which sets the
    // handed flag itself, and only on OK.
    if (i < 0 || i >= RestPresetTexts().size())
        return;
    if (i == RestPresetTexts().size() - 1) {
        OpenRestDialog();
        return;
    }
    ApplyRestPreset(i);
    FHanded公休时间 = true;
}

void TWizardSettingsPanel::SelectCount(int part, int n)
{
    const TDayPart &dp = DayParts()[size_t(part)];
    // Inverse of Count(): n periods select index n - Min.
    ed一天节数[size_t(part)]->setCurrentIndex(n - dp.Min);
}

void TWizardSettingsPanel::GuessSettingsFromFileName(const QString &baseName)
{
    const TFileNameGuess g = GuessFromFileName(baseName);
    // The guessed school kind is a box index and is compared as one.
    if (!FHanded学校类型 && g.SchoolKind && ed学校类型->currentIndex() != *g.SchoolKind)
        ed学校类型->setCurrentIndex(*g.SchoolKind);
    // The cycle goes first, so the rest table and make-up days follow the new day count before the
    // counts and the rest preset are applied.
    if (!FHanded排课周期 && g.Cycle && Cycle() != *g.Cycle) {
        ed排课周期->setCurrentIndex(int(*g.Cycle));
        FDH作息表.ChangeDNUM(Days());
        if (ed公休时间->text() != k待定)
            ShowRestOverview();
        ed补课日次->setText(MakeUpDaysToText(MakeUpDaysFromText(ed补课日次->text(), DayIDs()), DayIDs()));
    }
    bool changed = false, changedAP = false;
    for (int part = 0; part < 4; ++part) {
        const std::optional<int> n = g.Counts[size_t(part)];
        // A part is left alone when it was set by hand, has no guess, or already equals the guess.
        if (FHanded一天节数[size_t(part)] || !n || *n == Count(part))
            continue;
        SelectCount(part, *n);
        changed = true;
        changedAP = changedAP || part == 1 || part == 2;
    }
    // One PeriodsChanged call covers all changed parts, and it runs before the rest preset, so the
    // preset applies to the table at its new hours.
    if (changed)
        PeriodsChanged();
    if (!FHanded公休时间)
        if (const std::optional<int> rest = g.RestLastDays(Days()))
            ApplyRestPreset(*rest);
    // Good periods are redone only if the morning or afternoon count changed; disliked periods are
    // redone on any change.
    if (changedAP)
        DefaultGoodPeriods();
    if (changed)
        DefaultDislikedPeriods();
}

// Keeps the valid items and asks only when some were dropped. A 'no' returns false with items
// unchanged. An empty list passes without a question.
bool TWizardSettingsPanel::DropInvalid(QStringList &items, const std::function<bool(const QString &)> &valid,
                                       const QString &question)
{
    QStringList kept;
    for (const QString &item : items)
        if (valid(item))
            kept.append(item);
    if (kept.size() != items.size() && !notifier().question(QStringLiteral("提示"), question))
        return false;
    items = kept;
    return true;
}

void TWizardSettingsPanel::OpenRestDialog()
{
    QList<TDH> cells = FDH作息表.Get息时DHArray();
    // The dialog works on a copy of the cells, so the table and overview change only on OK.
    if (!Show公休时间(this, Days(), DayIDs(), cells, HoursPerDay(), Stages()))
        return;
    FDH作息表.SetOf息时DHArray(cells);
    ShowRestOverview();
    FHanded公休时间 = true;
}

void TWizardSettingsPanel::OpenMakeUpDialog()
{
    // Parsed against the current day IDs, so the dialog gets only days of this cycle.
    TMakeUpDays days = MakeUpDaysFromText(ed补课日次->text(), DayIDs());
    if (!Show补课日次(this, Days(), DayTitles(), days))
        return;
    ed补课日次->setText(MakeUpDaysToText(days, DayIDs()));
    FHanded补课日次 = true;
}

void TWizardSettingsPanel::OpenLongBreakDialog()
{
    const TStageCounts stages = Stages();
    QStringList items = FieldItems(ed大课间->text());
    int gap;
    // gap is scratch output; only the verdict matters.
    if (!DropInvalid(items, [&](const QString &i) { return LongBreakGap(i, stages, gap); },
                     QStringLiteral("某些大课间无效，是否修正重新设置?")))
        return;
    if (!Show大课间(this, stages, items))
        return;
    ed大课间->setText(ItemsToField(items));
    FHanded大课间 = true;
}

void TWizardSettingsPanel::OpenGoodPeriodsDialog()
{
    const int a = Count(1), p = Count(2);
    QStringList items = FieldItems(ed好及最好节次->text());
    int n, grade;
    if (!DropInvalid(items, [&](const QString &i) { return ParseGoodPeriod(i, a, p, n, grade); },
                     QStringLiteral("某些好节次无效，是否修正重新设置?")))
        return;
    TGoodPeriods pairs;
    for (const QString &item : items) {
        // Every item passed the filter, so each parse succeeds and fills n and grade.
        ParseGoodPeriod(item, a, p, n, grade);
        pairs.append({n, grade});
    }
    if (!Show好及最好节次(this, a, p, pairs))
        return;
    ed好及最好节次->setText(GoodPeriodsToText(pairs));
    FHanded好及最好节次 = true;
}

void TWizardSettingsPanel::OpenDislikedDialog()
{
    const TStageCounts stages = Stages();
    QStringList items = FieldItems(ed同嫌节次->text());
    int h;
    // Same upper bound as ValidateNewTask: an index must be below the hours per day.
    if (!DropInvalid(items, [&](const QString &i) { return THour::CheckUIString节序(stages, i, h) && h < HoursPerDay(); },
                     QStringLiteral("某些节次无效，是否修正重新设置?")))
        return;
    // The dialog's boxes carry the periods' own labels.
    QStringList labels;
    for (const QString &item : items) {
        THour::CheckUIString节序(stages, item, h);
        // Each item is rewritten as its period's own label, so the same period written in
        // different ways still matches the dialog's boxes.
        labels.append(THour::IndexToID(stages, h));
    }
    if (!Show同嫌节次(this, stages, labels))
        return;
    ed同嫌节次->setText(ItemsToField(labels));
    FHanded同嫌节次 = true;
}

} // namespace pk::wizard
