#pragma once

#include "core/calen_arrays.h"
#include "core/chain.h"
#include "core/current_task.h"
#include "core/enums.h"
#include "core/evaluation.h"
#include "core/school_kind.h"
#include "model/lessons/cells.h"
#include "model/inst_scene.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace pk {

class TCourse;
class T前后节互斥科目对;
class TXiao;
class TGrade;
class TBan;
class TBanGroup;
class TBanX;
class TTeacher;
class TTeacherGroup;
class TTeacherX;
class TRes;
class TElem;
class TCoursub;
class TCmx;
class TTmx;
class TBist;
class TTist;
class TBistl;
class TPigure;
class TPatt;
class TParket;
class TPosite;
class TVari;
class TTeacherTPG;
class THITEM;
class TBanHour;
class TBanDHour;
class TBanWHour;
class TTeacherHour;
class TTeacherWHour;
class TResHour;
class TResWHour;

struct TError2;
class TRule;
class TUcBook;
class TNTKO;

// One scheduling task: the school's calendar, entities, settings, rule
// switches and the containers of the timetable. Exactly one task is current;
// every class-level operation of the entities works on it.
class TInst : public TInstBase {
public:
    // The basic constructor: the new task becomes the current task before
    // anything else is built, so that what follows registers in it.
    TInst();
    // Tears the task down in dependency order; ends with no current task.
    ~TInst() override;
    TInst(const TInst &) = delete;
    TInst &operator=(const TInst &) = delete;

    // --- identity and storage
    QString FName;
    QString FCTID;
    QChar F存储位置;
    bool FLiving = false;
    // The permanent task of a temporary-adjustment copy; owned by the copy.
    TInst *FInstPERM = nullptr;

    // --- settings
    TSchoolKind FSchoolKind = TSchoolKind::学前;
    QStringList F节次起止时间标签Array;
    T常规节连模式 F常规节连模式 = T常规节连模式::jlnm11;
    // Per lesson kind, whether runs of 1, 2 and 3 periods are enabled.
    TQArray<TLLLArray<bool>> FLLLEnabled{};
    float F班维权重 = 1.0f;
    float F师维权重 = 1.0f;
    float F资维权重 = 0.5f;
    bool FCSNEnabled = false;
    // Per lesson kind how it counts as regular lessons.
    TQArray<TQECSetting> FQECSetting{};

    // --- entity lists (user order) and name dictionaries (exact names)
    QList<TCourse *> FCourses;
    QHash<QString, TCourse *> FNames_Course;
    QList<T前后节互斥科目对 *> F前后节互斥科目对s;
    QList<TXiao *> FXiaos;
    QHash<QString, TXiao *> FNames_Xiao;
    QList<TGrade *> FGrades;
    QHash<QString, TGrade *> FNames_Grade;
    QList<TBan *> FBans;
    QHash<QString, TBan *> FNames_Ban;
    QList<TBanGroup *> FBanGroups;
    QHash<QString, TBanGroup *> FNames_BanGroup;
    TBanGroup *FBanGroupGKAll = nullptr;
    QList<TBanX *> FBanXs;
    QHash<QString, TBanX *> FNames_BanX;
    QList<TTeacher *> FTeachers;
    QHash<QString, TTeacher *> FNames_Teacher;
    QList<TTeacher *> FZhurens;
    QList<TTeacherGroup *> FTeacherGroups;
    QHash<QString, TTeacherGroup *> FNames_TeacherGroup;
    TTeacherGroup *FTeacherGroupGKAll = nullptr;
    TTeacherGroup *FTeacherGroupGKZhuren = nullptr;
    QList<TTeacherX *> FTeacherXs;
    QHash<QString, TTeacherX *> FNames_TeacherX;
    QList<TRes *> FReses;
    QHash<QString, TRes *> FNames_Res;
    QList<TElem *> FElems;
    QList<TElem *> F合班Elems;
    QList<TCoursub *> FCoursubs;
    QHash<QString, TCoursub *> FNames_Coursub;
    QList<TCmx *> FCmxs;
    QList<TTmx *> FTmxs;
    QList<TBist *> FBists;
    QList<TTist *> FTists;
    QList<TBistl *> FBistls;

