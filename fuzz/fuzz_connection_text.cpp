// The host's connection text: any bytes split into lines and read by name the way DBSyncXE
// reads them, checked against the rules of the text written out plainly.
#include "FuzzSupport.h"
#include "plugin/ConnectionText.h"
#include "session/GlobalLibrary.h"

#include <cmath>

namespace {

using r10::fuzz::check;

const char *const kNames[] = {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The host passes a NUL-terminated text: whatever follows a NUL never arrives.
    const QByteArray raw(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray passed = raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0'));
    const auto text = r10::plugin::ConnectionText::FromAnsi(passed.constData());
    const QString converted = QString::fromLocal8Bit(passed);

    // The lines are the text cut at CR LF, CR or LF, with nothing lost but the breaks.
    QString joined = converted;
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (joined.endsWith(QLatin1Char('\n')))
        joined.chop(1);
    for (const QString &line : text.Lines())
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')),
              QStringLiteral("a line holds a line break"));
    check(text.Lines().join(QLatin1Char('\n')) == joined,
          QStringLiteral("the lines do not rebuild the text"));

    for (const char *name : kNames) {
        const QString n = QString::fromLatin1(name);
        QString expected;
        for (const QString &line : text.Lines()) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq >= 0 && line.left(eq).compare(n, Qt::CaseInsensitive) == 0) {
                expected = line.mid(eq + 1);
                break;
            }
        }
        check(text.Value(n) == expected, QStringLiteral("the value of %1 is not the first line's").arg(n));
    }
    // The company read from its line is always a number.
    check(std::isfinite(r10::session::CompanyFromText(text.Value(QStringLiteral("DEFAULT COMPANY")))),
          QStringLiteral("DEFAULT COMPANY read as no finite number"));
    return 0;
}
