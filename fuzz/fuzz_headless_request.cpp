// The headless request: any text is either refused with a message or read into filter values
// and outputs that the report can take as they are.
#include "FuzzSupport.h"
#include "errors/Errors.h"
#include "plugin/HeadlessRequest.h"
#include "reports/R10RelatorioArquivo.h"

#include <algorithm>

namespace {

using r10::fuzz::check;

bool trimmedAndSet(const QString &value)
{
    return !value.isEmpty() && value == value.trimmed();
}

void checkList(const QStringList &values, const char *name)
{
    for (const QString &v : values)
        check(trimmedAndSet(v) && !v.contains(QLatin1Char(',')),
              QStringLiteral("%1 holds the entry '%2'").arg(QLatin1String(name), v));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    r10::reports::PedidoRelatorio pedido;
    try {
        pedido = r10::plugin::requestFrom(text);
    } catch (const r10::Error &e) {
        check(!e.message().isEmpty(), QStringLiteral("a refusal without a message"));
        return 0;
    }
    check(pedido.dataAbate.isValid(), QStringLiteral("a request without a valid date"));
    check(!pedido.arquivoPdf.isEmpty() || !pedido.arquivoDump.isEmpty() || !pedido.arquivoPng.isEmpty() ||
              !pedido.arquivoCsv.isEmpty() || !pedido.arquivoXlsx.isEmpty(),
          QStringLiteral("a request without an output"));
    for (const QString *file : {&pedido.arquivoPdf, &pedido.arquivoDump, &pedido.arquivoPng,
                                &pedido.arquivoCsv, &pedido.arquivoXlsx})
        // A name is taken as given, blanks included: only a control character is refused.
        check(std::none_of(file->begin(), file->end(), [](QChar c) { return c.unicode() < 0x20; }),
              QStringLiteral("an output named '%1'").arg(*file));
    checkList(pedido.habilitacoes, "HABILITACAO");
    checkList(pedido.lotes, "LOTE");
    checkList(pedido.camaras, "CAMARA");
    return 0;
}
