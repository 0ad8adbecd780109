#pragma once

// Lesson pieces: one placeable occurrence of a pattern, placed at a position
// or waiting in the pool. A piece keeps one link per element week-hour,
// class-period, teacher-period and teacher week-period of its pattern;
// placing it writes those links into the timetable cells.

#include "core/chain.h"
#include "core/enums.h"
#include "model/lessons/cells.h"
#include "model/lessons/patt.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace pk {

class TElem;
class TBan;
class TTeacher;
class TRes;
class TCourse;
class TDHour;
class TWDHour;
class TPosite;
class TVari;
class TParket;
class TParketTeacherWHour;

// A piece's link to one element week-hour.
class TParketElemWHour {
public:
    TParket *FParket = nullptr;
    TElean *FElean = nullptr;
    TElem *FElem = nullptr;
    // Where it lies while the piece is placed.
    TWDHour *FWDHour = nullptr;
    // While placed: the class week-day-period cell it occupies in each of the
    // element's classes, in class order.
    std::span<TBanWDHour *> FArrayBeanites;

    void PutOn(TWDHour *v);
    void TakeOff();
};

// A piece's link to one class-period of its pattern (full patterns only).
class TParketBanHour {
public:
    TParket *FParket = nullptr;
    TBanHour *FBell = nullptr;
    TPatt::TBellAbout *FPattBellAbout = nullptr;
    // Per week the piece's element week-hour link here (nullptr: none).
    std::array<TParketElemWHour *, 2> FWArray_Eleanet{};
    TBanDHour *FBellite = nullptr;
    // Every week of the cycle has the same element here.
    bool FEWC = true;

    TBan *Ban() const;
    void PutOn(TDHour *v);
    void TakeOff();
    bool CalcEWC() const;
    QList<QList<TCourse *>> CalcPicCourses() const;
    void GetVMTexts(QStringList &aWArray_Text, bool &aEachWeekAgree) const;
    void GetVMTexts城关(QStringList &aWArray_Text, bool &aEachWeekAgree) const;
    TPicText GetVMTextsAAMS() const;
    TElem *ElemOfWeek(int w) const;
};

// A piece's link to one teacher-period of its pattern.
class TParketTeacherHour {
public:
    TParket *FParket = nullptr;
    TTeacherHour *FTell = nullptr;
    TPatt::TTellAbout *FPattTellAbout = nullptr;
    TCellLinks<TParketElemWHour> FEleanets;
    std::array<TParketTeacherWHour *, 2> FWArray_Teanet{};
    TTeacherDHour *FTellite = nullptr;

    TTeacher *Teacher() const;
    void PutOn(TDHour *v);
    void TakeOff();
    QList<QList<TCourse *>> CalcPicCourses() const;
};

// A piece's link to one teacher week-period; it keeps its slot in its
// teacher-period link.
class TParketTeacherWHour {
public:
    TParketTeacherWHour(TParket *parket, TParketTeacherHour *tellet, TTeacherWHour *tean,
                        TPatt::TTeanAbout *pattTeanAbout);
    ~TParketTeacherWHour();
    TParketTeacherWHour(const TParketTeacherWHour &) = delete;
    TParketTeacherWHour &operator=(const TParketTeacherWHour &) = delete;

    TParket *FParket;
    TParketTeacherHour *FTellet;
    TTeacherWHour *FTean;
    TCellLinks<TParketElemWHour> FEleanets;
    TPatt::TTeanAbout *FPattTeanAbout;

    TTeacher *Teacher() const;
};

class TParket {
public:
    // A piece's links grouped by one teacher, with its place in the teacher's
    // piece list.
    struct TTeacherAbout {
        explicit TTeacherAbout(TTeacher *teacher) : Teacher(teacher) {}
        TTeacher *Teacher;
        std::vector<TParketElemWHour *> Eleanets;
        TChainLink<TParket> Link;
    };
    // The piece's place in one room's piece list.
    struct TResAbout {
        explicit TResAbout(TRes *res) : Res(res) {}
        TRes *Res;
        TChainLink<TParket> Link;
    };

    // Use TPatt::AddParketAnyOne: builds every link and registers the piece
    // with its pattern, the task, its classes, teachers and rooms.
    explicit TParket(TPatt *patt);
    // Raises "TParket.Destroy" while placed; use TPatt::RemoveParketAnyOne.
    static void Destroy(TParket *parket);
    TParket(const TParket &) = delete;
    TParket &operator=(const TParket &) = delete;