    // --- the timetable's containers
    // Per week and day the unit wave of that day ([w][d]).
    QList<QList<T周期影响波>> FWADArray_周期影响波单元;
    // The timetable: figures, patterns and lessons, created with the model.
    // Each item keeps its own place in these lists, so any of them leaves in
    // O(1) and the others keep their order.
    TChain<TPigure> FPigures;
    // Figures by their kind and class-periods, to find a pattern's figure.
    QMultiHash<size_t, TPigure *> FPigureShapes;
    TChain<TPatt> FPatts;
    TChain<TPatt> FXPatts;
    QList<TPatt *> FWaitingPatts;
    TChain<TParket> FParkets;
    TChain<TParket> FSettledParkets;
    TChain<TParket> FWaitingParkets;
    // Per class, teacher and room its per-period cells and its per-week
    // per-period cells; the teacher and room dictionaries also hold the cells
    // of lessons without a teacher or room under the nullptr key.
    QHash<TBan *, QList<TBanHour *>> FBans_HArray_Bell;
    QHash<TBan *, QList<QList<TBanWHour *>>> FBans_WAHArray_Bean;
    QHash<TTeacher *, QList<TTeacherHour *>> FTeachers_HArray_Tell;
    QHash<TTeacher *, QList<QList<TTeacherWHour *>>> FTeachers_WAHArray_Tean;
    QHash<TRes *, QList<TResHour *>> FReses_HArray_Rell;
    QHash<TRes *, QList<QList<TResWHour *>>> FReses_WAHArray_Rean;

    // --- the task object
    // Reads a task; name, identifier, place and living flag stay empty. A
    // failing step raises and frees the partly read task.
    static std::unique_ptr<TInst> CreateFromJosn(const QJsonObject &jo);
    // A stored task opened for work.
    static std::unique_ptr<TInst> CreateFromJosn正式(const QJsonObject &jo, QChar _存储位置, const QString &_CTID,
                                                     const QString &_Name, bool _Living);
    // A temporary-adjustment copy of the permanent task just read from the
    // same object; the copy owns the permanent task from here on.
    static std::unique_ptr<TInst> CreateFromJosn调整(const QJsonObject &jo, std::unique_ptr<TInst> _InstPERM);
    // A new task from the wizard's model, stored at place _存储位置.
    static std::unique_ptr<TInst> CreateNTK(QChar _存储位置, const TNTKO &ntko);
    // The task object with every top-level key; the task must be current.
    QJsonObject SaveToJosn() const;

    // "RU" + rule name (+ "_" + part name for a parted rule).
    static QString RuleSwitchKey(const TRule &rule, int part);
    // The run-length switch text: always all eight codes.
    static QString LLLEnabledToText();
    // Rule switches of a new task: all on but one, standard strength, the
    // rules' flexibility defaults.
    void SetNewTaskRuleSwitches();
    void GetArray周期影响波单元();
    // Number of items of an entity array of the task object ("Teachers", …):
    // of the model's list, or of the array kept as read.
    int EntityCount(const QString &key) const;

    // What reading the task had to change to keep it sound (stored lessons
    // that no longer fit, lessons the plan and the timetable disagree on);
    // shown once through the notifier when the task has been read.
    QStringList FReadNotes;

    // --- validation before scheduling and the run-time state
    // The caption under which a failed validation is shown.
    static QString CheckBefore战阵开场Caption();
    // The ten checks in their order; the first that finds offending items
    // leaves them in err (keynote and one detail per item) and answers false.
    // Changes nothing.
    bool CheckBefore战阵开场(TError2 &err) const;
    // The same, showing a failure through the notifier under the caption.
    bool CheckBefore战阵开场() const;
    // Builds the run-time state (the per-entity run-time tables, the progress
    // groups, the generated requirements, the pattern indexes and the
    // evaluation tree) and tears it down again; the timetable itself is not
    // touched. Building twice raises "TInst.战阵开场", tearing down twice
    // "TInst.战阵收场". These two and Try战阵开场 live in src/engine/runtime.
    void 战阵开场();
    void 战阵收场();
    // The run-time state while it is built (its fields: TSOW战阵 in
    // src/engine/runtime/run_time_state.h), nullptr otherwise.
    std::unique_ptr<T战阵> F战阵;
    bool Thescened() const { return F战阵 != nullptr; }
    // The scheduling mode under way; none while the state is not built.
    TInstSegment State() const { return F战阵 ? F战阵->State : TInstSegment::isNone; }
    // What every caller that needs the run-time state does: validates first
    // and builds only a task that passes. A failure leaves the state not built
    // and the message in err. True when the state is (already) built.
    bool Try战阵开场(TError2 &err);

