#include "reports/R10RelatorioArquivo.h"

#include "data/Formatting.h"
#include "errors/Errors.h"
#include "output/AtomicFile.h"
#include "output/FilePaths.h"
#include "reportkit/JsonDump.h"
#include "reports/R10DataAbate.h"
#include "reports/R10Execucao.h"
#include "reports/R10Planilha.h"
#include "reports/R10PlanilhaXlsx.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <memory>
#include <optional>
#include <vector>

namespace r10::reports {

namespace {

// Qt's raster painting hands large fills to a pool of threads and waits for them; a process
// that cannot start a thread (a memory limit) would wait forever. One thread started and ended
// here shows that the pool can start its own.
bool podeIniciarThread()
{
    std::unique_ptr<QThread> thread(QThread::create([] {}));
    thread->start();
    return thread->wait(30000) && thread->isFinished();
}

void salvaPrimeiraPagina(const reportkit::TppReport &report, data::AtomicFile &saida)
{
    const auto falha = [&saida](const QString &motivo) {
        return IOError(QStringLiteral("Cannot write '%1': %2").arg(saida.path(), motivo));
    };
    constexpr double kPontosPorMicrometro = 150.0 / 25400.0;
    const int largura = qRound(report.PageWidth() * kPontosPorMicrometro);
    const int altura = qRound(report.PageHeight() * kPontosPorMicrometro);
    QImage imagem(largura, altura, QImage::Format_RGB32);
    if (imagem.isNull())
        throw falha(QStringLiteral("not enough memory for the %1 x %2 image of the first page")
                        .arg(largura)
                        .arg(altura));
    if (!podeIniciarThread())
        throw falha(QStringLiteral("not enough memory to start a thread to draw the first page"));
    imagem.fill(Qt::white);
    {
        QPainter painter(&imagem);
        if (!painter.isActive())
            throw falha(QStringLiteral("the first page could not be drawn"));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kPontosPorMicrometro, kPontosPorMicrometro);
        report.paintPage(1, painter);
    }
    // Encoded in memory: the file's own write reports a failure, once, in the system's words.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagem.save(&buffer, "PNG") || png.isEmpty())
        throw falha(QStringLiteral("the PNG encoder failed (not enough memory?)"));
    saida.device().write(png);
}

// Before anything is generated: a run that cannot write its outputs writes none of them.
void confereSaidas(const PedidoRelatorio &pedido, const reportkit::TppReport &report)
{
    QStringList saidas;
    for (const QString &arquivo :
         {pedido.arquivoPdf, pedido.arquivoDump, pedido.arquivoPng, pedido.arquivoCsv, pedido.arquivoXlsx})
        if (!arquivo.isEmpty())
            saidas << arquivo;
    data::checkOutputs(saidas, report.InputFiles ? report.InputFiles() : QStringList());
}

} // namespace

ResultadoRelatorio GeraRelatorioArquivo(const PedidoRelatorio &pedido, data::Connection *connection)
{
    if (!pedido.dataAbate.isValid())
        throw Error(QStringLiteral("Informe a Data do Abate."));
    if (!DataAbateAceita(pedido.dataAbate))
        throw Error(MensagemDataAbateForaDaFaixa(pedido.dataAbate.toString(QStringLiteral("dd/MM/yyyy"))));
    if (pedido.situacao < 0 || pedido.situacao > 2)
        throw Error(QStringLiteral("Situação inválida: %1 (0, 1 ou 2).").arg(pedido.situacao));
    if (pedido.assinatura < 0 || pedido.assinatura > 1)
        throw Error(QStringLiteral("Assinatura inválida: %1 (0 ou 1).").arg(pedido.assinatura));

    R10Execucao execucao(connection);
    confereSaidas(pedido, *execucao.ppRelatorio());
    execucao.AbreLinhas();
    if (pedido.idLinhaProducao) {
        if (!execucao.SelecionaLinha(*pedido.idLinhaProducao))
            throw Error(QStringLiteral("Linha de produção %1 não encontrada.")
                            .arg(data::floatToStr(*pedido.idLinhaProducao)));
        execucao.LeDataEmissao();
    }
    FiltrosRelatorio &filtros = execucao.Filtros;
    filtros.dataAbate = pedido.dataAbate;
    filtros.situacao = pedido.situacao;
    filtros.assinatura = pedido.assinatura;
    filtros.habilitacoes = TextoDeMemo(pedido.habilitacoes);
    filtros.lotes = TextoDeMemo(pedido.lotes);
    filtros.camaras = TextoDeMemo(pedido.camaras);

    ResultadoRelatorio resultado;
    if (!execucao.PreparaRelatorio()) {
        resultado.semDados = true;
        resultado.mensagem = kNenhumMapeamento;
        return resultado;
    }
    // Each output goes to a temporary file; the old files are replaced as a set once all of them
    // are written, so a run that fails leaves every one of them as it was.
    // Opened before the generation: an output that cannot be created fails the run at once.
    std::optional<data::AtomicFile> pdf, dump, png, csv, xlsx;
    const std::pair<const QString *, std::optional<data::AtomicFile> *> saidas[] = {
        {&pedido.arquivoPdf, &pdf},
        {&pedido.arquivoDump, &dump},
        {&pedido.arquivoPng, &png},
        {&pedido.arquivoCsv, &csv},
        {&pedido.arquivoXlsx, &xlsx}};
    for (const auto &[arquivo, saida] : saidas)
        if (!arquivo->isEmpty())
            saida->emplace(*arquivo);
    // The spreadsheet reads the run's datasets before any generation moves their cursors.
    if (csv)
        resultado.linhasCsv = EscrevePlanilhaCsv(execucao, csv->device());
    if (xlsx)
        resultado.linhasXlsx = EscrevePlanilhaXlsx(execucao, *xlsx);
    reportkit::TppReport &report = *execucao.ppRelatorio();
    // One generation serves every page output: the dump reads the pages the PDF was painted from.
    // The spreadsheet alone needs no pages.
    report.PdfInfo.form = pedido.formaPdf;
    if (pdf)
        report.WritePdf(pdf->device());
    else if (dump || png)
        report.Generate();
    if (dump)
        reportkit::writeJson(report.Pages(), dump->device());
    if (png)
        salvaPrimeiraPagina(report, *png);
    std::vector<data::AtomicFile *> conjunto;
    for (std::optional<data::AtomicFile> *saida : {&pdf, &dump, &png, &csv, &xlsx})
        if (*saida)
            conjunto.push_back(&**saida);
    data::AtomicFile::commitTogether(conjunto);
    if (pdf || dump || png)
        resultado.paginas = report.PageCount();
    return resultado;
}

} // namespace r10::reports
