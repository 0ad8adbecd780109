#include "core/calendar.h"
#include "core/cmx_switch.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "core/numeric.h"
#include "core/signin.h"
#include "core/text_utils.h"
#include "core/timaking.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/josn_read.h"
#include "model/ntk/ntk.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"

#include <QJsonArray>

namespace pk {

namespace {

// The conversion keys of the three non-regular kinds, in written order.
struct QECKeys {
    QType q;
    const char16_t *rate;
    const char16_t *ban;
    const char16_t *teacher;
};
const QECKeys kQECKeys[] = {
    {QType::补, u"补课折算系数", u"补课折算计入班级课量", u"补课折算计入教师课量"},
    {QType::早, u"早课折算系数", u"早课折算计入班级课量", u"早课折算计入教师课量"},
    {QType::晚, u"晚课折算系数", u"晚课折算计入班级课量", u"晚课折算计入教师课量"},
};

const QType kQTypes[] = {QType::正, QType::补, QType::早, QType::晚};

QString key(const char16_t *k) { return QString::fromUtf16(k); }

// A dimension weight; a file without it keeps the task's default weight, as
// reading 0 would silently switch off every rule of the dimension. A number
// the weight cannot hold is refused rather than saved as something else, and
// a negative one, which would turn penalties into rewards, as well.
float weight(const QJsonObject &jo, const char16_t *k, float fallback)
{
    const QJsonValue v = jo.value(key(k));
    if (!v.isDouble())
        return fallback;
    const std::optional<float> w = weightFloat(v.toDouble());
    if (!w)
        refuseJosnSetting(key(k), QString(), v, QStringLiteral("权重") + QString::fromUtf16(kWeightRange));
    return *w;
}

// A setting read by f; a fault inside is refused naming the key, with what
// it may hold.
template <typename F>
decltype(auto) readSetting(const QJsonObject &jo, const QString &k, const QString &allowed, F &&f)
{
    try {
        return std::forward<F>(f)();
    } catch (const TJosnError &) {
        throw;
    } catch (const Fault &) {
        refuseJosnSetting(k, QString(), jo.value(k), allowed);
    } catch (const ConvertError &) {
        refuseJosnSetting(k, QString(), jo.value(k), allowed);
    }
}

// A make-up day text: one 0 or 1 for each day.
bool isDayFlags(const QString &text, int days)
{
    if (text.size() < days)
        return false;
    for (int d = 0; d < days; ++d)
        if (text[d] != u'0' && text[d] != u'1')
            return false;
    return true;
}

// The calendar's faults name the key they met ("TCalen.CreateFromJosn.天数")
// or the step that read it; the refusal names the key under "Calen" and what
// it may hold.
[[noreturn]] void refuseCalendar(const QJsonObject &calen, const QString &where)
{
    using namespace calen_limits;
    const QString prefix = QStringLiteral("TCalen.CreateFromJosn.");
    QString sub;
    if (where.startsWith(prefix)) {
        sub = where.mid(prefix.size());
    } else if (where.startsWith(u"TDAP正补表") || where.startsWith(u"TTimaking.DecideDAP正补表")) {
        const int days = calen.value(QStringLiteral("天数")).toVariant().toInt();
        sub = isDayFlags(calen.value(QStringLiteral("上午补课日次")).toString(), days) ? QStringLiteral("下午补课日次")
                                                                                     : QStringLiteral("上午补课日次");
    } else if (where.startsWith(u"T作息") || where.startsWith(u"TDH作息表")) {
        sub = QStringLiteral("作息时间");
    } else if (where.startsWith(u"TTimaking.Decide大间")) {
        sub = QStringLiteral("大间");
    } else if (where.startsWith(u"TTimaking.Decide好节次")) {
        sub = QStringLiteral("好节次");
    } else if (where.startsWith(u"TTimaking.Decide最好节次")) {
        sub = QStringLiteral("最好节次");
    } else if (where.startsWith(u"TDay.FNS_TO_TitleArray")) {
        sub = QStringLiteral("DayTitles");
    } else if (where.startsWith(u"TDay.") || where.startsWith(u"TTimaking.Create")) {
        sub = QStringLiteral("DayIDs");
    }
    const auto range = [](int lo, int hi) { return QStringLiteral("应在 %1 到 %2 之间").arg(lo).arg(hi); };
    QString allowed;
    if (sub == u"天数")
        allowed = range(1, MaxDays);
    else if (sub == u"NXH" || sub == u"周数")
        allowed = range(0, 2);
    else if (sub == u"早节数" || sub == u"晚节数")
        allowed = range(0, MaxStageHours);
    else if (sub == u"上午节数")
        allowed = range(MinMorningHours, MaxStageHours);
    else if (sub == u"下午节数")
        allowed = range(MinAfternoonHours, MaxStageHours);
    else if (sub == u"节数")
        allowed = QStringLiteral("一天至多 %1 节，一周至多 %2 节").arg(MaxDayHours).arg(MaxWeekHours);
    else if (sub == u"DayIDs")
        allowed = QStringLiteral("应为每天一个字符的天代号");
    else if (sub == u"DayTitles")
        allowed = QStringLiteral("应为每天一个名称，以逗号隔开");
    else if (sub == u"上午补课日次" || sub == u"下午补课日次")
        allowed = QStringLiteral("应为每天一个 0 或 1");
    else if (sub == u"作息时间")
        allowed = QStringLiteral("应为每天一串 0 和 1，一节一个，以逗号隔开");
    else if (sub == u"大间" || sub == u"好节次" || sub == u"最好节次" || sub == u"师同嫌节次")
        allowed = QStringLiteral("应为以逗号隔开的节序号，在一天的节数之内");
    if (sub.isEmpty() || allowed.isEmpty())
        refuseJosnSetting(QStringLiteral("Calen"), QString(), calen, QStringLiteral("课表设置不完整或写法不对"));
    refuseJosnSetting(QStringLiteral("Calen"), sub, calen.value(sub), allowed);
}

} // namespace

void TInst::GetArray周期影响波单元()
{
    const int W = FCalen->NUM_W();
    const int D = FCalen->NUM_D();
    FWADArray_周期影响波单元.clear();
    for (int w = 0; w < W; ++w) {
        QList<T周期影响波> days;
        for (int d = 0; d < D; ++d)
            days.append(T周期影响波::CreateAs单元波(W, D, w, d));
        FWADArray_周期影响波单元.append(days);
    }
}

QString TInst::LLLEnabledToText()
{
    // Every code is written whatever the flags hold: the reader derives
    // single periods from the calendar and the runs from these codes.
    QStringList codes;
    for (QType q : kQTypes)
        for (int lll = 2; lll <= 3; ++lll)
            codes.append(QTypeHelper::ToCHCHAR(q) + QString::number(lll));
    return codes.join(u',');
}

void TInst::ReadLLLEnabled(const QString &text)
{
    for (QType q : kQTypes) {
        FLLLEnabled[q][1] = FCalen->QArray_Checked()[q];
        FLLLEnabled[q][2] = false;
        FLLLEnabled[q][3] = false;
    }
    for (const QString &piece : SplitByChar(text, u',')) {
        if (piece.isEmpty())
            raise("QTypeHelper.CHCHARTo");
        const QType q = QTypeHelper::CHCHARTo(piece.at(0));
        // One digit, a run length of 1..3; anything else would address a
        // switch that does not exist.
        const long long lll = strToInt(piece.mid(1));
        if (piece.size() != 2 || lll < 1 || lll > 3)
            raise("TInst.CreateFromJosn.多节连课Enabled");
        FLLLEnabled[q][int(lll)] = true;
    }
}

QJsonObject TInst::SaveToJosn() const
{
    // The entity writers work on the current task.
    ScopedCurrentTask current(const_cast<TInst *>(this));
    QJsonObject jo;
    jo.insert(QStringLiteral("SchoolKind"), TSchoolKindHelper::ToName(FSchoolKind));
    jo.insert(QStringLiteral("Calen"), FCalen ? FCalen->SaveToJosn() : QJsonObject());
    jo.insert(QStringLiteral("SS节次起止时间标签"), GetSSOf节次起止时间标签Array());
    jo.insert(QStringLiteral("常规节连模式"), TT常规节连模式Helper::ToID(F常规节连模式));
    jo.insert(QStringLiteral("多节连课Enabled"), LLLEnabledToText());
    jo.insert(QStringLiteral("CSNEnabled"), FCSNEnabled);
    jo.insert(QStringLiteral("班维权重"), double(F班维权重));
    jo.insert(QStringLiteral("师维权重"), double(F师维权重));
    jo.insert(QStringLiteral("资维权重"), double(F资维权重));
    for (const QECKeys &k : kQECKeys) {
        const TQECSetting &s = FQECSetting[k.q];
        jo.insert(key(k.rate), double(s.折算率));
        jo.insert(key(k.ban), s.Enabled_班级课量当作);
        jo.insert(key(k.teacher), s.Enabled_教师课量当作);
    }
    WriteRuleSwitches(jo);
    jo.insert(QStringLiteral("Xiaos"), TXiao::GetNamesString());
    jo.insert(QStringLiteral("Grades"), TGrade::GetNamesString());
    jo.insert(QStringLiteral("Courses"), TCourse::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("前后节互斥科目对s"), T前后节互斥科目对::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Coursubs"), TCoursub::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Teachers"), TTeacher::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("TeacherGroups"), TTeacherGroup::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Bans"), TBan::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("BanGroups"), TBanGroup::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Reses"), TRes::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Elems"), TElem::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Cmxs"), TCmx::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Tmxs"), TTmx::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("BistsCustom"), TBist::WriteItemsCustomToJosnArray());
    jo.insert(QStringLiteral("TistsCustom"), TTist::WriteItemsCustomToJosnArray());
    jo.insert(QStringLiteral("Bistls"), TBistl::WriteItemsToJosnArray());
    jo.insert(QStringLiteral("Patts"), TPatt::SaveItemsToJosn());
    return jo;
}

