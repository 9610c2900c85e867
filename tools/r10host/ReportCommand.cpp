/*
 * Checks the command line of a headless report, turns it into a request of NAME=value lines and
 * has the plug-in write the files. Everything that can be refused from the arguments alone is
 * refused with exit code 2 before the application object or the library exists. After that the
 * plug-in is connected, given the company if there is one, and called once. Its return code
 * becomes the exit code, and its message buffer supplies either the page and row counts or the
 * text to print.
 */
#include "Command.h"
#include "PluginLibrary.h"
#include "PluginRun.h"
#include "SingleLine.h"

#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>

// r10host --server S --user U [--password P] [--company N] report --date DD/MM/YYYY [filters]
// [--pdf FILE [--pdf-version A-1b|1.4]] [--dump FILE] [--png FILE] [--csv FILE] [--xlsx FILE]: the
// report written through the plug-in's headless export.
// Exit 0 when written, 3 when the date has no opening (message on standard output), 1 on error.
namespace r10::host {

namespace {

using GeraFn = int (*)(const char *, char *, std::uint32_t);

int reportRun(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    QCommandLineParser p;
    // Without a value name the option would be a plain switch. Help goes through UTF-8 because
    // some of it holds accented letters.
    auto opt = [](const char *name, const char *help, const char *value = nullptr) {
        return value ? QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                                          QString::fromLatin1(value))
                     : QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help));
    };
    const SessionOptions session(QStringLiteral("DEFAULT COMPANY, also set with SetEmpresa"),
                                 QStringLiteral("the plug-in library"));
    const QCommandLineOption date = opt("date", "slaughter date", "DD/MM/YYYY"),
                             line = opt("line", "production line id (default: the window's first)", "ID"),
                             situacao = opt("situacao", "0 Conforme, 1 Não Conforme, 2 Todas", "0|1|2"),
                             habilitacao = opt("habilitacao", "enablement codes", "A,B"),
                             lote = opt("lote", "lot numbers", "N,M"),
                             camara = opt("camara", "chamber codes", "N,M"),
                             assinatura = opt("assinatura",
                                              "0 Supervisor de Qualidade, 1 Responsável do Setor", "0|1"),
                             pdf = opt("pdf", "write the report as PDF", "FILE"),
                             pdfVersion =
                                 opt("pdf-version", "A-1b (archive, the default) or 1.4 (plain)", "A-1b|1.4"),
                             dump = opt("dump", "write the JSON page dump", "FILE"),
                             png = opt("png", "write page 1 as PNG", "FILE"),
                             csv = opt("csv", "write one row per printed half carcass (CSV, ';')", "FILE"),
                             xlsx = opt("xlsx", "write the same rows as a workbook (.xlsx)", "FILE");
    p.addOptions({session.server, session.user, session.password, session.company, session.plugin, date, line,
                  situacao, habilitacao, lote, camara, assinatura, pdf, pdfVersion, dump, png, csv, xlsx});
    // This only feeds the parser's help text; the word itself is checked below.
    p.addPositionalArgument(QStringLiteral("report"), QStringLiteral("the word report"));
    if (!parseArguments(p, args, err))
        return 2;
    // The word is present when the options come first, because main then passes on all arguments,
    // and absent after "r10host report ...", where main has dropped it. Both forms are accepted;
    // other words are not.
    const QStringList positional = p.positionalArguments();
    if ((!positional.isEmpty() && positional != QStringList{QStringLiteral("report")}) ||
        !p.isSet(session.server) || !p.isSet(date) ||
        (!p.isSet(pdf) && !p.isSet(dump) && !p.isSet(png) && !p.isSet(csv) && !p.isSet(xlsx))) {
        err << "r10host: report needs --server, --user, --date and --pdf, --dump, --png, --csv or --xlsx\n";
        return 2;
    }
    double companyCode = 0;
    if (!session.readCompany(p, err, &companyCode))
        return 2;

    // Runs before any value is put into a line-based text. An option that was not given yields an
    // empty value and passes; a --lote holding a line feed is refused as U+000A.
    for (const QCommandLineOption *o :
         {&session.server, &session.user, &session.password, &session.company, &session.plugin, &date, &line,
          &situacao, &habilitacao, &lote, &camara, &assinatura, &pdf, &pdfVersion, &dump, &png, &csv, &xlsx}) {
        const QString found = controlCharacterIn(p.value(*o));
        if (!found.isEmpty()) {
            err << "r10host: --" << o->names().front() << " holds the control character " << found
                << "; a value is one line of text\n";
            return 2;
        }
    }

    // A value that cannot be read is a command line refused (2), as a bad --company is; one that
    // reads but the report does not take (a date outside its range, an unknown line) fails the
    // run (1).
    if (!QDate::fromString(p.value(date).trimmed(), QStringLiteral("dd/MM/yyyy")).isValid()) {
        err << "r10host: --date takes a date DD/MM/YYYY, not '" << p.value(date) << "'\n";
        return 2;
    }
    // Only the form is tested and the number is discarded: "--situacao 7" passes here and is left
    // to the plug-in, while "1.5" or an empty value is refused. An option not given keeps whole
    // true.
    for (const QCommandLineOption *o : {&line, &situacao, &assinatura}) {
        bool whole = true;
        if (p.isSet(*o))
            p.value(*o).trimmed().toInt(&whole);
        if (!whole) {
            err << "r10host: --" << o->names().front() << " takes a whole number, not '" << p.value(*o) << "'\n";
            return 2;
        }
    }

    if (p.isSet(pdfVersion)) {
        const QString version = p.value(pdfVersion).trimmed();
        // The letters may be in either case, so "a-1B" passes too.
        if (version != QLatin1String("1.4") &&
            version.compare(QLatin1String("A-1b"), Qt::CaseInsensitive) != 0) {
            err << "r10host: --pdf-version takes A-1b or 1.4, not '" << p.value(pdfVersion) << "'\n";
            return 2;
        }
        if (!p.isSet(pdf)) {
            err << "r10host: --pdf-version needs --pdf\n";
            return 2;
        }
    }

    // Becomes, for example, DATA=05/03/2024, LINHA=2 and PDF=out.pdf, joined with CR LF. The
    // values go in as typed; the trimming above serves the checks alone.
    QStringList request{QStringLiteral("DATA=") + p.value(date)};
    const std::pair<const QCommandLineOption *, const char *> fields[] = {
        {&line, "LINHA"}, {&situacao, "SITUACAO"}, {&habilitacao, "HABILITACAO"},
        {&lote, "LOTE"},  {&camara, "CAMARA"},     {&assinatura, "ASSINATURA"},
        {&pdf, "PDF"},    {&dump, "DUMP"},         {&png, "PNG"},
        {&csv, "CSV"},    {&xlsx, "XLSX"}};
    // An option not given adds no line, while one given empty adds a line with nothing after the
    // equals sign.
    for (const auto &[option, name] : fields)
        if (p.isSet(*option))
            request << QString::fromLatin1(name) + QLatin1Char('=') + p.value(*option);
    if (p.isSet(pdfVersion))
        request << QStringLiteral("PDF_VERSION=") + p.value(pdfVersion);

    // Without a display the report is drawn offscreen; nothing is shown either way.
    HostApplication host(HostApplication::Headless);
    // The lambda may capture locals by reference because runWithPlugin calls it before returning.
    // host is declared earlier, so the application object is still there when the library is
    // unloaded.
    return runWithPlugin(session.pluginPath(p), err, [&](PluginLibrary &library) {
        // The connection text is built in here so that an exception from it is reported by
        // runWithPlugin and ends the run with 1.
        library.DBSyncXE(session.connectionText(p, companyCode));
        if (p.isSet(session.company))
            library.SetEmpresa(companyCode);
        // Zero-filled, so the text is empty if the export writes nothing; the size passed along
        // tells it how much room there is.
        char message[4096] = {};
        // The UTF-8 request is a temporary that lasts until this statement ends, so its pointer is
        // valid only during the call.
        const int rc = library.extraExport<GeraFn>("Ex_Gera_RMapaRegistroPHV6", "headless")(
            request.join(QStringLiteral("\r\n")).toUtf8().constData(), message, sizeof message);
        const QString text = QString::fromUtf8(message);
        if (rc == 0) {
            for (const QCommandLineOption *o : {&pdf, &dump, &png, &csv, &xlsx})
                if (p.isSet(*o))
                    out << p.value(*o) << '\n';
            // On success the message holds pages on the first line and rows on the second: "3",
            // then "120", prints "pages: 3" and "rows: 120". value() gives an empty string where a
            // line is missing, so a short message cannot index out of range.
            const QStringList counts = text.split(QLatin1Char('\n'));
            if (p.isSet(pdf) || p.isSet(dump) || p.isSet(png))
                out << "pages: " << counts.value(0) << '\n';
            if (p.isSet(csv) || p.isSet(xlsx))
                out << "rows: " << counts.value(1) << '\n';
        } else if (rc == 3) {
            out << text << '\n';
        } else {
            err << "r10host: " << text << '\n';
        }
        // Returned unchanged, so a new code from the export would reach the shell as it is.
        return rc;
    });
}

// A namespace-scope object, constructed during static initialisation; main looks the command up by
// this word and prints the usage text after it.
const CommandRegistration registration{
    "report",
    {"--server S --user U [--password P] [--company N] --date DD/MM/YYYY [--line ID] [--situacao 0|1|2] "
     "[--habilitacao A,B] [--lote N,M] [--camara N,M] [--assinatura 0|1] [--pdf FILE] "
     "[--pdf-version A-1b|1.4] [--dump FILE] [--png FILE] [--csv FILE] [--xlsx FILE] [--plugin PATH]",
     reportRun}};

} // namespace

} // namespace r10::host
