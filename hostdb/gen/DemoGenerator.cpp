/*
 * Generates slaughter data for a host database and puts the finished database in place of a file.
 * generateDemoDatabase() builds it under a temporary name and replaces the target only at the end;
 * writeDemoData() fills a database whose schema already exists. DemoWriter does the writing:
 * reference data first, because the plant days draw their lots, chambers, ranchers and employees
 * from the lists it leaves in memory. For each animal the pH and the findings are drawn first, and
 * its classification and market then follow from the rules in m_enablements.
 */
#include "gen/DemoGenerator.h"

#include "common/DestinationRule.h"
#include "common/HostDate.h"
#include "data/RolePassword.h"
#include "gen/CompanyLogo.h"
#include "gen/DemoRandom.h"
#include "gen/Schema.h"
#include "gen/SqliteUtil.h"
#include "output/FilePaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace r10::hostdb {

namespace {

struct Reason
{
    int code;
    const char *description;
};

// Disqualification reasons; 99 is recorded by the line but has no reason of its own.
const Reason kReasons[] = {
    {10, "pH acima do limite"},
    {11, "pH abaixo do mínimo"},
    {12, "pH não coletado"},
    {13, "Carne escura (DFD)"},
    {14, "Contusão"},
    {15, "Contaminação"},
    {16, "Abscesso"},
    {17, "Cisticercose"},
    {18, "Sem rastreabilidade"},
    {19, "Idade acima do permitido"},
    {20, "Fêmea"},
    {21, "Maturação insuficiente"},
};
// The constants below repeat the codes of kReasons by hand. A code changed in one place must be
// changed in the other, or anomalies would carry a code that has no row in the reasons table.
constexpr int kCodeWithoutReason = 99;
constexpr int kPhAboveLimit = 10;
constexpr int kPhBelowMinimum = 11;
constexpr int kPhNotCollected = 12;
constexpr int kDarkCutting = 13;
constexpr int kBruise = 14;
constexpr int kContamination = 15;
constexpr int kAbscess = 16;
constexpr int kCysticercosis = 17;
constexpr int kUntraced = 18;
constexpr int kOverAge = 19;
constexpr int kFemaleCode = 20;
constexpr int kMaturationShort = 21;

// Typifications (VELTO_PEC.TIPIFICACAO_GADO).
constexpr qint64 kEntireMale = 1;
// The typification ids are those of the rows writeReferenceData() inserts, so the two must be
// changed together.
constexpr qint64 kCastratedMale = 2;
constexpr qint64 kHeifer = 3;
constexpr qint64 kCow = 4;
constexpr qint64 kCondemned = 5;

// How often things happen on the demo line, per animal or per half.
namespace rate {
// Each rate is a probability from 0 to 1, passed to chance(). Several share their name with a code
// above, so the prefix matters: found(kBruise, rate::kBruise) pairs code 14 with a chance of
// 0.012.
constexpr double kFemale = 0.25;
constexpr double kHeiferAmongFemales = 0.4;
constexpr double kEntireAmongMales = 0.45;
constexpr double kRendering = 0.003;
constexpr double kTraced = 0.40;
constexpr double kPhSpreadBetweenHalves = 0.04; // standard deviation of half B's pH from half A's
// Per half.
constexpr double kPhNotCollected = 0.003;
constexpr double kFlaggedAboveLimit = 0.4;     // of the halves above 5.99
constexpr double kFlaggedBelowMinimum = 0.5;   // of the halves below 5.40
constexpr double kDarkCuttingFromHighPh = 0.7; // of the halves from 6.20
constexpr double kBruise = 0.012;
constexpr double kContamination = 0.005;
constexpr double kAbscess = 0.003;
constexpr double kWithoutReason = 0.002;
// Per animal, on both halves.
constexpr double kCysticercosis = 0.003;
constexpr double kUntracedFlagged = 0.005; // of the animals without SISBOV
constexpr double kFemaleFlagged = 0.02;    // of the females
constexpr double kMaturationShort = 0.008; // of the animals in a maturation chamber
constexpr double kOverAge = 0.004;
// Per animal, after the reading.
constexpr double kUnprocessed = 0.05;  // still carry the lot's destination
constexpr double kUnclassified = 0.02; // no classification recorded
} // namespace rate

// One row of VELTO_PEC.DESTINO_ABATE. The rule of an active row of type 'P' also goes into
// m_enablements, against which lots and halves are judged; lotWeight is not stored in the table
// and only steers the draw of lots.
struct DestinationRow
{
    Enablement rule;
    const char *description;
    const char *traceability;
    char type;
    bool active;
    int priority;
    int lotWeight; // share of lots planned for this market
};

// Each rule gives a minimum and a limit pH for carcasses that are not matured, then the same pair
// for matured ones. The weights of the active 'P' rows add up to 100, so UE with 24 gets about 24
// lots in 100. RUS is inactive and GRX has type 'G': both are stored, but no lot is planned for
// them.
std::vector<DestinationRow> destinationRows()
{
    const std::optional<double> none;
    return {
        {{1, "UE", none, none, 5.00, 5.99, false}, "União Europeia", "TRACES", 'P', true, 1, 24},
        {{2, "HIL", none, none, 5.00, 5.99, false}, "Cota Hilton", "TRACES", 'P', true, 2, 8},
        {{3, "EUA", none, none, 5.00, 5.99, false}, "Estados Unidos", "FSIS", 'P', true, 3, 10},
        {{4, "CHL", 5.00, 5.80, 5.00, 5.80, false}, "Chile", "SAG", 'P', true, 4, 5},
        {{5, "CHN", 5.00, 6.20, 5.00, 6.20, false}, "China", "GACC", 'P', true, 5, 22},
        {{6, "LG", 5.00, 6.20, 5.00, 6.20, false}, "Lista Geral", "LISTA GERAL", 'P', true, 6, 18},
        {{7, "MI", 4.50, 7.50, 4.50, 7.50, true}, "Mercado Interno", "SIF", 'P', true, 7, 10},
        {{8, "EGI", 5.40, none, 5.40, none, false}, "Egito (Halal)", "HALAL", 'P', true, 8, 3},
        {{9, "RUS", none, 6.00, none, 6.00, false}, "Rússia", "VETIS", 'P', false, 9, 0},
        {{10, "GRX", none, none, none, none, true}, "Graxaria", nullptr, 'G', true, 99, 0},
    };
}

const char *const kFirstNames[] = {
    "João",  "José", "Antônio", "Francisco", "Carlos",    "Paulo",   "Pedro",  "Lucas", "Luiz",   "Marcos",
    "Maria", "Ana",  "Luzia",   "Rita",      "Sebastião", "Geraldo", "Valdir", "Osmar", "Helena", "Cláudio"};
const char *const kLastNames[] = {"da Silva", "dos Santos", "Oliveira", "Souza",     "Rodrigues", "Ferreira",
                                  "Alves",    "Pereira",    "Lima",     "Gomes",     "Ribeiro",   "Carvalho",
                                  "Almeida",  "Barbosa",    "Rezende",  "Junqueira", "Prado",     "Queiroz"};
const char *const kFarmNames[] = {"Santa Rita",    "Boa Vista",    "São José",   "Três Irmãos",
                                  "Água Limpa",    "Santa Fé",     "Bela Vista", "Ouro Verde",
                                  "Santo Antônio", "Campo Alegre", "Barreiro",   "Recreio",
                                  "Esperança",     "Pontal",       "Cachoeira",  "Serrinha"};
struct Town
{
    const char *name;
    const char *uf;
};
const Town kTowns[] = {{"Barretos", "SP"}, {"Colina", "SP"},       {"Olímpia", "SP"},
                       {"Frutal", "MG"},   {"Iturama", "MG"},      {"Rio Verde", "GO"},
                       {"Jataí", "GO"},    {"Campo Grande", "MS"}, {"Aquidauana", "MS"},
                       {"Naviraí", "MS"},  {"Cáceres", "MT"},      {"Barra do Garças", "MT"}};

// Taking the array by reference lets N follow the list when an item is added. between() includes
// both ends, hence N - 1.
template <typename T, size_t N> const T &pick(DemoRandom &rng, const T (&items)[N])
{
    return items[static_cast<size_t>(rng.between(0, static_cast<int>(N) - 1))];
}

// Rounds to two decimals, as the pH limits are written: 5.994 becomes 5.99. The result compares
// equal to a literal such as 5.99, which the limit tests in drawHalves() rely on.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

struct Chamber
{
    qint64 id;
    int code;
};

// What one company's day looks like; the date is passed beside it. Without openings no item rows
// are written, no animal counts as matured, and findings are timed at 08:00 of the day.
struct PlantDay
{
    qint64 company;
    qint64 line;
    int head;
    bool withOpenings;
    bool twoOpeningsOfFirstChamber;
    int dayIndex; // 0 = the oldest day, for varying which chambers mature
};

// Holds one insert statement per table and the lists its methods share. The number given to sql()
// must equal the number of values in that table's run() calls. The options are kept by reference,
// so they must outlive the writer.
class DemoWriter
{
public:
    DemoWriter(sqlite3 *db, const DemoOptions &options)
        : m_db(db), m_options(options), m_rng(options.seed ^ 0x52313048u /* "R10H" */),
          m_company(db, sql("VELTO_FIS.EMPRESA", 7)), m_line(db, sql("VELTO_PCP.LINHA_PRODUCAO", 7)),
          m_chamber(db, sql("VELTO_MAT.CAMARA", 7)), m_store(db, sql("VELTO_MAT.ALMOXARIFADO", 3)),
          m_address(db, sql("VELTO_MAT.ENDERECO_ALMOXARIFADO", 4)),
          m_entity(db, sql("VELTO_VEN.ENTIDADE", 4)), m_params(db, sql("VELTO_PEC.PARAMETROS", 4)),
          m_destination(db, sql("VELTO_PEC.DESTINO_ABATE", 12)),
          m_typification(db, sql("VELTO_PEC.TIPIFICACAO_GADO", 4)),
          m_reason(db, sql("VELTO_PEC.MOTIVO_DESCLASSIFICACAO", 2)),
          m_farm(db, sql("VELTO_PEC.PROPRIEDADE_RURAL", 4)),
          m_order(db, sql("VELTO_PEC.ORDEM_COMPRA_GADO", 5)), m_lot(db, sql("VELTO_PEC.LOTE_ABATE", 8)),
          m_dia(db, sql("VELTO_PEC.DIA", 2)), m_record(db, sql("VELTO_PEC.REGISTRO_ABATE", 13)),
          m_opening(db, sql("VELTO_PEC.HISTORICO_ABERTURA_CAMARA", 10)),
          m_item(db, sql("VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", 8)),
          m_anomaly(db, sql("VELTO_PEC.HISTORICO_ANOMALIA", 6))
    {
    }

