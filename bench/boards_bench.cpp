// The studio's boards on a generated 60-class school with every lesson that
// fits placed, in a page of 1920 × 1080 (offscreen): painting the whole
// overall board as the screen shows it, brief and detailed, and, for one
// grabbed lesson, computing the drop-target map of its row (the colour and
// hint of every target from what the manual move reports) and withdrawing it,
// with the plain port and with the engine's manual move (its moves and their
// what-if evaluations made at every grab).

#include "school_gen.h"

#include "core/current_task.h"
#include "model/lessons/parket.h"
#include "model/entities/ban.h"
#include "model/inst.h"
#include "studio/boards/drag.h"
#include "studio/boards/engine_move_port.h"
#include "studio/boards/overall_board.h"
#include "studio/studio_form.h"
#include "studio/studio_tab.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace pk;

namespace {

struct Studio {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<ScopedSignIn> signIn;
    std::unique_ptr<TStudioTab> tab;
    TInst *inst = nullptr;
};

Studio &studio()
{
    static Studio s;
    if (!s.tab) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "boards_bench";
        static char *argv[] = {name, nullptr};
        s.app = std::make_unique<QApplication>(argc, argv);
        s.signIn = std::make_unique<ScopedSignIn>(QStringLiteral("bench"), pkgen::samplePayload());
        pkgen::TSchoolSpec spec;
        spec.Bans = 60;
        std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
        std::mt19937 rng(1);
        pkgen::placeAtRandom(rng, 1.0);
        s.inst = inst.get();
        s.tab = std::make_unique<TStudioTab>(std::move(inst));
        s.tab->resize(1920, 1080);
        s.tab->show();
        QCoreApplication::processEvents();
    }
    setCurrentTask(s.inst);
    return s;
}

void BM_PaintOverallBoard(benchmark::State &state)
{
    Studio &s = studio();
    const T表式 style = state.range(0) == 0 ? T表式::总简 : T表式::总详;
    s.tab->课表视图Go(style, TDim::班, nullptr);
    QCoreApplication::processEvents();
    总表::TScrb *board = s.tab->StudioForm()->OverallBoard();
    QWidget *vp = board->viewport();
    QImage image(vp->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // Every cell read again from the timetable, then painted.
        board->图表内容Get();
        QPainter p(&image);
        vp->render(&p);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["width"] = vp->width();
    state.counters["height"] = vp->height();
}
BENCHMARK(BM_PaintOverallBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DropTargetMapOfOneLesson(benchmark::State &state)
{
    Studio &s = studio();
    s.tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    QCoreApplication::processEvents();
    TStudioForm *form = s.tab->StudioForm();
    总表::TScrb *board = form->OverallBoard();
    // The first placed lesson of the first class.
    总表::TPicAgent *grabbed = nullptr;
    for (const auto &col : board->BcObjs())
        if (总表::TPicAgent *a = board->Agent(0, col.D, col.H); a && boards::grabbedOfCell(board->BrObjs()[0].Mast, a->D, a->H)) {
            grabbed = a;
            break;
        }
    if (!grabbed) {
        state.SkipWithError("no placed lesson");
        return;
    }
    const TObject *mast = board->BrObjs()[0].Mast;
    const bool engine = state.range(0) == 1;
    if (engine) {
        s.inst->战阵开场();
        boards::setManualMovePort(&boards::engineMovePort());
    }
    for (auto _ : state) {
        form->Drag()->Press(board->viewport(), u'总', grabbed, boards::grabbedOfCell(mast, grabbed->D, grabbed->H),
                            QPoint(0, 0), boards::TCellRef{mast, grabbed->D, grabbed->H, grabbed});
        form->Drag()->Move(QPoint(200, 0)); // begins: the map of the row
        form->Drag()->Cancel();             // withdraws it
    }
    if (engine) {
        boards::setManualMovePort(nullptr);
        s.inst->战阵收场();
    }
}
BENCHMARK(BM_DropTargetMapOfOneLesson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
