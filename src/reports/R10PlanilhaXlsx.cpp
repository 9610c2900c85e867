/*
 * Turns a prepared run into a three-sheet workbook and delivers its bytes to an output file. The
 * library can only write to a file name, so the workbook is built in a scratch file, closed, and
 * then copied onto the output's device. Pasta owns the library's workbook and turns its error
 * codes into IOError, which is why the cell helpers take it along. Rows leave memory as they are
 * written, so a sheet is filled from the header down and a finished row is not revisited. The
 * overload that takes a file name adds the path check before and the commit after.
 */
#include "reports/R10PlanilhaXlsx.h"

#include "errors/Errors.h"
#include "output/AtomicFile.h"
#include "output/FilePaths.h"
#include "reports/R10Execucao.h"
#include "reports/R10Produto.h"
#include "reports/R10Planilha.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryFile>
#include <clocale>
#include <memory>
#include <string>
#include <xlsxwriter.h>

namespace r10::reports {

namespace {

// The library prints numbers with the C library's printf, whose decimal point follows
// LC_NUMERIC: under a Portuguese locale (which Qt sets from the environment on Linux, and a host
// may set on Windows) a pH would be written "5,57", which no reader takes for a number. The
// workbook is written on one thread, in the C locale, and the locale put back after.
class NumerosEmC
{
public:
    NumerosEmC()
    {
        // A null second argument only asks for the current locale. The answer is copied because
        // the next setlocale may overwrite the buffer it points to.
        if (const char *atual = std::setlocale(LC_NUMERIC, nullptr))
            m_anterior = atual;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~NumerosEmC()
    {
        if (!m_anterior.empty())
            std::setlocale(LC_NUMERIC, m_anterior.c_str());
    }
    NumerosEmC(const NumerosEmC &) = delete;
    NumerosEmC &operator=(const NumerosEmC &) = delete;

private:
    std::string m_anterior;
};

// Runs when an exception destroys a Pasta before fecha(); after fecha() the pointer is already
// released.
struct LiberaWorkbook
{
    void operator()(lxw_workbook *w) const { lxw_workbook_free(w); }
};

// The library's calls return an error code; the first one fails the file.
class Pasta
{
public:
    // Written to rascunho; messages name the output the workbook is for.
    Pasta(const QString &rascunho, const QString &saida, const QString &pastaTemporaria)
        : m_arquivo(saida), m_temporaria(QFile::encodeName(QDir::toNativeSeparators(pastaTemporaria)))
    {
        lxw_workbook_options opcoes{};
        // Each row goes to the scratch folder as it is written: memory does not grow with the day.
        opcoes.constant_memory = LXW_TRUE;
        // Only a pointer is handed over, so the path lives in a member, declared before m_workbook
        // and therefore destroyed after it.
        opcoes.tmpdir = m_temporaria.data();
        m_workbook.reset(workbook_new_opt(QFile::encodeName(rascunho).constData(), &opcoes));
        if (!m_workbook)
            falha(QStringLiteral("the workbook could not be started (not enough memory?)"));
    }

    lxw_workbook *operator*() const { return m_workbook.get(); }

    // The sheet belongs to the workbook: callers don't free it, and the pointer dies with fecha().
    lxw_worksheet *planilha(const char *nome)
    {
        lxw_worksheet *p = workbook_add_worksheet(m_workbook.get(), nome);
        if (!p)
            falha(QStringLiteral("the sheet %1 could not be added").arg(QString::fromUtf8(nome)));
        return p;
    }

    // A null numero keeps the library's general number format. The format is owned by the
    // workbook, as the sheets are.
    lxw_format *formato(const char *numero, bool negrito = false)
    {
        lxw_format *f = workbook_add_format(m_workbook.get());
        if (!f)
            falha(QStringLiteral("not enough memory for a cell format"));
        if (numero)
            format_set_num_format(f, numero);
        if (negrito)
            format_set_bold(f);
        return f;
    }

    void confere(lxw_error erro)
    {
        if (erro != LXW_NO_ERROR)
            falha(QString::fromUtf8(lxw_strerror(erro)));
    }

    // Must be the last call on the workbook: the library assembles the file here, so disk errors
    // may only appear now. Releasing first keeps LiberaWorkbook from freeing it a second time, and
    // afterwards operator* gives null.
    void fecha()
    {
        const lxw_error erro = workbook_close(m_workbook.release()); // frees it whatever happens
        confere(erro);
    }