    void write()
    {
        writeReferenceData();
        const auto last = parseHostDate(m_options.lastDate.toString(QStringLiteral("yyyy-MM-dd")));
        // checkOptions() has already refused an invalid date, so the parse has a value here.
        const qint64 lastDay = *last;
        // A quarter of the main plant's head but at least 10: 400 gives 100, while 20 gives 10.
        const int secondHead = std::max(10, m_options.headPerDay / 4);
        // Days go from the oldest to the last, so ids rise with the dates. Only the oldest day is
        // written without openings, and for the main company alone; on the last day, back 0, the
        // main company's first chamber is opened twice.
        for (int back = demo::kDaysWithoutOpenings; back >= 0; --back) {
            const qint64 day = lastDay - back * kSecondsPerDay;
            const int dayIndex = demo::kDaysWithoutOpenings - back;
            writePlantDay(day, {demo::kMainCompany, demo::kMainLine, m_options.headPerDay,
                                back != demo::kDaysWithoutOpenings, back == 0, dayIndex});
            if (back != demo::kDaysWithoutOpenings)
                writePlantDay(day,
                              {demo::kSecondCompany, demo::kSecondLine, secondHead, true, false, dayIndex});
        }
        writeAccounts();
    }

private:
    // Names the table's first columns in hostTables() order and numbers the marks to match, so two
    // columns give (A, B) VALUES (?1, ?2). run() must pass its values in that same order; columns
    // beyond the count are not set by the insert. The quotes are needed because the table names
    // contain a dot.
    static QString sql(const char *table, int columns)
    {
        QStringList cols;
        for (const TableDef &t : hostTables())
            if (QLatin1String(t.name) == QLatin1String(table))
                for (int i = 0; i < columns; ++i)
                    cols << QLatin1String(t.columns[static_cast<size_t>(i)].name);
        QStringList marks;
        for (int i = 1; i <= columns; ++i)
            marks << QStringLiteral("?%1").arg(i);
        return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(QLatin1String(table), cols.join(u", "), marks.join(u", "));
    }

