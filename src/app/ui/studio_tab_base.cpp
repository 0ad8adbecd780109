/*
 * Keeps a process-wide register of open task pages and a current-page pointer, both updated as
 * pages are built and destroyed. Each page owns its task and reads its caption and image from it.
 * While masked, a page shows a notice. It detects unsaved changes by comparing a SHA-256 digest of
 * the task's compact JSON form taken now with one remembered at the last save. Name lookup and
 * activation walk the register in opening order.
 */
#include "app/ui/studio_tab_base.h"

#include "app/ui/engine_port.h"
#include "core/current_task.h"
#include "core/fault.h"
#include "model/inst.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pk {

namespace {

QList<TStudioTabBase *> &tabList()
{
    // A function-local static, so the register exists before the first page is built; pages append
    // in the constructor and remove themselves in the destructor.
    static QList<TStudioTabBase *> tabs;
    return tabs;
}

TStudioTabBase *g_current = nullptr;

} // namespace

TStudioTabBase::TStudioTabBase(std::unique_ptr<TInst> inst) : FInst(std::move(inst))
{
    // Raising before the append keeps a page without a task out of the register and out of the
    // current pointer.
    if (!FInst)
        pk::raise("TStudioTab.Create");
    tabList().append(this);
    g_current = this;
}

TStudioTabBase::~TStudioTabBase()
{
    // Leaving the register and the current pointer first means no lookup made during the teardown
    // below can find this half-destroyed page.
    tabList().removeOne(this);
    if (g_current == this)
        g_current = nullptr;
    if (FInst->Thescened()) {
        ScopedCurrentTask current(FInst.get());
        try {
            enginePort().战阵收场(*FInst);
        } catch (...) {
            // The task goes anyway; a destructor throws nothing.
        }
    }
    // Freed explicitly, so the task goes before the QWidget base destroys the child widgets.
    FInst.reset();
}

QString TStudioTabBase::Caption() const
{
    ScopedCurrentTask current(FInst.get());
    return FInst->Caption();
}

int TStudioTabBase::GetTabImageIndex() const
{
    if (FInst->IsLSTZ())
        return -1;
    return FInst->FLiving ? 1 : 0;
}

void TStudioTabBase::doMaskOn()
{
    if (FMasked)
        pk::raise("TStudioTab.doMaskOn");
    FMasked = true;
    if (!FMaskNotice) {
        // Built once, on the first masking; later maskings only show it again.
        auto *label = new QLabel(QStringLiteral("任务设置已更改，点击“班级课表”等按钮重新显示课表。"), this);
        label->setAlignment(Qt::AlignCenter);
        if (!layout())
            new QVBoxLayout(this);
        layout()->addWidget(label);
        FMaskNotice = label;
    }
    FMaskNotice->show();
}

void TStudioTabBase::doMaskOff()
{
    if (!FMasked)
        pk::raise("TStudioTab.doMaskOff");
    FMasked = false;
    if (FMaskNotice)
        FMaskNotice->hide();
}

void TStudioTabBase::课表视图Go(T表式 style, TDim dim, TObject *)
{
    F表式 = style;
    FDim = dim;
}

TObject *TStudioTabBase::Get分表MastObj(TDim) const { return nullptr; }

QByteArray TStudioTabBase::savedStateOfTask() const
{
    try {
        ScopedCurrentTask current(FInst.get());
        const QByteArray json = QJsonDocument(FInst->SaveToJosn()).toJson(QJsonDocument::Compact);
        // Any failure while building the stored form gives an empty array, which HasUnsavedChanges
        // treats as unknown rather than as a change.
        return QCryptographicHash::hash(json, QCryptographicHash::Sha256);
    } catch (...) {
        return {};
    }
}

void TStudioTabBase::RememberSavedState() { FSavedState = savedStateOfTask(); }

bool TStudioTabBase::HasUnsavedChanges() const
{
    // A task whose stored form cannot be made now could not be saved either.
    if (FSavedState.isEmpty())
        return false;
    const QByteArray now = savedStateOfTask();
    // An empty digest now also counts as no change.
    return !now.isEmpty() && now != FSavedState;
}

const QList<TStudioTabBase *> &studioTabs() { return tabList(); }

bool FindStudioTab(const QString &name, TStudioTabBase *&tab)
{
    for (TStudioTabBase *t : tabList()) {
        const TInst *inst = t->Inst();
        const QString own = inst->IsLSTZ() ? inst->FInstPERM->FName : inst->FName;
        if (own.compare(name, Qt::CaseInsensitive) == 0) {
            tab = t;
            return true;
        }
    }
    return false;
}

TStudioTabBase *FindStudioTab(const QString &name)
{
    TStudioTabBase *tab = nullptr;
    return FindStudioTab(name, tab) ? tab : nullptr;
}

void ActivateStudioTab(TStudioTabBase *tab)
{
    // A QTabWidget keeps its pages inside an inner stack widget, so the walk climbs the parents
    // until a tab widget is found; a null page or no tab widget does nothing.
    for (QWidget *w = tab ? tab->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(w)) {
            pages->setCurrentWidget(tab);
            return;
        }
}

TStudioTabBase *currentStudioTab() { return g_current; }
void setCurrentStudioTab(TStudioTabBase *tab) { g_current = tab; }

} // namespace pk