    // Names the final output, since the scratch path would mean nothing to the user.
    [[noreturn]] void falha(const QString &motivo) const
    {
        throw IOError(QStringLiteral("Cannot write '%1': %2").arg(m_arquivo, motivo));
    }

private:
    QString m_arquivo;
    QByteArray m_temporaria;
    std::unique_ptr<lxw_workbook, LiberaWorkbook> m_workbook;
};

// Takes the date and time as the QDateTime shows them, with no zone conversion. Milliseconds go
// into the fraction: 12 s and 345 ms become 12.345.
lxw_datetime momentoXlsx(const QDateTime &m)
{
    const QDate d = m.date();
    const QTime t = m.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

struct Formatos
{
    lxw_format *cabecalho, *texto, *data, *momento, *ph, *horas, *inteiro;
};

// An empty text writes no cell, so the column's own format shows there. The text needs no
// apostrophe as in the CSV: a string cell holding "=1+1" is stored as a string, not as a formula.
void escreveTexto(Pasta &p, lxw_worksheet *s, lxw_row_t linha, lxw_col_t coluna, const QString &texto,
                  lxw_format *formato)
{
    if (!texto.isEmpty())
        p.confere(worksheet_write_string(s, linha, coluna, texto.toUtf8().constData(), formato));
}

// Serves both dates and moments, as the format alone decides whether the time is shown. An invalid
// value leaves the cell empty.
void escreveMomento(Pasta &p, lxw_worksheet *s, lxw_row_t linha, lxw_col_t coluna, const QDateTime &m,
                    lxw_format *formato)
{
    if (m.isValid()) {
        lxw_datetime d = momentoXlsx(m);
        p.confere(worksheet_write_datetime(s, linha, coluna, &d, formato));
    }
}

// Fills row 0, so it has to run before the sheet's data rows. The freeze at row 1, column 0 keeps
// the titles in view while the columns still scroll.
void cabecalho(Pasta &p, lxw_worksheet *s, const QStringList &titulos, lxw_format *negrito)
{
    for (qsizetype i = 0; i < titulos.size(); ++i)
        escreveTexto(p, s, 0, static_cast<lxw_col_t>(i), titulos[i], negrito);
    worksheet_freeze_panes(s, 1, 0);
}

// Row 0 is the header, so the index of the last row written is also the number of half carcasses:
// three of them end at row 3, and 3 is returned.
int escreveLeituras(Pasta &p, lxw_worksheet *s, const Formatos &f, const R10Execucao &execucao)
{
    const std::vector<ColunaPlanilha> &colunas = ColunasPlanilha();
    QStringList titulos;
    for (size_t i = 0; i < colunas.size(); ++i) {
        const ColunaPlanilha &c = colunas[i];
        titulos << c.cabecalho;
        lxw_format *formato = c.tipo == TipoCelula::Data      ? f.data
                              : c.tipo == TipoCelula::Momento ? f.momento
                              : c.tipo == TipoCelula::Decimal ? f.ph
                                                              : f.texto;
        // The column format covers cells that are never written, such as null ones.
        p.confere(worksheet_set_column(s, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), c.largura,
                                       formato));
    }
    cabecalho(p, s, titulos, f.cabecalho);
    lxw_row_t linha = 0;
    PercorrePlanilha(execucao, [&](const std::vector<CelulaPlanilha> &celulas) {
        ++linha;
        for (size_t i = 0; i < celulas.size(); ++i) {
            const CelulaPlanilha &c = celulas[i];
            // A missing pH stays an empty cell; writing it would show the default 0 as a reading.
            if (c.nula)
                continue;
            const auto coluna = static_cast<lxw_col_t>(i);
            // The type comes from the column at the same index, so a row must follow the order of
            // ColunasPlanilha().
            switch (colunas[i].tipo) {
            case TipoCelula::Texto:
                escreveTexto(p, s, linha, coluna, c.texto, f.texto);
                break;
            case TipoCelula::Decimal:
                p.confere(worksheet_write_number(s, linha, coluna, c.numero, f.ph));
                break;
            case TipoCelula::Data:
                escreveMomento(p, s, linha, coluna, c.momento, f.data);
                break;
            case TipoCelula::Momento:
                escreveMomento(p, s, linha, coluna, c.momento, f.momento);
                break;
            }
        }
    });
    // Both corners are inclusive, hence size - 1. With no half carcass the range is the header
    // alone.
    p.confere(worksheet_autofilter(s, 0, 0, linha, static_cast<lxw_col_t>(colunas.size() - 1)));
    return static_cast<int>(linha);
}

// The titles, widths, formats and the column numbers 0 to 10 written below are parallel: adding or
// moving a column means changing all four.
void escreveAberturas(Pasta &p, lxw_worksheet *s, const Formatos &f, const R10Execucao &execucao)
{
    const QStringList titulos = {QStringLiteral("Câmara"),
                                 QStringLiteral("Maturação"),
                                 QStringLiteral("Fechamento"),
                                 QStringLiteral("Abertura"),
                                 QStringLiteral("Data Início Coleta"),
                                 QStringLiteral("Data Final Coleta"),
                                 QStringLiteral("Total Horas"),
                                 QStringLiteral("Total Horas (horas)"),
                                 QStringLiteral("Número de Carcaças na Câmara"),
                                 QStringLiteral("Número de Carcaças Aprovadas"),
                                 QStringLiteral("Número de Carcaças Reprovadas")};
    const double larguras[] = {22, 16, 19, 19, 19, 19, 12, 19, 28, 28, 29};
    lxw_format *const formatos[] = {f.texto, f.texto, f.momento, f.momento, f.momento, f.momento,
                                    f.texto, f.horas, f.inteiro, f.inteiro, f.inteiro};
    for (lxw_col_t i = 0; i < std::size(larguras); ++i)
        p.confere(worksheet_set_column(s, i, i, larguras[i], formatos[i]));
    cabecalho(p, s, titulos, f.cabecalho);
    lxw_row_t linha = 0;
    for (const AberturaPlanilha &a : AberturasPlanilha(execucao)) {
        ++linha;
        escreveTexto(p, s, linha, 0, a.camara, f.texto);
        escreveTexto(p, s, linha, 1, a.maturacao, f.texto);
        escreveMomento(p, s, linha, 2, a.fechamento, f.momento);
        escreveMomento(p, s, linha, 3, a.abertura, f.momento);
        escreveMomento(p, s, linha, 4, a.inicioColeta, f.momento);
        escreveMomento(p, s, linha, 5, a.fimColeta, f.momento);
        escreveTexto(p, s, linha, 6, a.totalHoras, f.texto);
        // Absent totals leave their cells empty, while the two counts below are written even when
        // 0.
        if (a.horas)
            p.confere(worksheet_write_number(s, linha, 7, *a.horas, f.horas));
        if (a.carcacas)
            p.confere(worksheet_write_number(s, linha, 8, *a.carcacas, f.inteiro));
        p.confere(worksheet_write_number(s, linha, 9, a.aprovadas, f.inteiro));
        p.confere(worksheet_write_number(s, linha, 10, a.reprovadas, f.inteiro));
    }
    p.confere(worksheet_autofilter(s, 0, 0, linha, static_cast<lxw_col_t>(titulos.size() - 1)));
}

void escreveFiltros(Pasta &p, lxw_worksheet *s, const Formatos &f, const FiltrosPlanilha &filtros)
{
    p.confere(worksheet_set_column(s, 0, 0, 16, nullptr));
    p.confere(worksheet_set_column(s, 1, 1, 48, f.texto));
    cabecalho(p, s, {QStringLiteral("Filtro"), QStringLiteral("Valor")}, f.cabecalho);
    lxw_row_t linha = 0;
    for (const auto &[nome, valor] : filtros.valores) {
        ++linha;
        escreveTexto(p, s, linha, 0, nome, nullptr);
        // Rows are recognised by caption and then take the typed field instead of valor. A caption
        // that no longer matches falls through to plain text.
        if (nome == QLatin1String("Data do Abate"))
            escreveMomento(p, s, linha, 1, filtros.dataAbate.startOfDay(), f.data);
        else if (nome == QLatin1String("Emissão"))
            escreveMomento(p, s, linha, 1, filtros.emissao, f.momento);
        else
            escreveTexto(p, s, linha, 1, valor, f.texto);
    }
}

// The library writes to a file name; the scratch file is then copied onto the output.
void copia(const QString &origem, QIODevice &saida, const QString &destino)
{
    // Moves 64 KiB at a time: 150000 bytes go as 65536, 65536 and 18928, then a read of 0 ends the
    // loop. A negative count is a read error.
    QFile arquivo(origem);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw IOError(QStringLiteral("Cannot write '%1': %2").arg(destino, arquivo.errorString()));
    QByteArray bloco(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = arquivo.read(bloco.data(), bloco.size());
        if (lidos < 0)
            throw IOError(QStringLiteral("Cannot write '%1': %2").arg(destino, arquivo.errorString()));
        if (lidos == 0)
            break;
        saida.write(bloco.constData(), lidos); // the output's flush and commit report a failure
    }
}

} // namespace

// Leaves flush and commit to the caller, which lets several outputs be committed together.
int EscrevePlanilhaXlsx(const R10Execucao &execucao, data::AtomicFile &saida, const QDateTime &emissao)
{
    const QString &destino = saida.path();
    // The X's are replaced to make a unique name.
    QTemporaryFile rascunho(QDir::tempPath() + QStringLiteral("/r10-XXXXXX.xlsx"));
    if (!rascunho.open())
        throw IOError(QStringLiteral("Cannot write '%1': no scratch file in %2: %3")
                          .arg(destino, QDir::toNativeSeparators(QDir::tempPath()), rascunho.errorString()));
    rascunho.close(); // the library opens it by name; the object removes it at the end
    const data::InterruptCleanup limpa(rascunho.fileName());
    int linhas = 0;
    {
        // Declared before pasta, so it is destroyed after it and the "C" locale holds until the
        // workbook is closed or freed. The block ends before the copy, which needs neither.
        const NumerosEmC numeros;
        Pasta pasta(rascunho.fileName(), destino, QDir::tempPath());
        const FiltrosPlanilha filtros = FiltrosDaPlanilha(execucao, emissao);
        const QByteArray titulo = (QStringLiteral("R10 - Registro de pH em Meias Carcaças - ") +
                                   filtros.dataAbate.toString(QStringLiteral("dd/MM/yyyy")))
                                      .toUtf8();
        // These arrays must outlive workbook_set_properties, because propriedades holds bare
        // pointers into them. Without a "Usuário" entry the author stays empty.
        QByteArray autor, programa = ProdutoVersao().toUtf8();
        for (const auto &[nome, valor] : filtros.valores)
            if (nome == QLatin1String("Usuário"))
                autor = valor.toUtf8();
        lxw_doc_properties propriedades{};
        propriedades.title = const_cast<char *>(titulo.constData());
        propriedades.author = const_cast<char *>(autor.constData());
        propriedades.comments = const_cast<char *>(programa.constData());
        propriedades.created = emissao.toSecsSinceEpoch();
        pasta.confere(workbook_set_properties(*pasta, &propriedades));

        Formatos f{};
        f.cabecalho = pasta.formato(nullptr, true);
        // "@" is the text format, so digits later typed into such a cell also keep their leading
        // zeros.
        f.texto = pasta.formato("@");
        f.data = pasta.formato("dd/mm/yyyy");
        f.momento = pasta.formato("dd/mm/yyyy hh:mm:ss");
        f.ph = pasta.formato("0.00");
        f.horas = pasta.formato("0.00");
        f.inteiro = pasta.formato("0");
        // The order of these calls is the order of the tabs.
        lxw_worksheet *leituras = pasta.planilha("Leituras");
        lxw_worksheet *aberturas = pasta.planilha("Aberturas");
        lxw_worksheet *filtrosPlanilha = pasta.planilha("Filtros");
        linhas = escreveLeituras(pasta, leituras, f, execucao);
        escreveAberturas(pasta, aberturas, f, execucao);
        escreveFiltros(pasta, filtrosPlanilha, f, filtros);
        pasta.fecha();
    }
    // Only a closed workbook is complete, so the copy comes after fecha().
    copia(rascunho.fileName(), saida.device(), destino);
    return linhas;
}

// The paths are checked before AtomicFile is created, and an exception while writing skips the
// commit. InputFiles may be unset, which counts as no inputs.
int EscrevePlanilhaXlsx(const R10Execucao &execucao, const QString &arquivo)
{
    const reportkit::TppReport &report = *execucao.ppRelatorio();
    data::checkOutputs({arquivo}, report.InputFiles ? report.InputFiles() : QStringList());
    data::AtomicFile file(arquivo);
    const int linhas = EscrevePlanilhaXlsx(execucao, file);
    file.flush();
    file.commit();
    return linhas;
}

// "dia.XLSX" is kept and "dia.xls" becomes "dia.xls.xlsx". An empty name stays empty instead of
// becoming ".xlsx".
QString ComExtensaoXlsx(const QString &arquivo)
{
    if (arquivo.isEmpty() || arquivo.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return arquivo;
    return arquivo + QStringLiteral(".xlsx");
}

} // namespace r10::reports