    // Writes the rows that belong to no slaughter day and fills m_enablements, m_lotWeights,
    // m_chambers, m_employees, m_ranchers and m_farms. writePlantDay() picks from these lists
    // without testing for an empty one, so this must run before it.
    void writeReferenceData()
    {
        m_company.run(qint64(1), "Frigorífico Vale do Velto S.A.", "Vale do Velto", "1234", "Barretos", "SP",
                      demoCompanyLogoBmp());
        m_company.run(qint64(2), "Frigorífico Velto Pantanal Ltda.", "Velto Pantanal", "4567", "Campo Grande",
                      "MS", QByteArray());
        m_company.run(qint64(3), "Velto Couros e Derivados Ltda.", "Velto Couros", "8910", "Lins", "SP",
                      QByteArray());

        // Process "M" lines are the slaughter lines the report lists; the others must stay out.
        m_line.run(qint64(1), qint64(1), "ABATE BOVINOS - LINHA 1", 1, "M", "1234", "Barretos-SP");
        m_line.run(qint64(2), qint64(1), "DESOSSA - LINHA 2", 1, "D", "1234", "Barretos-SP");
        m_line.run(qint64(3), qint64(1), "ABATE BOVINOS - LINHA ANTIGA", 0, "M", "1234", "Barretos-SP");
        m_line.run(qint64(4), qint64(2), "ABATE BOVINOS - PANTANAL", 1, "M", nullptr, nullptr);
        m_line.run(qint64(5), qint64(3), "ABATE - COUROS", 1, "M", "8910", "Lins-SP");

        m_params.run(
            qint64(1), 1, 1,
            "pH medido no músculo Longissimus dorsi, entre a 12ª e a 13ª costela, com a meia carcaça "
            "a no máximo 7 °C.");
        m_params.run(qint64(2), 0, 0, "Checagem de pH conforme o programa de autocontrole da unidade.");

        for (const DestinationRow &d : destinationRows()) {
            m_destination.run(d.rule.id, d.rule.sigla, d.description,
                              d.traceability ? QString::fromUtf8(d.traceability) : QString(), d.rule.minPh,
                              d.rule.limitPh, d.rule.minPhMatured, d.rule.limitPhMatured,
                              QString(QChar(d.type)), d.active ? 1 : 0, d.priority,
                              d.rule.acceptsDisqualified ? 1 : 0);
            // The two lists are filled together and must match index for index: weighted() picks a
            // position in m_lotWeights that is then used in m_enablements. An inactive destination
            // stays out, or lots and halves could be sent to it.
            if (d.type == 'P' && d.active) {
                m_enablements.push_back(d.rule);
                m_lotWeights.push_back(d.lotWeight);
            }
        }
        m_typification.run(qint64(1), "MACHO INTEIRO", 0, nullptr);
        m_typification.run(qint64(2), "MACHO CASTRADO", 0, nullptr);
        m_typification.run(qint64(3), "NOVILHA", 0, nullptr);
        m_typification.run(qint64(4), "VACA", 0, nullptr);
        m_typification.run(qint64(5), "CONDENADO - GRAXARIA", 1, "Condenação total (graxaria)");
        for (const Reason &r : kReasons)
            m_reason.run(r.code, r.description);

        writeChambers(demo::kMainCompany, 100, 0, chamberCount(m_options.headPerDay));
        // The code base of 100 shifts the codes but not the numbers: chamber 1 has code 101 here
        // and code 1 in the main company.
        writeChambers(demo::kSecondCompany, 200, 100, chamberCount(std::max(10, m_options.headPerDay / 4)));

        // Employees ("F") and ranchers ("P") are rows of one table and share its counter, so their
        // ids run from 1 to 8 and from 9 to 98.
        for (int i = 0; i < 8; ++i) {
            const qint64 id = ++m_ids["ENTIDADE"];
            m_entity.run(id, 1000 + i,
                         QStringLiteral("%1 %2").arg(QString::fromUtf8(pick(m_rng, kFirstNames)),
                                                     QString::fromUtf8(pick(m_rng, kLastNames))),
                         "F");
            m_employees.push_back(id);
        }
        for (int i = 0; i < 90; ++i) {
            const qint64 id = ++m_ids["ENTIDADE"];
            m_entity.run(id, 5000 + i,
                         QStringLiteral("%1 %2 %3")
                             .arg(QString::fromUtf8(pick(m_rng, kFirstNames)),
                                  QString::fromUtf8(pick(m_rng, kLastNames)),
                                  QString::fromUtf8(pick(m_rng, kLastNames))),
                         "P");
            m_ranchers.push_back(id);
            const qint64 farm = ++m_ids["PROPRIEDADE"];
            const Town &town = pick(m_rng, kTowns);
            m_farm.run(farm, QStringLiteral("Fazenda %1").arg(QString::fromUtf8(pick(m_rng, kFarmNames))),
                       town.name, town.uf);
            // m_ranchers and m_farms grow together, one farm per rancher, because writePlantDay()
            // uses one index for both.
            m_farms.push_back(farm);
        }
    }