    // Places the piece at the figure's position that starts there
    // ("TParket.PutOn" when there is none) or at the position.
    void PutOn(TDHour *postime);
    void PutOn(TPosite *posite);
    void TakeOff();
    void Fix() { FFixed = true; }
    void UnFix() { FFixed = false; }
    // Scheduling mode: the piece (with its pattern and figure) may be moved,
    // and back. Mobilising needs the run-time state ("TParket.SOWMobilize")
    // and a piece not yet mobilised; demobilising one that is. These live in
    // the engine (src/engine/runtime/mobilize.cpp), QuestVari too
    // (src/engine/whatif/vari.cpp).
    void SOWMobilize();
    void SOWDemobilize();
    // A new move of the piece to the position (nullptr: take it off); it
    // registers itself with the task, the cells and the caches.
    TVari *QuestVari(TPosite *wantPosite);

    TPatt *Patt() const { return FPatt; }
    TPosite *Posite() const { return FPosite; }
    TDHour *Postime() const { return FPostime; }
    bool Fixed() const { return FFixed; }
    bool Settled() const { return FPostime != nullptr; }
    // The pattern's weight; needs the run-time state.
    float Weight() const { return float(FPatt->Weight()); }
    QType Q() const { return FPatt->FQ; }
    int NOH() const { return FPatt->NOH(); }
    int BellCount() const { return FPatt->BellCount(); }
    int BanCount() const { return FPatt->BanCount(); }
    int BcCount() const { return BanCount() * 5 + 1; }
    int BrCount() const { return NOH() * 3 + 1; }
    QList<TBan *> GetBans() const { return FPatt->GetBans(); }
    // The pattern's teachers and rooms; nullptr stands for elements without.
    QList<TTeacher *> GetTeachers() const { return FPatt->FTeachers_.Keys(); }
    QList<TRes *> GetReses() const { return FPatt->FReses_.Keys(); }

    // The element week-hour links, parallel to the pattern's week-hours.
    std::span<TParketElemWHour> Eleanets() { return FEleanets; }
    std::span<const TParketElemWHour> Eleanets() const { return FEleanets; }
    TParketElemWHour *EleanetOf(const TElean *elean);
    std::span<TParketBanHour> Bellets() { return FBellets; }
    const std::vector<std::unique_ptr<TParketTeacherHour>> &Tellets() const { return FTellets; }
    const std::vector<std::unique_ptr<TParketTeacherWHour>> &Teanets() const { return FTeanets; }
    const std::vector<std::unique_ptr<TTeacherAbout>> &Teachers_() const { return FTeachers_; }
    const std::vector<std::unique_ptr<TResAbout>> &Reses_() const { return FReses_; }
    TParketTeacherHour *TelletOf(const TTeacherHour *tell) const;
    TParketTeacherWHour *TeanetOf(const TTeacherWHour *tean) const;

    // Removes and frees every piece of every pattern of the current task.
    static void UnLoads();

    // Element maintenance: the element's teacher added or removed, a room
    // entry of the pattern made or dropped.
    void MNTDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher);
    void MNTDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher);
    void JoinRes(TRes *res);
    void LeaveRes(TRes *res);

    TPatt *FPatt;
    TDHour *FPostime = nullptr;
    TPosite *FPosite = nullptr;
    bool FFixed = false;
    // Scheduling mode only.
    bool FSOWMobilized = false;
    // The cached moves that land the piece at a position (nullptr: taken
    // off); an entry is only ever erased by its own move.
    QHash<TPosite *, TVari *> FSOWVaris;

    // Places in the pattern's and the task's lists.
    TChainLink<TParket> FPattLink;
    TChainLink<TParket> FPattStateLink;
    TChainLink<TParket> FInstLink;
    TChainLink<TParket> FInstStateLink;

private:
    ~TParket();

    TParketTeacherHour *ObtainTellet(TTeacherHour *tell, bool doEleanets);
    TParketTeacherWHour *ObtainTeanet(TTeacherWHour *tean, TParketTeacherHour *tellet, bool doEleanets);
    void DropTellet(TParketTeacherHour *tellet);
    void DropTeanet(TParketTeacherWHour *teanet);
    TDHour *DayPeriodAt(int offset) const;

    std::vector<TParketElemWHour> FEleanets;
    std::vector<TBanWDHour *> FBeaniteBlock;
    std::vector<TParketBanHour> FBellets;
    std::vector<std::unique_ptr<TParketTeacherHour>> FTellets;
    std::vector<std::unique_ptr<TParketTeacherWHour>> FTeanets;
    // One place per class of the pattern, in the pattern's class order.
    std::unique_ptr<TChainLink<TParket>[]> FBanLinks;
    std::vector<std::unique_ptr<TTeacherAbout>> FTeachers_;
    std::vector<std::unique_ptr<TResAbout>> FReses_;
};

} // namespace pk
