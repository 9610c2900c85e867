/*
 * Turns NAME=VALUE text into the settings of one report, or throws an Error that says what is
 * wrong. ConnectionText splits the lines and finds the values; the helpers turn them into lists
 * and numbers. Checks on single values come as they are read, and those that span several values,
 * such as having at least one output, come last.
 */
#include "plugin/HeadlessRequest.h"

#include "errors/Errors.h"
#include "plugin/ConnectionText.h"

namespace r10::plugin {

namespace {

// Drops blank entries and trims the rest: " A, ,B," gives A and B, and an empty text an empty
// list.
QStringList listOf(const QString &text)
{
    QStringList values;
    for (const QString &v : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!v.trimmed().isEmpty())
            values << v.trimmed();
    return values;
}

// A missing or blank value gives the fallback; text that is not an int throws, with the name in
// the message.
int wholeNumber(const ConnectionText &request, const QString &name, int fallback)
{
    const QString text = request.Value(name).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("%1: '%2' não é um número inteiro.").arg(name, text));
    return value;
}

// A line break ends a request's line, so a value cannot hold one; nor any other control
// character, which no date, code, number or file name needs.
void refuseControlCharacters(const ConnectionText &request)
{
    for (const QString &line : request.Lines())
        for (const QChar c : line)
            if (c.unicode() < 0x20)
                throw Error(
                    QStringLiteral("%1: caractere de controle U+%2 não é aceito num valor.")
                        .arg(line.section(QLatin1Char('='), 0, 0).trimmed())
                        .arg(QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper()));
}

} // namespace

reports::PedidoRelatorio requestFrom(const QString &text)
{
    const ConnectionText request(text);
    // Must come before the values are read: trimming would silently drop a tab at either end of
    // one.
    refuseControlCharacters(request);
    reports::PedidoRelatorio pedido;
    const QString data = request.Value(QStringLiteral("DATA")).trimmed();
    pedido.dataAbate = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    // A missing DATA fails here too, as does a day that does not exist, such as 31/02/2024.
    if (!pedido.dataAbate.isValid())
        throw Error(QStringLiteral("DATA: '%1' não é uma data dd/mm/aaaa.").arg(data));
    const QString linha = request.Value(QStringLiteral("LINHA")).trimmed();
    // Set only when given, so a blank LINHA leaves the field at its default and the fallback 0 is
    // never used.
    if (!linha.isEmpty())
        pedido.idLinhaProducao = wholeNumber(request, QStringLiteral("LINHA"), 0);
    pedido.situacao = wholeNumber(request, QStringLiteral("SITUACAO"), 2);
    pedido.assinatura = wholeNumber(request, QStringLiteral("ASSINATURA"), 0);
    pedido.habilitacoes = listOf(request.Value(QStringLiteral("HABILITACAO")));
    pedido.lotes = listOf(request.Value(QStringLiteral("LOTE")));
    pedido.camaras = listOf(request.Value(QStringLiteral("CAMARA")));
    // File names are taken as written, spaces included, unlike the trimmed values above.
    pedido.arquivoPdf = request.Value(QStringLiteral("PDF"));
    pedido.arquivoDump = request.Value(QStringLiteral("DUMP"));
    pedido.arquivoPng = request.Value(QStringLiteral("PNG"));
    pedido.arquivoCsv = request.Value(QStringLiteral("CSV"));
    pedido.arquivoXlsx = request.Value(QStringLiteral("XLSX"));
    const QString versao = request.Value(QStringLiteral("PDF_VERSION")).trimmed();
    if (versao == QLatin1String("1.4"))
        pedido.formaPdf = reportkit::PdfForm::Plain14;
    else if (!versao.isEmpty() && versao.compare(QLatin1String("A-1b"), Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("PDF_VERSION: '%1' não é aceita (A-1b, o padrão, ou 1.4).").arg(versao));
    if (!versao.isEmpty() && pedido.arquivoPdf.isEmpty())
        throw Error(QStringLiteral("PDF_VERSION sem PDF: informe o arquivo PDF."));
    if (pedido.arquivoPdf.isEmpty() && pedido.arquivoDump.isEmpty() && pedido.arquivoPng.isEmpty() &&
        pedido.arquivoCsv.isEmpty() && pedido.arquivoXlsx.isEmpty())
        throw Error(QStringLiteral("Informe PDF, DUMP, PNG, CSV ou XLSX: o relatório não teria saída."));
    return pedido;
}

} // namespace r10::plugin