    // One chamber for every 200 halves, rounded up, and never fewer than 3: 300 head make 600
    // halves and take 3, while 301 head take 4. With at least 3, the rotation in writePlantDay()
    // always finds a chamber to mature.
    static int chamberCount(int head) { return std::max(3, (2 * head + 199) / 200); }

    // Writes a company's store, its chambers and one address for each. Only the active cold
    // chambers go into m_chambers, so openings are never written for the last two.
    void writeChambers(qint64 company, int storeCode, int codeBase, int count)
    {
        m_store.run(storeCode, company, QStringLiteral("CÂMARAS FRIAS - EMPRESA %1").arg(company));
        std::vector<Chamber> &list = m_chambers[company];
        const auto add = [&](int number, const QString &description, const char *type, int active) {
            const qint64 id = ++m_ids["CAMARA"];
            m_chamber.run(id, codeBase + number, number, description, type, active, 240);
            m_address.run(++m_ids["ENDERECO"], storeCode, id, QStringLiteral("RUA %1").arg(number));
            return id;
        };
        for (int n = 1; n <= count; ++n)
            list.push_back(
                {add(n, QStringLiteral("CÂMARA FRIA %1").arg(n, 2, 10, QChar(u'0')), "C", 1), codeBase + n});
        // Neither may show up in the report or the chamber picker.
        add(count + 1, QStringLiteral("CÂMARA FRIA DESATIVADA"), "C", 0);
        add(count + 2, QStringLiteral("TÚNEL DE CONGELAMENTO"), "T", 1);
    }

    // Builds 15 digits: the prefix 076, eleven drawn digits, and a last one that is the sum of the
    // drawn digits modulo 10. Drawn digits that add up to 47 end in 7; the prefix is not counted.
    QString sisbov()
    {
        QString n = QStringLiteral("076");
        int sum = 0;
        for (int i = 0; i < 11; ++i) {
            const int d = m_rng.between(0, 9);
            sum += d;
            n += QChar(u'0' + d);
        }
        return n + QChar(u'0' + sum % 10);
    }

    // Draws from one of three curves: 86 times in 100 around 5.62, 10 around 5.92 and 4 around
    // 6.30, so that some values pass the limits of 5.99 and 6.20. A female adds 0.05 and
    // maturation takes off 0.04: a draw of 5.97 becomes 6.02 for a female that is not matured. The
    // clamp keeps the result from 5.30 to 7.00.
    double samplePh(bool female, bool matured)
    {
        const double u = m_rng.uniform();
        double ph = u < 0.86   ? m_rng.normal(5.62, 0.10)
                    : u < 0.96 ? m_rng.normal(5.92, 0.10)
                               : m_rng.normal(6.30, 0.20);
        ph += female ? 0.05 : 0.0;
        ph -= matured ? 0.04 : 0.0;
        return round2(std::clamp(ph, 5.30, 7.00));
    }

    struct Opening
    {
        qint64 id;
        bool matured;
        qint64 readFrom, readSeconds;
    };

    // Each time is built on the one before, so closing, opening and reading are in order whatever
    // is drawn. Closings are set 20 minutes apart: order 2 closes between 17:40 and 17:50. A
    // maturation chamber stays closed for 48 to 50 hours, any other for 24 to 30.
    Opening writeOpening(qint64 day, const PlantDay &p, const Chamber &chamber, int order, bool matured)
    {
        const qint64 closing = day + 17 * 3600 + order * 20 * 60 + m_rng.between(0, 600);
        const qint64 opening =
            closing + (matured ? 48 * 3600 + m_rng.between(0, 7200) : m_rng.between(24 * 3600, 30 * 3600));
        const qint64 start = opening + m_rng.between(10, 30) * 60;
        const qint64 duration = m_rng.between(30, 60) * 60;
        // One opening in ten was recorded without the employee who read it.
        const bool withEmployee = !m_rng.chance(0.1);
        const qint64 employee =
            m_employees[static_cast<size_t>(m_rng.between(0, static_cast<int>(m_employees.size()) - 1))];
        const qint64 id = ++m_ids["ABERTURA"];
        m_opening.run(id, chamber.id, p.line, formatHostDate(day), formatHostDate(closing),
                      formatHostDate(opening), formatHostDate(start), formatHostDate(start + duration),
                      matured ? 1 : 0, withEmployee ? QVariant(employee) : QVariant());
        return {id, matured, start, duration};
    }

