// The render's plan from the choices and the colorways the host tells: every folder and
// output it plans, compared whole, and the count of writes the same rule gives.

#include "sync/RenderPlan.h"
#include "tests/support/TestMain.h"

using ZEVAPI::PlannedOutput;
using ZEVAPI::RenderChoices;

namespace {

// The plan as one line per folder and output, in its order.
QStringList planText(const ZEVAPI::RenderPlan& plan)
{
    QStringList lines;
    // The plan's single values share the first line, so one comparison of lists covers them along
    // with the folders and outputs.
    lines << QStringLiteral("in %1, colorway %2 active, %3 colorways")
                 .arg(plan.turntableFolder)
                 .arg(plan.activeColorway)
                 .arg(plan.colorways);
    for (const ZEVAPI::PlannedFolder& folder : plan.folders)
        lines << QStringLiteral("folder %1 for %2").arg(folder.path).arg(folder.colorwayNumber);
    for (const PlannedOutput& output : plan.outputs) {
        // The calls to arg() must stay in this order: each fills the lowest placeholders still
        // left, so %1 and %2 go first, then %3 with the row, %4 with the number, and %5 with %6.
        lines << QStringLiteral("%1 of %2 (colorway %3, %4 of n) at %5%6")
                     .arg(output.kind == PlannedOutput::Kind::Glb ? QStringLiteral("GLB") : QStringLiteral("image"),
                          output.colorwayName)
                     .arg(output.colorway)
                     .arg(output.colorwayNumber)
                     .arg(output.path, output.nameIsSafe ? QString() : QStringLiteral(", never written"));
    }
    return lines;
}

} // namespace

class RenderPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void planHoldsEachFolderAndOutput_data();
    void planHoldsEachFolderAndOutput();
};

void RenderPlanTest::planHoldsEachFolderAndOutput_data()
{
    QTest::addColumn<QVector<int>>("checkedRows");
    QTest::addColumn<bool>("glb");
    QTest::addColumn<bool>("image");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("plan");

    // %1 stays open for the number of colorways in the plan; T/ and 1 repeat the fixed values that
    // the test passes to planRender().
    const QString head = QStringLiteral("in T/, colorway 1 active, %1 colorways");
    // The colorway is the index among the host's names, while the number counts the checked rows
    // from 1: with Blue skipped, Green is colorway 2 and the second of n. The folders come before
    // the outputs.
    QTest::addRow("both outputs of rows 0 and 2, GLB first")
        << QVector<int> {0, 2} << true << true << QStringList {"Red", "Blue", "Green"}
        << QStringList {head.arg(2),
                        "folder Red for 1",
                        "folder Green for 2",
                        "GLB of Red (colorway 0, 1 of n) at Red/Red.glb",
                        "image of Red (colorway 0, 1 of n) at Red/Red.png",
                        "GLB of Green (colorway 2, 2 of n) at Green/Green.glb",
                        "image of Green (colorway 2, 2 of n) at Green/Green.png"};
    // Row 3 lies past the two names and is dropped without using up a number, so Blue alone
    // remains, as number 1 of one colorway.
    QTest::addRow("a checked row the host no longer tells")
        << QVector<int> {1, 3} << false << true << QStringList {"Red", "Blue"}
        << QStringList {head.arg(1), "folder Blue for 1", "image of Blue (colorway 1, 1 of n) at Blue/Blue.png"};
    // An output's path holds the name twice, as name/name.glb, so a/b gives a/b/a/b.glb, and its
    // parent a/b/a has to be planned besides a/b.
    QTest::addRow("a name holding /: the folder of its outputs too")
        << QVector<int> {0} << true << false << QStringList {"a/b"}
        << QStringList {head.arg(1), "folder a/b for 1", "folder a/b/a for 1",
                        "GLB of a/b (colorway 0, 1 of n) at a/b/a/b.glb"};
    // The refused name keeps its place: its output stays in the plan, marked, as number 1 of 2, so
    // Red is number 2 and the count of writes is still two.
    QTest::addRow("a name that could leave the folder: no folder, never written")
        << QVector<int> {0, 1} << true << false << QStringList {"../up", "Red"}
        << QStringList {head.arg(2), "folder Red for 2",
                        "GLB of ../up (colorway 0, 1 of n) at ../up/../up.glb, never written",
                        "GLB of Red (colorway 1, 2 of n) at Red/Red.glb"};
    QTest::addRow("no output chosen: the folders alone")
        << QVector<int> {0} << false << false << QStringList {"Red"} << QStringList {head.arg(1), "folder Red for 1"};
}

void RenderPlanTest::planHoldsEachFolderAndOutput()
{
    QFETCH(QVector<int>, checkedRows);
    QFETCH(bool, glb);
    QFETCH(bool, image);
    QFETCH(QStringList, names);
    QFETCH(QStringList, plan);

    RenderChoices choices;
    choices.checkedRows = checkedRows;
    choices.exportGlb = glb;
    choices.renderTurntable = image;
    const ZEVAPI::RenderPlan planned = ZEVAPI::planRender(choices, {QStringLiteral("T/"), 1, names});

    // Comparing lists makes a failure name the first line that differs.
    QCOMPARE(planText(planned), plan);
    // The writes planned before the host tells its colorways follow the same rule.
    QCOMPARE(ZEVAPI::plannedRenderWrites(choices, names.size()), planned.outputs.size());
}

ZEV_TEST_MAIN(RenderPlanTest)
#include "tst_renderplan.moc"