void TInst::ReadQECSettings()
{
    const TSignInState &state = signInState();
    // The make-up, early and evening conversions are the account's, not the
    // file's; without an account there is nothing sound to take them from.
    if (!state.SignedIn())
        raise("TInst.CreateFromJosn.SchoolKindAbout");
    const TSchoolKindAbout &about = state.ClientUser.SchoolKindAbout(FSchoolKind);
    FQECSetting[QType::补] = about.补QECSetting;
    FQECSetting[QType::早] = about.早QECSetting;
    FQECSetting[QType::晚] = about.晚QECSetting;
}

void TInst::ReadFromJosn(const QJsonObject &jo)
{
    // 2. The calendar stores itself as this task's calendar.
    const QJsonObject calenObject = jo.value(QStringLiteral("Calen")).toObject();
    std::unique_ptr<TCalen> calen;
    try {
        calen = TCalen::CreateFromJosn(calenObject);
    } catch (const Fault &e) {
        refuseCalendar(calenObject, e.where());
    }
    if (calen.get() != FCalen)
        raise("TInst.CreateFromJosn.Calen");
    calen.release();
    // 3 - 11: settings.
    Set节次起止时间标签ArrayBySS(jo.value(QStringLiteral("SS节次起止时间标签")).toString());
    const QString lll = QStringLiteral("多节连课Enabled");
    readSetting(jo, lll, QStringLiteral("应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚"),
                [&] { ReadLLLEnabled(jo.value(lll).toString()); });
    GetArray周期影响波单元();
    FCSNEnabled = jo.value(QStringLiteral("CSNEnabled")).toBool();
    const QString mode = QStringLiteral("常规节连模式");
    F常规节连模式 = readSetting(jo, mode, QString::fromUtf16(k常规节连模式Range),
                                [&] { return TT常规节连模式Helper::IDTo(jo.value(mode).toString()); });
    const QString kind = QStringLiteral("SchoolKind");
    FSchoolKind = readSetting(jo, kind, QStringLiteral("学校类型应为 学前、小学、初中、高中 或 院校"),
                              [&] { return TSchoolKindHelper::NameTo(jo.value(kind).toString()); });
    F班维权重 = weight(jo, u"班维权重", F班维权重);
    F师维权重 = weight(jo, u"师维权重", F师维权重);
    F资维权重 = weight(jo, u"资维权重", F资维权重);
    ReadQECSettings();
    ReadRuleSwitches(jo);

    // 12. The school data, each step after what it refers to; tables that
    // name objects of a later kind are read in a second pass.
    readSetting(jo, QStringLiteral("Xiaos"), QStringLiteral("校区名称应以逗号隔开，不得为空或重复"),
                [&] { TXiao::CreateItemsFromJosn(jo); });
    readSetting(jo, QStringLiteral("Grades"), QStringLiteral("年级名称应以逗号隔开，不得为空或重复"),
                [&] { TGrade::CreateItemsFromJosn(jo); });
    TCourse::CreateItemsFromJosn(jo);
    T前后节互斥科目对::CreateItemsFromJosn(jo);
    TCoursub::CreateItemsFromJosn(jo);
    TCourse::LoadsFromJosn_统设不排例外(jo);
    TTeacher::ConstructTellEleans(nullptr);
    TTeacher::CreateItemsFromJosn(jo);
    TTeacherGroup::CreateItemsFromJosn(jo);
    TBan::CreateItemsFromJosn(jo);
    TBanGroup::CreateItemsFromJosn(jo);
    TTeacher::LoadsFromJosn_个设预排个设不排(jo);
    TTeacherGroup::LoadsFromJosn_组设表(jo);
    TBan::LoadsFromJosn_个设预排个设不排(jo);
    TRes::ConstructRellEleans(nullptr);
    TRes::CreateItemsFromJosn(jo);
    TElem::CreateItemsFromJosn(jo);
    // 13. Combinations.
    if (loadCmxs())
        TCmx::CreateItemsFromJosn(jo);
    // 14. Lists that older files lack.
    if (jo.value(QStringLiteral("Tmxs")).isArray())
        TTmx::CreateItemsFromJosn(jo);
    // The requirements, which link to the classes, teachers and elements.
    if (jo.value(QStringLiteral("BistsCustom")).isArray())
        TBist::CreateItemsCustomRFJ(jo.value(QStringLiteral("BistsCustom")).toArray());
    if (jo.value(QStringLiteral("TistsCustom")).isArray())
        TTist::CreateItemsCustomRFJ(jo.value(QStringLiteral("TistsCustom")).toArray());
    if (jo.value(QStringLiteral("Bistls")).isArray())
        TBistl::CreateItemsRFJ(jo.value(QStringLiteral("Bistls")).toArray());
    // 15. Patterns and lessons, then what the plan asks beyond them.
    TPatt::LoadItemsFromJosn(jo, FReadNotes);
    TElem::ReconcileItems(FReadNotes);
    if (!FReadNotes.isEmpty())
        notifier().warning(QStringLiteral("读入任务"), FReadNotes.join(QStringLiteral("\r\n")));
}