    // Works in three passes: lots for all animals, then chambers and openings, then the animals
    // one by one. The vectors that link the passes are indexed by the animal's place in the day,
    // counted from 0.
    void writePlantDay(qint64 day, const PlantDay &p)
    {
        // Lots of 18 to 60 head, in the order the trucks were slaughtered.
        struct Lot
        {
            qint64 id;
            size_t destination;
        };
        std::vector<Lot> lotOfAnimal;
        for (int done = 0, sequence = 1; done < p.head; ++sequence) {
            // The last lot takes what is left and may have fewer than 18: with 100 head, draws of
            // 45, 50 and 30 give lots of 45, 50 and 5.
            const int size = std::min(p.head - done, m_rng.between(18, 60));
            const qint64 order = ++m_ids["ORDEM"];
            const size_t pickIx =
                static_cast<size_t>(m_rng.between(0, static_cast<int>(m_ranchers.size()) - 1));
            m_order.run(order, p.company, m_ranchers[pickIx], m_farms[pickIx],
                        formatHostDate(day - m_rng.between(5, 30) * kSecondsPerDay));
            const size_t destination = m_rng.weighted(m_lotWeights);
            const qint64 lot = ++m_ids["LOTE"];
            m_lot.run(lot, p.company, p.line, sequence, formatHostDate(day), m_enablements[destination].id,
                      order, size);
            lotOfAnimal.insert(lotOfAnimal.end(), static_cast<size_t>(size), Lot{lot, destination});
            done += size;
        }

        // Both halves of an animal go to one chamber. Lots bound for markets that take matured
        // carcasses only fill the maturation chambers first; the others fill the rest.
        const std::vector<Chamber> &chambers = m_chambers[p.company];
        // Rounded up so that the chambers together hold every animal: 301 head in 4 chambers give
        // 76 to each of the first three and 73 to the last.
        const int perChamber =
            (p.head + static_cast<int>(chambers.size()) - 1) / static_cast<int>(chambers.size());
        std::vector<Opening> openingOfAnimal(static_cast<size_t>(p.head));
        std::vector<int> positionInOpening(static_cast<size_t>(p.head)),
            sizeOfOpening(static_cast<size_t>(p.head));
        if (p.withOpenings) {
            std::vector<int> needMaturation, others;
            for (int a = 0; a < p.head; ++a) {
                // UE, HIL and EUA have no pH range for carcasses that are not matured, and that is
                // what marks a lot as needing maturation.
                const Enablement &e = m_enablements[lotOfAnimal[static_cast<size_t>(a)].destination];
                (!e.minPh && !e.limitPh ? needMaturation : others).push_back(a);
            }
            size_t nextNeed = 0, nextOther = 0;
            // Turns to the second list once the first is used up. The second must then still hold
            // an animal, which the loop ensures by testing nextNeed + nextOther against p.head
            // before each call.
            const auto take = [&](std::vector<int> &first, size_t &i, std::vector<int> &second, size_t &j) {
                return i < first.size() ? first[i++] : second[j++];
            };
            for (size_t c = 0; c < chambers.size(); ++c) {
                std::vector<int> load;
                // Every third chamber matures, and which ones moves with the day: positions 0 and
                // 3 at dayIndex 0, 2 and 5 at dayIndex 1, 1 and 4 at dayIndex 2.
                const bool matured = (static_cast<int>(c) + p.dayIndex) % 3 == 0;
                while (static_cast<int>(load.size()) < perChamber &&
                       nextNeed + nextOther < static_cast<size_t>(p.head))
                    load.push_back(matured ? take(needMaturation, nextNeed, others, nextOther)
                                           : take(others, nextOther, needMaturation, nextNeed));
                // Rounding up can use the animals early: 4 head in 3 chambers load 2 and 2 and
                // leave none for the third, which then gets no opening.
                if (load.empty())
                    break;
                // The load may join animals from both lists. Sorting puts them back in slaughter
                // order, so that within an opening the reading times rise with the animal's
                // number.
                std::sort(load.begin(), load.end());
                // The first chamber of the last day was opened twice: a first batch, then the rest.
                const size_t split = p.twoOpeningsOfFirstChamber && c == 0 ? load.size() / 2 : load.size();
                const Opening first = writeOpening(day, p, chambers[c], static_cast<int>(c), matured);
                // Without a split, second is a copy of first and no second row is written. With
                // one, its order is one higher, so it closes after the first.
                const Opening second =
                    split < load.size() ? writeOpening(day, p, chambers[c], static_cast<int>(c) + 1, matured)
                                        : first;
                for (size_t k = 0; k < load.size(); ++k) {
                    const auto a = static_cast<size_t>(load[k]);
                    openingOfAnimal[a] = k < split ? first : second;
                    // Positions start again in the second opening: with 100 animals split at 50, k
                    // = 70 becomes position 20 of 50.
                    positionInOpening[a] = static_cast<int>(k < split ? k : k - split);
                    sizeOfOpening[a] = static_cast<int>(k < split ? split : load.size() - split);
                }
            }
        }

        for (int a = 0; a < p.head; ++a)
            writeAnimal(day, p, a, lotOfAnimal[static_cast<size_t>(a)].id,
                        lotOfAnimal[static_cast<size_t>(a)].destination,
                        p.withOpenings ? &openingOfAnimal[static_cast<size_t>(a)] : nullptr,
                        p.withOpenings ? positionInOpening[static_cast<size_t>(a)] : 0,
                        p.withOpenings ? sizeOfOpening[static_cast<size_t>(a)] : 1);
    }

