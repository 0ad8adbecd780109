#pragma once

#include "core/chain.h"
#include "core/calen_arrays.h"
#include "core/enums.h"
#include "model/object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace pk {

class TCourse;
class TBan;
class TTeacher;
class TTeacherGroup;
class TElem;
class TPatt;
class TRG日节警戒表;
class TJosnItem;
class TNTKO;

// A course subdivision (分设): the part of a course that elements teach. The
// void one (empty suffix) stands for the whole course; solid ones carry a
// suffix, their own not-scheduled table and their own teacher group.
class TCoursub : public TObject {
public:
    struct TSeedInfo {
        TCourse *Course = nullptr;
        QString Ext;
        DGType Importance;
        TGH12Array<bool> GH12有权{};
        bool LPE = false;

        // Reads one object of "Coursubs": the course before the first "-" of
        // the name, the suffix after it.
        static TSeedInfo CreateFromJosn(const TJosnItem &item);
    };

    // Registers in the task under its name and in the course under its
    // suffix; either taken raises "TCoursub.Create" before anything is made.
    explicit TCoursub(const TSeedInfo &seed);
    ~TCoursub() override;

    static bool FindItem(const QString &vName, TCoursub *&aItem);
    // Raises "TCoursub.GetItem" for a name that no subdivision has.
    static TCoursub *GetItem(const QString &vName);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    // From the new-task model: its subdivisions in order; then the own
    // tables of the solid ones its course sheet names.
    static void CreateItemsNTK(const TNTKO &ntko);
    static void Loads分设不排表NTK(const TNTKO &ntko);
    static QJsonArray WriteItemsToJosnArray();
    // A suffix that joined texts can carry: name characters only, at most as
    // wide as a grade name (grade names become suffixes).
    static bool CheckExt(const QString &ext);

    // The course name, followed by "-" and the suffix for a solid one.
    QString Name() const;
    QString GetName() const { return Name(); }
    bool IsVoid() const { return FExt.isEmpty(); }
    int Index() const;
    int IndexInCourse() const;
    // Raises "TCoursub.GetTeacherGroup" for a void subdivision.
    TTeacherGroup *TeacherGroup() const;

    void MNT_分设不排DHSet(int d, int h, EType value);
    // The course-wide level unless the subdivision is exempt there, made
    // worse by its own level.
    EType Calc不排统分叠加(int d, int h) const;
    // Every element has the same non-zero regular lessons a week; false for
    // a subdivision without elements.
    bool Check成员课项正课节数非零一致() const;

    void 战阵开场();
    void 战阵收场();

    TCourse *FCourse;
    DGType FImportance;
    TGH12Array<bool> FGH12Array_有权{};
    bool FLPE = false;
    QList<TBan *> FBans;
    QList<TTeacher *> FTeachers;
    QString FExt;
    TTeacherGroup *FTeacherGroup = nullptr;
    std::unique_ptr<TRG日节警戒表> FRG分设不排表; // solid ones only
    std::unique_ptr<TRG日节警戒表> FRG不排表;     // run-time only
    QList<TElem *> FElems;
    TQArray<TChain<TPatt>> FPatts;
};

} // namespace pk
