/*
 * Builds a PDF's information dictionary and XMP packet from one cleaned set of values, and adds
 * the dictionary to a PDF that another writer has finished. That writer's bytes pass through
 * PdfTailTap, which forwards and counts them and keeps the end. appendInfoUpdate then parses the
 * trailer in that tail and appends a new version of the dictionary object. Its offsets rest on the
 * tap's count, so the tap must have seen the file from its first byte and the update must follow
 * the last one directly.
 */
#include "reportkit/PdfMetadata.h"

#include "errors/Errors.h"

#include <QRegularExpression>
#include <cstdlib>

namespace r10::reportkit {

namespace {

// PDF/A-1 caps a string at 65,535 bytes; as UTF-16 with its mark this stays well inside.
constexpr qsizetype kLongestText = 16000;
// Enough to hold Qt's trailer, its ID and startxref whatever the file's size.
constexpr qsizetype kTailKept = 4096;

// The same text in both places: no control character (XML refuses most of them), no unpaired
// surrogate (UTF-8 cannot carry one), no string past the PDF/A limit.
QString cleaned(const QString &text)
{
    QString out = text.left(kLongestText);
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    // The cut above may halve a surrogate pair; the round trip through UTF-8 replaces such a lone
    // half with a substitute character.
    return QString::fromUtf8(out.toUtf8());
}

// Each UTF-16 unit becomes four hex digits, high byte first, so "A" gives <FEFF0041>. Hex needs no
// escaping of parentheses or backslashes, and 16,000 units come to 64,002 bytes with the mark.
QByteArray utf16Hex(const QString &text)
{
    QByteArray out("<FEFF");
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// The sign is written apart so that division and remainder work on a positive number: -12600
// seconds is 210 minutes, hence -03:30 with a colon as separator. Seconds beyond a whole minute
// are dropped.
QString offsetText(int seconds, const QString &separator)
{
    if (seconds == 0)
        return QStringLiteral("Z");
    const int minutes = std::abs(seconds) / 60;
    return QString(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QString::number(minutes / 60).rightJustified(2, QLatin1Char('0')) + separator +
           QString::number(minutes % 60).rightJustified(2, QLatin1Char('0'));
}

QString xmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

PdfMetadata::PdfMetadata(const PdfDocumentInfo &info, const QDateTime &moment, const QString &producerName)
    : title(cleaned(info.title)), subject(cleaned(info.subject)), author(cleaned(info.author)),
      creator(cleaned(info.creator)), producer(cleaned(producerName)),
      // Whole seconds: both forms of the date hold no more.
      created(moment.addMSecs(-moment.time().msec()))
{
}

QByteArray pdfDate(const QDateTime &moment)
{
    const int offset = moment.offsetFromUtc();
    QString text = QStringLiteral("D:") + moment.toString(QStringLiteral("yyyyMMddHHmmss")) +
                   offsetText(offset, QStringLiteral("'"));
    if (offset != 0)
        text += QLatin1Char('\'');
    return text.toLatin1();
}

QString xmpDate(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           offsetText(moment.offsetFromUtc(), QStringLiteral(":"));
}

QByteArray PdfMetadata::infoDictionary() const
{
    QByteArray out("<<\n");
    const std::pair<const char *, const QString *> texts[] = {{"Title", &title},
                                                              {"Subject", &subject},
                                                              {"Author", &author},
                                                              {"Creator", &creator},
                                                              {"Producer", &producer}};
    // xmpPacket skips empty texts too, so no text is named in one place and absent from the other.
    for (const auto &[key, value] : texts)
        if (!value->isEmpty())
            out += '/' + QByteArray(key) + ' ' + utf16Hex(*value) + '\n';
    out += "/CreationDate (" + pdfDate(created) + ")\n>>";
    return out;
}

QByteArray PdfMetadata::xmpPacket() const
{
    QString x;
    // The mark after begin= says UTF-8; the id is the one every XMP packet carries.
    x += QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "  <rdf:Description rdf:about=\"\"\n"
                        "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                        "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                        "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
                        "    xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
                        "   <dc:format>application/pdf</dc:format>\n");
    const auto alt = [&x](const char *name, const QString &value) {
        // One arg call fills both places in a single pass, so a "%1" typed in a title stays as it
        // is.
        if (!value.isEmpty())
            x += QStringLiteral(
                     "   <dc:%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></dc:%1>\n")
                     .arg(QLatin1String(name), xmlText(value));
    };
    alt("title", title);
    alt("description", subject);
    // The names cross over: the dictionary's Author is dc:creator here, and its Creator is
    // xmp:CreatorTool below.
    if (!author.isEmpty())
        x += QStringLiteral("   <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                 .arg(xmlText(author));
    if (!creator.isEmpty())
        x += QStringLiteral("   <xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(xmlText(creator));
    x += QStringLiteral("   <xmp:CreateDate>%1</xmp:CreateDate>\n").arg(xmpDate(created));
    if (!producer.isEmpty())
        x += QStringLiteral("   <pdf:Producer>%1</pdf:Producer>\n").arg(xmlText(producer));
    // Written unconditionally, since PdfMetadata does not keep the requested form; whether to
    // embed the packet is the caller's choice.
    x += QStringLiteral("   <pdfaid:part>1</pdfaid:part>\n"
                        "   <pdfaid:conformance>B</pdfaid:conformance>\n"
                        "  </rdf:Description>\n"
                        " </rdf:RDF>\n"
                        "</x:xmpmeta>\n"
                        "<?xpacket end=\"w\"?>");
    return x.toUtf8();
}

PdfTailTap::PdfTailTap(QIODevice &out) : m_out(out)
{
    open(QIODevice::WriteOnly);
}

qint64 PdfTailTap::writeData(const char *data, qint64 length)
{
    const qint64 n = m_out.write(data, length);
    // A short write counts as a failure too, and later successful writes do not clear the flag.
    if (n != length)
        m_failed = true;
    if (n <= 0)
        return n;
    m_written += n;
    // Only the end of a large block is copied: with n = 10,000 the copy starts at byte 5,904 and
    // takes 4,096. Smaller blocks pile up and are trimmed from the front below.
    m_tail.append(data + std::max<qint64>(0, n - kTailKept), std::min<qint64>(n, kTailKept));
    if (m_tail.size() > kTailKept)
        m_tail.remove(0, m_tail.size() - kTailKept);
    return n;
}

void appendInfoUpdate(QIODevice &out, const PdfTailTap &written, const QByteArray &infoDictionary)
{
    const QByteArray &tail = written.tail();
    const qsizetype at = tail.lastIndexOf("trailer");
    static const QRegularExpression shape(
        QStringLiteral(R"(^trailer\s*<<(.*)>>\s*startxref\s+(\d+)\s+%%EOF\s*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 maps each byte to one character, so captured bytes convert back unchanged. With no
    // trailer found, the empty match leads to the exception below.
    const QRegularExpressionMatch trailer =
        at < 0 ? QRegularExpressionMatch() : shape.match(QString::fromLatin1(tail.mid(at)));
    const QString dictionary = trailer.captured(1);
    static const QRegularExpression size(QStringLiteral(R"(/Size\s+(\d+))")),
        info(QStringLiteral(R"(/Info\s+(\d+\s+\d+)\s+R)")),
        root(QStringLiteral(R"(/Root\s+(\d+\s+\d+)\s+R)")),
        id(QStringLiteral(R"(/ID\s*\[\s*<[0-9A-Fa-f]*>\s*<[0-9A-Fa-f]*>\s*\])"));
    const QRegularExpressionMatch sizeMatch = size.match(dictionary), infoMatch = info.match(dictionary),
                                  rootMatch = root.match(dictionary), idMatch = id.match(dictionary);
    // Checked before anything is written, so a refused file gets no partial update. A missing /ID
    // is accepted.
    if (!trailer.hasMatch() || !sizeMatch.hasMatch() || !infoMatch.hasMatch() || !rootMatch.hasMatch())
        throw IOError(QStringLiteral("The PDF writer ended its file in a form this program does not know; "
                                     "its document information cannot be added"));

    QByteArray update;
    // This newline is part of the update and so of both offsets: after 1,000 bytes without a final
    // newline, the object starts at 1,001.
    if (!tail.endsWith('\n'))
        update += '\n';
    const QByteArray object = infoMatch.captured(1).simplified().toLatin1();
    const qint64 objectAt = written.written() + update.size();
    update += object + " obj\n" + infoDictionary + "\nendobj\n";
    const qint64 xrefAt = written.written() + update.size();
    // A cross-reference entry must be exactly 20 bytes, hence the padding and the space before the
    // newline. Object "12 0" at 1,001 gives the section "12 1" and the entry "0000001001 00000 n".
    update += "xref\n" + object.left(object.indexOf(' ')) + " 1\n" +
              QByteArray::number(objectAt).rightJustified(10, '0') + ' ' +
              object.mid(object.indexOf(' ') + 1).rightJustified(5, '0') + " n \n";
    // /Size is carried over because the object keeps its number and no new one is added.
    update += "trailer\n<<\n/Size " + sizeMatch.captured(1).toLatin1() + "\n/Info " + object + " R\n/Root " +
              rootMatch.captured(1).simplified().toLatin1() + " R\n";
    // PDF/A wants the file's ID in the last trailer too.
    if (idMatch.hasMatch())
        update += idMatch.captured(0).toLatin1() + '\n';
    // /Prev points to the old cross-reference section, through which a reader still finds the
    // objects not replaced here.
    update += "/Prev " + trailer.captured(2).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
              "\n%%EOF\n";
    out.write(update);
}

} // namespace r10::reportkit