    struct Anomaly
    {
        int code;
        const char *point;
        int band; // 1 = A, 2 = B
    };

    // What is drawn for one animal before its halves are read.
    struct Animal
    {
        bool female;
        qint64 typification;
        bool rendering; // condemned whole, to the rendering plant
        bool traced;    // in SISBOV, with its number under VELTO_PEC.DIA
        std::optional<qint64> dia;
        QString earTag;
        bool matured;
    };

    Animal drawAnimal(const Opening *opening)
    {
        Animal a;
        a.female = m_rng.chance(rate::kFemale);
        a.typification = a.female ? (m_rng.chance(rate::kHeiferAmongFemales) ? kHeifer : kCow)
                                  : (m_rng.chance(rate::kEntireAmongMales) ? kEntireMale : kCastratedMale);
        a.rendering = m_rng.chance(rate::kRendering);
        // A condemned animal loses the typification drawn for it but keeps its sex, so a record
        // may hold "F" with typification 5.
        if (a.rendering)
            a.typification = kCondemned;
        a.traced = m_rng.chance(rate::kTraced);
        if (a.traced) {
            a.dia = ++m_ids["DIA"];
            m_dia.run(*a.dia, sisbov());
        }
        a.earTag = QStringLiteral("%1").arg(m_rng.between(1, 9999999), 7, 10, QChar(u'0'));
        a.matured = opening && opening->matured;
        return a;
    }

    // Each half: its pH (none when it was not collected) and what was found on it. Every
    // chance is drawn, a rate of 0 too, so one animal's draws never shift the next one's.
    void drawHalves(const Animal &a, std::optional<double> (&ph)[2], std::vector<Anomaly> &anomalies)
    {
        const double phA = samplePh(a.female, a.matured);
        // Half B is drawn around half A: 5.62 with a draw of 0.05 gives 5.67. The clamp is
        // repeated because the sum may leave the range.
        const double phB =
            round2(std::clamp(phA + m_rng.normal(0.0, rate::kPhSpreadBetweenHalves), 5.30, 7.00));
        for (int band = 1; band <= 2; ++band) {
            const double value = band == 1 ? phA : phB;
            const auto found = [&](int code, double chance) {
                if (m_rng.chance(chance))
                    anomalies.push_back({code, "PH", band});
            };
            // A half that was not collected keeps ph empty and skips the three findings that
            // depend on the value; the four after them can still occur.
            if (m_rng.chance(rate::kPhNotCollected))
                anomalies.push_back({kPhNotCollected, "PH", band}); // no reading for this half
            else
                ph[band - 1] = value;
            if (ph[band - 1]) {
                // One half may get several findings: at 6.30 both code 10 and code 13 are
                // possible. About 6 in 10 halves above 5.99 get no code 10 and are judged on their
                // pH alone.
                found(kPhAboveLimit, value > 5.99 ? rate::kFlaggedAboveLimit : 0.0);
                found(kPhBelowMinimum, value < 5.40 ? rate::kFlaggedBelowMinimum : 0.0);
                found(kDarkCutting, value >= 6.20 ? rate::kDarkCuttingFromHighPh : 0.0);
            }
            found(kBruise, rate::kBruise);
            found(kContamination, rate::kContamination);
            found(kAbscess, rate::kAbscess);
            found(kCodeWithoutReason, rate::kWithoutReason);
        }
    }

    // Findings about the whole animal are recorded on both halves.
    void drawWholeAnimal(const Animal &a, std::vector<Anomaly> &anomalies)
    {
        // One draw decides for both halves, so they never differ on such a finding.
        const auto both = [&](int code, double chance, const char *point = "PH") {
            if (m_rng.chance(chance))
                for (int band = 1; band <= 2; ++band)
                    anomalies.push_back({code, point, band});
        };
        both(kCysticercosis, rate::kCysticercosis);
        both(kUntraced, a.traced ? 0.0 : rate::kUntracedFlagged);
        both(kFemaleCode, a.female ? rate::kFemaleFlagged : 0.0);
        both(kMaturationShort, a.matured ? rate::kMaturationShort : 0.0);
        both(kOverAge, rate::kOverAge,
             "DT"); // found at dentition, a control point the pH report does not ask
    }

    // Turns the findings into what the market rules read. A finding at either control point
    // disqualifies its half, dentition included; code 99 does not, as it stands for no reason.
    static void readHalves(const Animal &a, const std::optional<double> (&ph)[2],
                           const std::vector<Anomaly> &anomalies, BandReading (&readings)[2])
    {
        for (int band = 1; band <= 2; ++band) {
            readings[band - 1].ph = ph[band - 1];
            readings[band - 1].matured = a.matured;
            for (const Anomaly &an : anomalies)
                if (an.band == band && an.code != kCodeWithoutReason)
                    readings[band - 1].disqualified = true;
        }
    }