std::unique_ptr<TInst> TInst::CreateFromJosn(const QJsonObject &jo)
{
    // A failing step frees the partly read task, in the destructor's order.
    std::unique_ptr<TInst> inst(new TInst);
    inst->ReadFromJosn(jo);
    return inst;
}

std::unique_ptr<TInst> TInst::CreateFromJosn正式(const QJsonObject &jo, QChar _存储位置, const QString &_CTID,
                                                 const QString &_Name, bool _Living)
{
    std::unique_ptr<TInst> inst(new TInst);
    inst->F存储位置 = _存储位置;
    inst->FCTID = _CTID;
    inst->FName = _Name;
    inst->FLiving = _Living;
    inst->ReadFromJosn(jo);
    return inst;
}

std::unique_ptr<TInst> TInst::CreateFromJosn调整(const QJsonObject &jo, std::unique_ptr<TInst> _InstPERM)
{
    if (!_InstPERM)
        raise("TInst.CreateFromJosn调整");
    std::unique_ptr<TInst> inst(new TInst);
    TInst *perm = _InstPERM.release();
    inst->FInstPERM = perm;
    inst->F存储位置 = perm->F存储位置;
    inst->FName = QStringLiteral("临时调整~") + perm->FName;
    inst->FCTID.clear();
    inst->FLiving = true;
    inst->ReadFromJosn(jo);
    return inst;
}

