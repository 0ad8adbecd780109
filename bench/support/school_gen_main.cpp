// Writes a generated school as a task file, so the command-line tool and its
// tests can schedule the same schools the benchmarks and engine tests use.
//
//   pk-school-gen [--bans N] [--grades N] [--xiaos N] [--weeks 1|2] [--days N]
//                 [--morning N] [--afternoon N] [--evening N] [--no-rooms]
//                 [--no-joint] [--tmx N] [--same-tmx N] [--seed N] [--good H,H] [--best H,H]
//                 [--main-subjects] [--group-tables] [--auto-caps]
//                 [--placed SHARE] OUT.json

#include "school_gen.h"

#include "model/inst.h"
#include "model/rules/rules.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <random>

namespace {

// Prints the synopsis to stderr and returns 2, the exit status main hands back for any argument it
// cannot use.
int usage()
{
    std::fputs("usage: pk-school-gen [--bans N] [--grades N] [--xiaos N] [--weeks 1|2] [--days N] [--morning N]\n"
               "                     [--afternoon N] [--evening N] [--no-rooms] [--no-joint] [--tmx N] [--same-tmx N]\n"
               "                     [--seed N] [--good H,H] [--best H,H] [--main-subjects] [--group-tables] [--auto-caps]\n"
               "                     [--placed SHARE] OUT.json\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object supplies the argument list, and InitRules runs before any school is
    // built.
    QCoreApplication app(argc, argv);
    pk::InitRules();
    // mid(1) drops the program name, so every remaining argument is an option, an option's value
    // or the output path.
    QStringList args = app.arguments().mid(1);
    pkgen::TSchoolSpec spec;
    double placed = 0.0;
    QString out;
    // Each integer option maps to the spec field it sets, so one loop parses them all; options not
    // given keep the TSchoolSpec defaults.
    const std::pair<const char *, int *> ints[] = {
        {"--bans", &spec.Bans},       {"--grades", &spec.Grades},   {"--xiaos", &spec.Xiaos},
        {"--weeks", &spec.Weeks},     {"--days", &spec.Days},       {"--morning", &spec.Morning},
        {"--afternoon", &spec.Afternoon}, {"--evening", &spec.Evening}, {"--tmx", &spec.TmxGroups},
        {"--same-tmx", &spec.SameTmxGroups},
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        // Tells whether a following argument exists to be read as this option's value.
        const bool hasValue = i + 1 < args.size();
        bool ok = true, known = false;
        // An integer option given last, with no value, ends in usage; a value toInt cannot read
        // clears ok and also ends in usage.
        for (const auto &[name, field] : ints)
            if (a == QLatin1String(name)) {
                known = true;
                if (!hasValue)
                    return usage();
                *field = args.at(++i).toInt(&ok);
            }
        if (known) {
            if (!ok)
                return usage();
            continue;
        }
        // The first argument not starting with "--" becomes the output path; a second such
        // argument, an unknown option, or a value option with nothing after it falls to usage.
        if (a == QLatin1String("--no-rooms"))
            spec.Rooms = false;
        else if (a == QLatin1String("--no-joint"))
            spec.Joint = false;
        else if (a == QLatin1String("--main-subjects"))
            spec.MainSubjects = true;
        else if (a == QLatin1String("--group-tables"))
            spec.GroupTables = true;
        else if (a == QLatin1String("--auto-caps"))
            spec.AutoDailyCaps = true;
        else if (hasValue && a == QLatin1String("--seed"))
            spec.Seed = args.at(++i).toUInt(&ok);
        else if (hasValue && a == QLatin1String("--good"))
            spec.GoodPeriods = args.at(++i);
        else if (hasValue && a == QLatin1String("--best"))
            spec.BestPeriods = args.at(++i);
        else if (hasValue && a == QLatin1String("--placed"))
            placed = args.at(++i).toDouble(&ok);
        else if (!a.startsWith(QLatin1String("--")) && out.isEmpty())
            out = a;
        else
            return usage();
        // Catches a --seed or --placed value that could not be parsed.
        if (!ok)
            return usage();
    }
    // The output path is the only required argument.
    if (out.isEmpty())
        return usage();

    // makeSchool needs a signed-in caller with the sample books; the sign-in lasts until main
    // returns.
    pk::ScopedSignIn signIn(QStringLiteral("pk-school-gen"), pkgen::samplePayload());
    std::unique_ptr<pk::TInst> inst = pkgen::makeSchool(spec);
    // With the default share of 0 every lesson stays in the pool; seeding with spec.Seed means the
    // same arguments give the same file.
    if (placed > 0.0) {
        std::mt19937 rng(spec.Seed);
        pkgen::placeAtRandom(rng, placed);
    }
    // QSaveFile replaces the output only on commit, so a failed open, write or commit leaves any
    // earlier file in place and exits with 1.
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(inst->SaveToJosn()).toJson()) < 0 || !f.commit()) {
        std::fprintf(stderr, "pk-school-gen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