    // The market a half conforms to: its lot's when it can, else down the usual path, not up to
    // a market nobody bought it for; none when it conforms to none.
    const Enablement *marketOf(const Enablement &planned, const BandReading &r) const
    {
        const auto fits = conformingEnablements(m_enablements, {r});
        if (fits.empty())
            return nullptr;
        for (const Enablement *e : fits)
            if (e->id == planned.id)
                return e;
        // The order is the preference: when CHN and MI both fit, a half that failed its lot's
        // market goes to CHN. Only when none of the three fits is the last fitting market taken.
        for (const char *sigla : {"CHN", "LG", "MI"})
            for (const Enablement *e : fits)
                if (e->sigla == QLatin1String(sigla))
                    return e;
        return fits.back();
    }

    // EX when every band conforms to the lot's market, NC when one does not, DS when one is
    // disqualified or the animal was condemned; empty when the animal was not classified.
    static QString classification(bool classified, const Animal &a, const Enablement &planned,
                                  const BandReading (&readings)[2], std::initializer_list<int> bands)
    {
        if (!classified)
            return {};
        bool fits = true;
        for (int b : bands) {
            if (a.rendering || readings[b - 1].disqualified)
                return QStringLiteral("DS");
            // The loop goes on after a band that does not conform, because a disqualified band
            // after it must still turn the result into DS.
            fits = fits && conformsTo(planned, readings[b - 1]);
        }
        return fits ? QStringLiteral("EX") : QStringLiteral("NC");
    }

    // Draws the animal, judges its halves and writes its record, then the items and anomalies,
    // which carry the record's id. position counts from 0 among the openingSize animals of the
    // opening; with no opening, no items are written.
    void writeAnimal(qint64 day, const PlantDay &p, int index, qint64 lot, size_t lotDestination,
                     const Opening *opening, int position, int openingSize)
    {
        const Animal animal = drawAnimal(opening);
        std::optional<double> ph[2];
        std::vector<Anomaly> anomalies;
        drawHalves(animal, ph, anomalies);
        drawWholeAnimal(animal, anomalies);
        BandReading readings[2];
        readHalves(animal, ph, anomalies, readings);

        const Enablement &planned = m_enablements[lotDestination];
        const Enablement *chosen[2] = {marketOf(planned, readings[0]), marketOf(planned, readings[1])};
        const bool processed =
            !m_rng.chance(rate::kUnprocessed); // the rest still carry the lot's destination
        // procedenciaB is set only when half B goes to another market than half A: UE for A and
        // CHN for B store 1 and 5. An unprocessed animal leaves both empty, and its items then
        // carry the destination planned for the lot.
        std::optional<qint64> procedencia, procedenciaB;
        if (processed && chosen[0])
            procedencia = chosen[0]->id;
        if (processed && chosen[1] && chosen[1] != chosen[0])
            procedenciaB = chosen[1]->id;
        const qint64 destinationOf[2] = {procedencia.value_or(planned.id),
                                         procedenciaB.value_or(procedencia.value_or(planned.id))};
        const bool classified = !m_rng.chance(rate::kUnclassified);

        const qint64 record = ++m_ids["REGISTRO"];
        // The record is classified over both bands, each item below over its own. When only half B
        // is disqualified, the record and item B say DS while item A may still say EX.
        m_record.run(record, p.company, p.line, formatHostDate(day), lot, index + 1, animal.earTag,
                     animal.dia, animal.female ? "F" : "M", animal.typification,
                     classification(classified, animal, planned, readings, {1, 2}), procedencia,
                     procedenciaB);
        if (opening) {
            // Spreads the readings evenly over the reading time: with 3600 seconds and 100
            // animals, position 25 is read 900 seconds in. Multiplying before dividing matters,
            // since position / openingSize alone would be 0 in whole numbers. Both halves get the
            // same time.
            const qint64 readAt =
                opening->readFrom + opening->readSeconds * position / std::max(1, openingSize);
            for (int band = 1; band <= 2; ++band)
                m_item.run(++m_ids["ITEM"], opening->id, record, band, ph[band - 1],
                           classification(classified, animal, planned, readings, {band}),
                           destinationOf[band - 1], formatHostDate(readAt));
        }
        const qint64 seenAt = opening ? opening->readFrom : day + 8 * 3600;
        for (const Anomaly &an : anomalies)
            m_anomaly.run(++m_ids["ANOMALIA"], record, an.point, an.band == 1 ? "A" : "B", an.code,
                          formatHostDate(seenAt));
    }

    // The user and the role are made before the grants that name them. The two companies granted
    // are the ones write() gives slaughter days.
    void writeAccounts()
    {
        const DemoCredentials &c = m_options.credentials;
        addHostUser(m_db, c.user, c.password);
        addHostRole(m_db, QString::fromLatin1(kApplicationRole), c.rolePassword);
        grantRole(m_db, c.user, QString::fromLatin1(kApplicationRole));
        grantCompany(m_db, c.user, demo::kMainCompany);
        grantCompany(m_db, c.user, demo::kSecondCompany);
        setHostSetting(m_db, QString::fromLatin1(kSysdateOffsetSetting), QStringLiteral("0"));
    }