    // --- scheduling (src/engine/drive). Every operation opens its own
    // scheduling mode on a built run-time state and closes it before it
    // returns, also when it fails.
    // The automatic run over the called lessons: passes over the mobilised
    // patterns, heaviest first, until a pass makes no move or the pass limit
    // (-1: none) is reached. 允许触动消极课子: positions held by lessons that
    // were not called may be used. One random generator per run, seeded once
    // with `seed`. Answers the moves made; the passes run go to aPasses. A run
    // that fails leaves the mode, splits its joint pieces, rebuilds the
    // run-time state and raises again. Lessons that became members of joint
    // pieces are freed and made anew, so the called list must not be used
    // after the run. The caller tears the run-time state down and builds it
    // again afterwards.
    int SOWAutoArrange(const QList<TParket *> &CalledParkets, int 轮回次数上限, bool 允许触动消极课子, quint64 seed,
                       int *aPasses = nullptr);
    void SOWAutoEnter(const QList<TParket *> &list);
    void SOWAutoExit(const QList<TParket *> &list);
    // One attempt for one mobilised lesson of a run; true when a move was made.
    bool SOWAutoTryOne(TParket *parket);
    void SOWQuickSortDemobilizedPattsByWeight();
    // Takes the given placed lessons off the timetable, locked ones excepted.
    void SOWUnSettles(const QList<TParket *> &CalledParkets);
    // The manual drag of one unlocked lesson: Begin caches one move per
    // target position (and the take-off when placed); Complete makes the move
    // cached under the target (nullptr: the pool); Cancel changes nothing.
    // Both end the drag's mode, also when the move fails.
    void SOWSingleManualBegin(TParket *parket);
    void SOWSingleManualComplete(TParket *parket, TPosite *targetPosite);
    void SOWSingleManualCancel(TParket *parket);
    // Joint pieces of teachers who teach their classes back to back, built
    // into the run's working list before it enters the mode and split back
    // after it left.
    void SOW自动排课前教师主科所教班级连上相关课子组建(QList<TParket *> &CalledParkets2);
    void SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG(QList<TParket *> &CalledParkets2, TTeacherTPG *tpg);
    void SOW自动排课后教师主科所教班级连上相关课子解散(QList<TParket *> &CalledParkets2);

    // --- rule switches (the dictionaries live in TInstBase)
    void MNT_RUEnable(const TRule &rule, int rulePartIndex);
    void MNT_RUDisable(const TRule &rule, int rulePartIndex);
    void MNT_RUScalingCustom提升(const TRule &rule, int rulePartIndex);
    void MNT_RUScalingCustom降低(const TRule &rule, int rulePartIndex);
    void MNT_RUScalingCustom重置(const TRule &rule, int rulePartIndex);
    void MNT_RUScalingCustom设置(const TRule &rule, int rulePartIndex, float value2);
    void MNT_RU自动灵活Enable(const TRule &rule, int rulePartIndex);
    void MNT_RU自动灵活Disable(const TRule &rule, int rulePartIndex);
    void MNT_RU手动灵活Enable(const TRule &rule, int rulePartIndex);
    void MNT_RU手动灵活Disable(const TRule &rule, int rulePartIndex);

    // --- accessors
    const QString &Name() const { return FName; }
    // The name, prefixed by the storage place when the account lists local
    // and cloud archives together.
    QString XName() const;
    QString Caption() const { return XName(); }
    bool IsLSTZ() const { return FInstPERM != nullptr; }
    // The course-name book the account names for the task's school kind;
    // raises "TInst.UcBook" when the loaded books lack it.
    const TUcBook &UcBook() const;
    bool Xiaoed() const { return !FXiaos.isEmpty(); }
    bool Graded() const { return !FGrades.isEmpty(); }
    QString GetSSOf节次起止时间标签Array() const;
    void Set节次起止时间标签ArrayBySS(const QString &ss);
    QList<TParket *> GetWaitingParkets() const;
    QList<TTeacherHour *> TeacherNo_HArray_Tell() const { return FTeachers_HArray_Tell.value(nullptr); }
    QList<QList<TTeacherWHour *>> TeacherNo_WAHArray_Tean() const { return FTeachers_WAHArray_Tean.value(nullptr); }
    QList<TResHour *> ResNo_HArray_Rell() const { return FReses_HArray_Rell.value(nullptr); }
    QList<QList<TResWHour *>> ResNo_WAHArray_Rean() const { return FReses_WAHArray_Rean.value(nullptr); }

    // --- temporary-adjustment comparison with the permanent task
    bool LSTZ_CheckBansAdjusted(QList<TBan *> &aBans, QList<TLSTZReportBan> &aLSTZReportBans) const;
    bool LSTZ_CheckTeachersAdjusted(QList<TTeacher *> &aTeachers,
                                    QList<TLSTZReportTeacher> &aLSTZReportTeachers) const;

private:
    void ReadFromJosn(const QJsonObject &jo);
    void ReadLLLEnabled(const QString &text);
    void ReadQECSettings();
    // One switch object per registered rule (part); with the registry empty
    // they raise "TInst.ReadRuleSwitches" / "TInst.WriteRuleSwitches" rather
    // than drop every switch.
    void ReadRuleSwitches(const QJsonObject &jo);
    void WriteRuleSwitches(QJsonObject &jo) const;
    // Per class, lesson kind and run length the model's planned patterns,
    // each with its lessons waiting to be placed.
    void CreatePlannedPatts(const TNTKO &ntko);
};

// The current task as the model sees it; nullptr when none is.
TInst *currentInst();

} // namespace pk
