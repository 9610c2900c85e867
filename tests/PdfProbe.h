#pragma once

// What poppler's tools read from a written PDF: the information dictionary (pdfinfo), its XMP
// packet (pdfinfo -meta) and its fonts (pdffonts). Readers other than our own, so a file that
// only our code could read fails here.

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace pdfprobe {

inline bool toolsPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

struct Output
{
    QByteArray out;
    QString err;
    int exitCode = -1;
};

inline Output run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Output o;
    if (!p.waitForFinished(60000))
        return o;
    o.out = p.readAllStandardOutput();
    o.err = QString::fromUtf8(p.readAllStandardError());
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return o;
}

// The XMP packet's properties by qualified name (dc:title, pdfaid:part, ...), written as
// elements or as attributes of rdf:Description; a list property holds its items joined by "|".
struct Xmp
{
    QString error; // empty when the packet is well-formed XML
    QMap<QString, QString> properties;
};

inline Xmp parseXmp(const QByteArray &packet)
{
    Xmp xmp;
    QXmlStreamReader r(packet);
    QString property;
    int depthInProperty = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (!property.isEmpty()) {
                ++depthInProperty;
            } else if (r.qualifiedName() == QLatin1String("rdf:Description")) {
                for (const QXmlStreamAttribute &a : r.attributes())
                    if (a.prefix() != QLatin1String("rdf") && a.prefix() != QLatin1String("xmlns") &&
                        !a.prefix().isEmpty())
                        xmp.properties[a.qualifiedName().toString()] = a.value().toString();
            } else if (r.namespaceUri() != QLatin1String("http://www.w3.org/1999/02/22-rdf-syntax-ns#") &&
                       r.namespaceUri() != QLatin1String("adobe:ns:meta/")) {
                property = r.qualifiedName().toString();
                depthInProperty = 0;
            }
            if (!property.isEmpty() && r.qualifiedName() == QLatin1String("rdf:li") &&
                xmp.properties.contains(property))
                xmp.properties[property] += QLatin1Char('|');
        } else if (r.isCharacters() && !property.isEmpty() && !r.isWhitespace()) {
            xmp.properties[property] += r.text();
        } else if (r.isEndElement() && !property.isEmpty()) {
            if (depthInProperty == 0)
                property.clear();
            else
                --depthInProperty;
        }
    }
    if (r.hasError())
        xmp.error = r.errorString();
    return xmp;
}

struct Probe
{
    QMap<QString, QString> info; // pdfinfo's "Key: value" lines, dates raw (D:...)
    QString infoErrors;          // what pdfinfo said on its standard error (a damaged file's syntax errors)
    QByteArray xmpPacket;        // the document's metadata stream as it is stored
    Xmp xmp;
    QStringList fonts; // every font pdffonts lists
    QStringList fontsNotEmbedded;
    QByteArray bytes; // the file itself
};

inline Probe probe(const QString &pdf)
{
    Probe p;
    const Output info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-rawdates"), pdf});
    p.infoErrors = info.exitCode == 0 ? info.err : QStringLiteral("pdfinfo failed: ") + info.err;
    for (const QString &line : QString::fromUtf8(info.out).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            p.info[line.left(colon)] = line.mid(colon + 1).trimmed();
    }
    p.xmpPacket = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf}).out;
    if (!p.xmpPacket.trimmed().isEmpty())
        p.xmp = parseXmp(p.xmpPacket);
    // Columns as the dashed line under the heading marks them.
    const QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf}).out).split(QLatin1Char('\n'));
    if (lines.size() > 2) {
        const QString dashes = lines.at(1);
        QList<qsizetype> starts{0};
        for (qsizetype i = 1; i < dashes.size(); ++i)
            if (dashes.at(i) == QLatin1Char('-') && dashes.at(i - 1) == QLatin1Char(' '))
                starts << i;
        const qsizetype emb = starts.value(3, -1); // name, type, encoding, emb
        for (qsizetype n = 2; n < lines.size(); ++n) {
            if (lines.at(n).trimmed().isEmpty())
                continue;
            const QString name = lines.at(n).left(starts.value(1)).trimmed();
            p.fonts << name;
            if (emb < 0 || lines.at(n).mid(emb, 3) != QLatin1String("yes"))
                p.fontsNotEmbedded << name;
        }
    }
    QFile file(pdf);
    if (file.open(QIODevice::ReadOnly))
        p.bytes = file.readAll();
    return p;
}

// The text layer, laid out as on the page.
inline QString textOf(const QString &pdf)
{
    return QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out);
}

} // namespace pdfprobe