    sqlite3 *m_db;
    const DemoOptions &m_options;
    DemoRandom m_rng;
    Statement m_company, m_line, m_chamber, m_store, m_address, m_entity, m_params, m_destination,
        m_typification, m_reason, m_farm, m_order, m_lot, m_dia, m_record, m_opening, m_item, m_anomaly;
    // The last id given out for each kind. A kind not used before starts from 0, so its first id
    // is 1.
    std::map<QString, qint64> m_ids;
    std::vector<Enablement> m_enablements;
    std::vector<int> m_lotWeights;
    std::map<qint64, std::vector<Chamber>> m_chambers;
    std::vector<qint64> m_employees, m_ranchers, m_farms;
};

// A database goes onto a new name or over an empty file or an SQLite database, never over a
// device, a folder, a link to somewhere else or a document that happens to carry the name.
void refuseTarget(const QString &path)
{
    const data::PathKind kind = data::pathKind(path, false);
    if (kind != data::PathKind::Missing && kind != data::PathKind::Regular)
        throw IOError(QStringLiteral("Will not write the demo database to '%1': it is %2, not a regular file")
                          .arg(path, data::describeKind(kind)));
    if (kind == data::PathKind::Missing)
        return;
    QFile existing(path);
    if (!existing.open(QIODevice::ReadOnly))
        throw IOError(QStringLiteral("Cannot read '%1': %2").arg(path, existing.errorString()));
    static const QByteArray kSqliteHeader("SQLite format 3", 16); // with its NUL
    // An empty file yields no bytes and is accepted; a file of 1 to 15 bytes cannot equal the
    // header and is refused.
    const QByteArray head = existing.read(kSqliteHeader.size());
    if (!head.isEmpty() && head != kSqliteHeader)
        throw IOError(
            QStringLiteral("Will not write the demo database over '%1': it is not an SQLite database")
                .arg(path));
}

// SQLite finds a database's journal and WAL by name: ones left beside the target by a writer that
// died would be rolled onto the new file at its first open and corrupt it. The old database is
// opened first, which settles them into the file being replaced, and whatever is left is removed.
// A database another process is writing is refused.
void settleCompanions(const QString &path)
{
    if (data::pathKind(path, false) == data::PathKind::Regular && QFileInfo(path).size() > 0) {
        sqlite3 *raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // Takes over the handle, which a failed open may also leave behind, and closes it at the
        // end of this block, before the companions are removed.
        const SqliteDb old(raw);
        const int rc = raw ? sqlite3_exec(raw, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr) : SQLITE_OK;
        // The low byte is the primary result code: an extended one such as SQLITE_BUSY_SNAPSHOT,
        // 517, gives 5, which is SQLITE_BUSY.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            throw IOError(
                QStringLiteral("Will not replace '%1': another process is writing to it").arg(path));
        // Any other failure (a damaged old file) leaves the companions to the removal below.
    }
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        QFile companion(path + QLatin1String(suffix));
        if (companion.exists() && !companion.remove())
            throw IOError(QStringLiteral("Cannot remove '%1' before replacing the database: %2")
                              .arg(companion.fileName(), companion.errorString()));
    }
}

// Throws on the first option that cannot be used. A user name made only of spaces counts as
// missing, while the passwords are not trimmed; the role password must also pass
// rolePasswordProblem().
void checkOptions(const DemoOptions &o)
{
    if (o.headPerDay < 1 || o.headPerDay > kMaxHeadPerDay)
        throw Error(
            QStringLiteral("--head must be between 1 and %1, not %2").arg(kMaxHeadPerDay).arg(o.headPerDay));
    if (!o.lastDate.isValid())
        throw Error(QStringLiteral("The demo database needs a valid last slaughter date"));
    if (o.credentials.user.trimmed().isEmpty() || o.credentials.password.isEmpty() ||
        o.credentials.rolePassword.isEmpty())
        throw Error(QStringLiteral("The demo database needs a user, its password and the role password"));
    if (const QString problem = data::rolePasswordProblem(o.credentials.rolePassword); !problem.isEmpty())
        throw Error(problem);
}

} // namespace

// Expects the host schema to exist and starts no transaction itself; generateDemoDatabase() takes
// care of both. The options are checked here too, because this can be called without it.
void writeDemoData(sqlite3 *db, const DemoOptions &options)
{
    checkOptions(options);
    DemoWriter(db, options).write();
}

// The target's content stays as it was until the new database is complete: options and target are
// checked first, and the data goes into partial. If a step inside the try throws, partial is
// removed and the exception goes on to the caller.
void generateDemoDatabase(const QString &path, const DemoOptions &options)
{
    checkOptions(options);
    refuseTarget(path);
    data::sweepStaleTemporaries(path);
    const QString partial = data::pidTaggedTemporary(path);
    // A file left under this name would make the NewOnly open below fail.
    QFile::remove(partial);
    const data::InterruptCleanup interrupted(partial);
    try {
        {
            // Created here, so a folder that may not be written is told in the system's words.
            QFile created(partial);
            if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw IOError(QStringLiteral("Cannot create '%1': %2").arg(partial, created.errorString()));
        }
        {
            SqliteDb db = openDatabase(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // Nothing reads this file until it is renamed into place: one sync at the end does.
            exec(db.get(), QStringLiteral("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF"));
            Transaction tx(db.get());
            createHostSchema(db.get());
            writeDemoData(db.get(), options);
            tx.Commit();
        }
        refuseTarget(path); // it may have changed while the data was written
        // The password hashes are no more readable than the old file was.
        if (QFileInfo::exists(path) && !QFile::setPermissions(partial, QFile::permissions(path)))
            throw IOError(QStringLiteral("Cannot give '%1' the permissions of '%2'").arg(partial, path));
        // The order of these three matters: the content must be on disk before the target's name
        // leads to it, and the old journal files must be gone before the new database takes that
        // name.
        data::syncFile(partial);
        settleCompanions(path);
        data::replaceFile(partial, path);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

} // namespace r10::hostdb
