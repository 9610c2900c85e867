// The pH report on a demo day at 5,000 and 10,000 head: the report's statements run alone with
// the run's parameters (the floor), the full generation with every band event, and the PDF.
// Prints figures side by side; not a pass/fail check.
#include "BenchDemo.h"
#include "ProcessFigures.h"
#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "reports/R10Controls.h"
#include "reports/R10Estatisticas.h"
#include "reports/R10Statements.h"
#include "reports/RMapaRegistroPHV6.h"
#include "session/DatabaseRoutines.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

namespace sql = r10::reports::sql;
using benchdemo::kDay;
using benchfigures::peakMiB;
using r10::data::Query;

void bindFilters(Query &q)
{
    q.ParamByName(QStringLiteral("SITUACAO")).SetAsInteger(2);
    q.ParamByName(QStringLiteral("FILTRARPROCEDENCIA")).SetAsInteger(0);
    q.ParamByName(QStringLiteral("FILTRARLOTE")).SetAsInteger(0);
}

long long ms(qint64 nanoseconds)
{
    return static_cast<long long>(nanoseconds / 1000000);
}

// Where the floor's time goes, statement by statement; nanoseconds, summed over many short runs.
struct Floor
{
    qint64 master = 0, items = 0, keys = 0, lots = 0, totals = 0, legend = 0, grand = 0;
    qint64 total() const { return master + items + keys + lots + totals + legend + grand; }
};

class Lap
{
public:
    Lap() { m_timer.start(); }
    qint64 next()
    {
        const qint64 now = m_timer.nsecsElapsed();
        const qint64 lap = now - m_last;
        m_last = now;
        return lap;
    }

private:
    QElapsedTimer m_timer;
    qint64 m_last = 0;
};

// Every statement the report sends for this day, once each as the run and events would, with
// the key-table writes; no report, no datasets beyond the queries.
Floor floorOf(r10::data::Connection &c, double line)
{
    Floor f;
    Lap t;
    r10::session::DeleteClausulaIn(c, 8);
    for (int key : {2, 3, 4})
        r10::session::DeleteClausulaIn(c, key);
    Query master(&c);
    master.SetSQL(sql::Q_Relatorio());
    master.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(line);
    master.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDate(kDay);
    master.ParamByName(QStringLiteral("FILTRARCAMARA")).SetAsInteger(0);
    bindFilters(master);
    master.Open();
    QList<qint64> openings, chambers;
    for (master.First(); !master.Eof(); master.Next()) {
        openings << master.FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).AsLargeInt();
        chambers << master.FieldByName(QStringLiteral("ID_CAMARA")).AsLargeInt();
    }
    f.master = t.next();
    Query items(&c);
    items.SetSQL(sql::Q_RelatorioItemComListas(openings, chambers));
    bindFilters(items);
    items.Open();
    f.items = t.next();
    r10::reports::FiltrosExecucao filters;
    filters.idLinhaProducao = line;
    filters.dataAbate = kDay;
    r10::reports::CarregaAnomalias(c, filters);
    f.keys = t.next();
    for (int i = 0; i < openings.size(); ++i) {
        qint64 *parts[] = {&f.lots, &f.totals, &f.legend};
        int k = 0;
        for (const QStringList &text : {sql::Q_Lotes(), sql::Q_Total(), sql::Q_Legenda()}) {
            Query q(&c);
            q.SetSQL(text);
            q.ParamByName(QStringLiteral("Id_Historico_Abertura_Camara"))
                .SetAsFloat(static_cast<double>(openings[i]));
            q.ParamByName(QStringLiteral("id_camara")).SetAsFloat(static_cast<double>(chambers[i]));
            if (q.FindParam(QStringLiteral("SITUACAO")))
                bindFilters(q);
            q.Open();
            *parts[k++] += t.next();
        }
        r10::session::InsertClausulaIn(c, 8, static_cast<double>(openings[i]));
        f.totals += t.next();
    }
    Query totals(&c);
    totals.SetSQL(sql::Q_TotalGeral());
    bindFilters(totals);
    totals.Open();
    Query reasons(&c);
    reasons.SetSQL(sql::qLegendaAnomalias());
    reasons.Open();
    f.grand = t.next();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    benchdemo::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!benchdemo::useFolder(dir, "bench_report"))
        return 1;
    std::printf("%-6s %8s %8s %10s %7s %8s %7s %6s\n", "head", "halves", "floor", "generation", "ratio",
                "pdf", "pages", "MiB");
    for (const int head : {5000, 10000}) {
        const QString path = dir.filePath(QStringLiteral("demo-%1.db").arg(head));
        benchdemo::makeDemoDay(path, head);
        auto session = benchdemo::openSession(path);
        r10::data::Connection &c = *session->DBXConnection;

        r10::reports::TF_RMapaRegistroPHV6 window(nullptr, &c);
        window.FormShow(&window);
        window.cxDateEditDataAbate->setDate(kDay);
        const double line = window.DBLookupComboBoxLinha->KeyValue().toDouble();
        floorOf(c, line); // warms the statement cache as a second run of the window would find it
        const Floor parts = floorOf(c, line);
        const qint64 floor = ms(parts.total());

        QElapsedTimer t;
        t.start();
        window.PreparaRelatorio();
        window.ppRelatorio()->Generate();
        const qint64 generation = t.elapsed();
        int halves = 0;
        for (int i = 1; i <= window.cds_Relatorio->RecordCount(); ++i) {
            window.cds_Relatorio->SetRecNo(i);
            halves += window.cds_RelatorioItem->RecordCount();
        }
        const int pages = window.ppRelatorio()->PageCount();
        t.restart();
        window.ppRelatorio()->WritePdf(dir.filePath(QStringLiteral("r-%1.pdf").arg(head)));
        const qint64 pdf = t.elapsed();
        std::printf("%-6d %8d %6lldms %8lldms %7.2f %6lldms %7d %6.0f\n", head, halves,
                    static_cast<long long>(floor), static_cast<long long>(generation),
                    floor > 0 ? static_cast<double>(generation) / static_cast<double>(floor) : 0.0,
                    static_cast<long long>(pdf), pages, peakMiB());
        std::printf("       floor: master %lld, items %lld, keys 5/6 %lld, per opening: lots %lld, totals "
                    "%lld, legend %lld; grand totals and reasons %lld (ms)\n",
                    ms(parts.master), ms(parts.items), ms(parts.keys), ms(parts.lots), ms(parts.totals),
                    ms(parts.legend), ms(parts.grand));
    }
    std::printf("targets: generation <= 1.5 x floor and < 3000 ms, pdf < 5000 ms, peak < 300 MiB, linear in "
                "halves\n");
    return 0;
}
