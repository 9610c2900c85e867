#pragma once

#include "reportkit/PdfInfo.h"

#include <QByteArray>
#include <QIODevice>

namespace r10::reportkit {

// One set of values behind both the information dictionary and the XMP packet, so that the two
// agree entry for entry as PDF/A asks: texts cleaned of control characters and cut to what a
// PDF/A-1 string may hold, one creation moment, one producer.
struct PdfMetadata
{
    PdfMetadata(const PdfDocumentInfo &info, const QDateTime &created, const QString &producer);

    QString title, subject, author, creator, producer;
    QDateTime created;

    // << /Title ... /CreationDate (D:...) >>, texts as UTF-16 hex strings.
    QByteArray infoDictionary() const;
    // A complete XMP packet (UTF-8) with the same values and the PDF/A-1b identification.
    QByteArray xmpPacket() const;
};

// D:YYYYMMDDHHmmSS+HH'mm' (Z at offset 0), the information dictionary's date.
QByteArray pdfDate(const QDateTime &moment);
// YYYY-MM-DDThh:mm:ss+hh:mm (Z at offset 0), the same moment as XMP writes it.
QString xmpDate(const QDateTime &moment);

// Passes a PDF writer's bytes on to the real device, counting them and keeping the end of the
// file, where the trailer is. Qt's writer has no setter for an author or a subject; the
// dictionary is replaced afterwards by appendInfoUpdate.
class PdfTailTap : public QIODevice
{
public:
    explicit PdfTailTap(QIODevice &out);

    qint64 written() const { return m_written; }
    bool failed() const { return m_failed; }
    const QByteArray &tail() const { return m_tail; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    QIODevice &m_out;
    qint64 m_written = 0;
    bool m_failed = false;
    QByteArray m_tail;
};

// Appends an incremental update (the standard way to change a finished PDF; the bytes already
// written stay as they are) that gives the file's information dictionary object the new
// dictionary. The trailer read from the tap's tail names the object; throws IOError when the
// tail does not end as a PDF file's trailer does.
void appendInfoUpdate(QIODevice &out, const PdfTailTap &written, const QByteArray &infoDictionary);

} // namespace r10::reportkit