std::unique_ptr<TInst> TInst::CreateNTK(QChar _存储位置, const TNTKO &ntko)
{
    std::unique_ptr<TInst> inst(new TInst);
    inst->F存储位置 = _存储位置;
    inst->FCSNEnabled = true;
    inst->FLiving = true;
    inst->FSchoolKind = ntko.SchoolKind;
    inst->F班维权重 = ntko.班维权重;
    inst->F师维权重 = ntko.师维权重;
    inst->F资维权重 = ntko.资维权重;
    inst->F常规节连模式 = ntko.常规节连模式;
    inst->ReadQECSettings();
    inst->SetNewTaskRuleSwitches();
    new TCalen(ntko.Timaking); // stores itself as the task's calendar
    inst->GetArray周期影响波单元();

    // The school data, in the order the entities refer to each other: each
    // step after what it names, tables right after their owners.
    TXiao::CreateItems(ntko.Xiaos);
    TGrade::CreateItems(ntko.Grades);
    TCourse::CreateItemsNTK(ntko);
    TCourse::Loads统设不排表NTK(ntko);
    TTeacher::ConstructTellEleans(nullptr);
    TTeacher::CreateItemsNTK(ntko);
    TTeacher::Loads个设不排表NTK(ntko);
    TCoursub::CreateItemsNTK(ntko);
    TCoursub::Loads分设不排表NTK(ntko);
    TTeacherGroup::CreateItemsNTK(ntko);
    TTeacherGroup::Loads组设不排表NTK(ntko);
    TBan::CreateItemsNTK(ntko);
    TBan::Loads个设不排表NTK(ntko);
    TBanGroup::CreateItemsNTK(ntko);
    TBanGroup::Loads组设不排表NTK(ntko);
    TRes::ConstructRellEleans(nullptr);
    TElem::CreateItemsNTK(ntko);
    inst->CreatePlannedPatts(ntko);
    return inst;
}

void TInst::CreatePlannedPatts(const TNTKO &ntko)
{
    // The model's classes are the task's, in the same order.
    if (ntko.Bans.Count() != int(FBans.size()))
        raise("TInst.CreateNTK");
    for (int i = 0; i < ntko.Bans.Count(); ++i) {
        TBan *ban = FBans[i];
        for (QType q : kQTypes)
            for (int lll = 1; lll <= 3; ++lll)
                for (const TNTK课型计划 &plan : ntko.Bans.Items()[i]->Get课型计划Array(q, LLLType(lll))) {
                    QList<TCourse *> courses;
                    for (const QString &name : plan.first)
                        courses.append(name.isEmpty() ? nullptr : TCourse::GetItem(name));
                    TPatt *patt = TPatt::CreateNTK(ban, courses, lll, q);
                    for (int n = 0; n < plan.second; ++n)
                        patt->AddParketAnyOne();
                }
    }
}

} // namespace pk
