#pragma once

// The wizard's settings panel: the school kind and the school's week. Fields
// follow each other (defaults from the day-part counts, the rest table from
// the cycle) until the user sets them by hand; a workbook's file name may
// suggest settings the user has not set.

#include "core/school_kind.h"
#include "core/timaking.h"
#include "wizard/wizard_settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QMenu;
class QToolButton;

namespace pk::wizard {

// A read-only field whose value comes from a dialog: a double click or its
// button opens it.
class TButtonEdit : public QWidget {
public:
    explicit TButtonEdit(QWidget *parent = nullptr);
    QLineEdit *Edit() const { return FEdit; }
    QToolButton *Button() const { return FButton; }
    QString text() const { return FEdit->text(); }
    void setText(const QString &t) { FEdit->setText(t); }
    std::function<void()> OnOpen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *FEdit;
    QToolButton *FButton;
};

class TWizardSettingsPanel : public QWidget {
public:
    explicit TWizardSettingsPanel(QWidget *parent = nullptr);

    // --- the values the OK handler reads
    std::optional<TSchoolKind> SchoolKind() const;
    TCycle Cycle() const { return TCycle(ed排课周期->currentIndex()); }
    int Days() const { return CycleDays(Cycle()); }
    int WeekCode() const { return CycleWeekCode(Cycle()); }
    // -1 for a box without a selection.
    int Count(int part) const;
    std::array<int, 4> Counts() const;
    int HoursPerDay() const;
    TStageCounts Stages() const { return StageCounts(Counts()); }
    TDArray<QChar> DayIDs() const;
    TDArray<QString> DayTitles() const;
    const TDH作息表 &RestTable() const { return FDH作息表; }

    // --- the window's calls
    void GuessSettingsFromFileName(const QString &baseName);
    // The rest presets offered now; picking index i applies it ("详细自定义.."
    // opens the rest dialog).
    QStringList RestPresetTexts() const;
    void PickRestPreset(int i);
    // Opens the dialog of a field, as a double click does.
    void OpenRestDialog();
    void OpenMakeUpDialog();
    void OpenLongBreakDialog();
    void OpenGoodPeriodsDialog();
    void OpenDislikedDialog();

    QComboBox *ed学校类型;
    QComboBox *ed排课周期;
    std::array<QComboBox *, 4> ed一天节数{};
    QLineEdit *ed公休时间;
    QToolButton *cmb公休时间;
    TButtonEdit *ed补课日次;
    TButtonEdit *ed大课间;
    TButtonEdit *ed好及最好节次;
    TButtonEdit *ed同嫌节次;

    // Hand-set flags: a set flag keeps a setting from guesses and defaults.
    bool FHanded学校类型 = false;
    bool FHanded排课周期 = false;
    std::array<bool, 4> FHanded一天节数{};
    bool FHanded公休时间 = false;
    bool FHanded补课日次 = false;
    bool FHanded大课间 = false;
    bool FHanded好及最好节次 = false;
    bool FHanded同嫌节次 = false;

    // Empty: the cycle's defaults.
    QString FDayIDs;
    QString FDayTitles;

private:
    void CycleChanged();
    void CountChanged(int part);
    void PeriodsChanged();
    void ApplyRestPreset(int i);
    void DefaultGoodPeriods();
    void DefaultDislikedPeriods();
    void ShowRestOverview();
    void SelectCount(int part, int n);
    // Asks whether to drop the items that fail; false when the user declines.
    bool DropInvalid(QStringList &items, const std::function<bool(const QString &)> &valid, const QString &question);

    TDH作息表 FDH作息表;
    QMenu *FRestMenu;
};

} // namespace pk::wizard
