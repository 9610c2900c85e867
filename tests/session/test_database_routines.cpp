/*
 * Checks the session's database routines on the demo database: insert and delete in the key table,
 * the server's clock and the company logo. The fixture opens the connection of its own module and
 * publishes the module through Global_Library, so that calls without a connection argument can
 * reach it. Rows written by the routines are read back by rowsOf with a separate query. The logo
 * tests store bytes with execRaw or hand them straight to LogotipoFromBytes. The suite shares one
 * file, so tests that compare rows clear their keys first.
 */
#include "session/DatabaseRoutines.h"

#include "DemoHost.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "session/GlobalLibrary.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <gtest/gtest.h>

using namespace r10::session;

namespace {

class DatabaseRoutines : public DemoHostTest
{
protected:
    void SetUp() override
    {
        // Opening needs the role password that the base SetUp exports, so the base runs first.
        DemoHostTest::SetUp();
        configure(*module.DBXConnection, "1");
        module.DBXConnection->Open();
        Global_Library = &module;
    }
    // The module is a member of the fixture and dies with it; the global pointer must be cleared
    // before that.
    void TearDown() override { Global_Library = nullptr; }

    // The key's rows as "NUMERO|DATA|CARACTER" texts, in insertion order.
    QStringList rowsOf(int key)
    {
        r10::data::Query q(module.DBXConnection);
        q.SetText(QStringLiteral(
            "SELECT NUMERO, DATA, CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = :K ORDER BY ROWID"));
        q.ParamByName(QStringLiteral("K")).SetAsInteger(key);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            // A null column becomes "-", so the text shows which of the three columns was filled.
            rows << (q.Fields(0).IsNull() ? QStringLiteral("-") : QString::number(q.Fields(0).AsFloat())) +
                        QLatin1Char('|') +
                        (q.Fields(1).IsNull()
                             ? QStringLiteral("-")
                             : q.Fields(1).AsDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))) +
                        QLatin1Char('|') +
                        (q.Fields(2).IsNull() ? QStringLiteral("-") : q.Fields(2).AsString());
        }
        return rows;
    }

    TGlobal_Library module{nullptr};
};

// One value and the single row it must leave, in the format of rowsOf.
struct InsertCase
{
    const char *what;
    QVariant value;
    const char *row;
};

TEST_F(DatabaseRoutines, InsertClausulaInChoosesTheColumnByTheKindOfValue)
{
    // Each value fills one column and leaves the other two null. A date without a time is stored
    // as midnight, and 3.0 reads back as "3" because QString::number writes no needless decimals.
    const InsertCase cases[] = {
        {"32-bit integer", QVariant(42), "42|-|-"},
        {"double with a fraction", QVariant(12.5), "12.5|-|-"},
        {"whole double", QVariant(3.0), "3|-|-"},
        {"16-bit integer", QVariant::fromValue<short>(-7), "-7|-|-"},
        {"8-bit unsigned", QVariant::fromValue<uchar>(200), "200|-|-"},
        {"float", QVariant::fromValue<float>(0.25f), "0.25|-|-"},
        {"date-time", QVariant(QDateTime(QDate(2025, 1, 23), QTime(8, 30))), "-|2025-01-23 08:30|-"},
        {"date", QVariant(QDate(2025, 1, 24)), "-|2025-01-24 00:00|-"},
        {"Unicode string", QVariant(QStringLiteral("UE")), "-|-|UE"},
        {"8-bit string", QVariant(QByteArray("HIL")), "-|-|HIL"},
    };
    for (const InsertCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the rows of the previous case would still be there and the comparison with
        // a single row would fail.
        DeleteClausulaIn(9);
        InsertClausulaIn(9, c.value);
        EXPECT_EQ(rowsOf(9), QStringList{QString::fromLatin1(c.row)});
    }
}

TEST_F(DatabaseRoutines, UnsupportedKindsAreRefusedBeforeTheDatabase)
{
    DeleteClausulaIn(9);
    // This row must survive the refusals: a routine that cleared the key before it checked the
    // value would fail the last expectation.
    InsertClausulaIn(9, 1);
    const QVariant refused[] = {
        QVariant(),                                 // empty
        QVariant::fromValue(nullptr),               // null
        QVariant(true),                             // Boolean
        QVariant::fromValue<qint64>(5),             // 64-bit integer
        QVariant::fromValue<quint64>(5),            // unsigned 64-bit
        QVariant::fromValue<uint>(5),               // unsigned 32-bit
        QVariant::fromValue<ushort>(5),             // unsigned 16-bit
        QVariant::fromValue<signed char>(5),        // signed 8-bit
        QVariant(QStringList{QStringLiteral("a")}), // array
    };
    for (const QVariant &v : refused) {
        SCOPED_TRACE(v.typeName() ? v.typeName() : "invalid");
        try {
            InsertClausulaIn(9, v);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining kinds are
            // still tried.
            ADD_FAILURE() << "accepted";
        } catch (const r10::DatabaseError &) {
            // A DatabaseError would mean that the value got as far as the database; the refusal
            // has to come earlier, with its own text.
            ADD_FAILURE() << "reached the database";
        } catch (const r10::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    EXPECT_EQ(rowsOf(9), QStringList{QStringLiteral("1|-|-")}); // the key's other rows untouched
}

TEST_F(DatabaseRoutines, DeleteEmptiesOnlyItsKeyAndAnEmptyKeyIsNoError)
{
    DeleteClausulaIn(2);
    DeleteClausulaIn(3);
    InsertClausulaIn(2, 10);
    InsertClausulaIn(2, 11);
    // Key 3 is the control: deleting key 2 must leave this row alone.
    InsertClausulaIn(3, QStringLiteral("UE"));
    DeleteClausulaIn(2);
    EXPECT_TRUE(rowsOf(2).isEmpty());
    EXPECT_EQ(rowsOf(3), QStringList{QStringLiteral("-|-|UE")});
    EXPECT_NO_THROW(DeleteClausulaIn(2));
}

TEST_F(DatabaseRoutines, KeyTableRoutinesRaiseDatabaseErrorsOnAClosedConnection)
{
    // The module stays published, so the errors come from the closed connection and not from a
    // missing module.
    module.DBXConnection->Close();
    EXPECT_THROW(DeleteClausulaIn(2), r10::DatabaseError);
    EXPECT_THROW(InsertClausulaIn(2, 1), r10::DatabaseError);
    EXPECT_THROW(GetDataServidor(), r10::DatabaseError);
}

TEST_F(DatabaseRoutines, GetDataServidorReadsTheServersClock)
{
    // Going 26 hours back always lands on an earlier date, so shifting only the time of day would
    // not pass.
    const qint64 offsets[] = {0, 5 * 3600, -26 * 3600};
    for (qint64 offset : offsets) {
        SCOPED_TRACE(offset);
        setServerClockOffset(offset);
        // The extra second on each side allows for the dropped fraction: a call made at
        // 10:00:00.900 may return 10:00:00, which is earlier than the moment it began.
        const QDateTime before = QDateTime::currentDateTime().addSecs(offset - 1);
        const QDateTime server = GetDataServidor();
        const QDateTime after = QDateTime::currentDateTime().addSecs(offset + 1);
        EXPECT_LE(before, server);
        EXPECT_LE(server, after);
        EXPECT_EQ(server.time().msec(), 0); // whole seconds
    }
}

QByteArray bmpBytes(const QColor &color)
{
    // Width and height differ, so a swapped size would be noticed.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST_F(DatabaseRoutines, GetLogotipoGivesTheCurrentCompanysBitmap)
{
    // The quotes make the dotted name one table name; without them SQLite would take the part
    // before the dot for a database. The image goes in as a hexadecimal BLOB literal.
    execRaw(QStringLiteral("UPDATE \"VELTO_FIS.EMPRESA\" SET LOGOTIPO = X'%1' WHERE CODIGO_EMPRESA = 1")
                .arg(QString::fromLatin1(bmpBytes(Qt::red).toHex())));
    const std::optional<QImage> logo = GetLogotipo();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(3, 2));
    EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));
}

// A Windows bitmap of one row with a palette of its own, written field by field so that it
// can say what no image library would write.
QByteArray paletteBmp(int bitsPerPixel, int width, const QList<QRgb> &palette, const QByteArray &row)
{
    QByteArray pixels = row;
    // Bitmap rows are padded to a multiple of four bytes: a row of 2 bytes grows to (2 + 3) / 4 *
    // 4 = 4.
    pixels.resize((row.size() + 3) / 4 * 4, '\0');
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Bitmap fields are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per
    // colour, so two colours give 62.
    const quint32 offset = 14 + 40 + 4 * palette.size();
    // writeRawData adds no length; streaming the text with << would put one in front of it.
    out.writeRawData("BM", 2);
    out << quint32(offset + pixels.size()) << quint32(0) << offset;
    out << quint32(40) << qint32(width) << qint32(1) << quint16(1) << quint16(bitsPerPixel) << quint32(0)
        << quint32(pixels.size()) << qint32(2835) << qint32(2835) << quint32(palette.size()) << quint32(0);
    // Palette entries are stored as blue, green, red and a zero byte.
    for (QRgb c : palette)
        out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    out.writeRawData(pixels.constData(), static_cast<int>(pixels.size()));
    return bytes;
}

// Pixels that name palette entries the bitmap does not have made Qt read past the colour
// table when the logo was drawn (found by fuzzing the logo's bytes): they now show black.
TEST(Logotipo, PixelsBeyondThePaletteShowBlack)
{
    // The value of outside follows from the row. With 8 bits the pixels are 0, 1, 206 and 255, so
    // pixel 2 is the first beyond two colours; with 4 bits they are 0, 15, 3 and 0, so it is pixel
    // 1; with 1 bit, hex 20 is 00100000, so it is pixel 2.
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int outside; // the first pixel whose value has no palette entry
    } cases[] = {
        {"8 bits, two colours",
         paletteBmp(8, 4, {qRgb(255, 0, 0), qRgb(255, 255, 255)}, QByteArray::fromHex("0001ceff")), 2},
        {"4 bits, one colour", paletteBmp(4, 4, {qRgb(255, 0, 0)}, QByteArray::fromHex("0f30")), 1},
        {"1 bit, one colour", paletteBmp(1, 8, {qRgb(255, 0, 0)}, QByteArray::fromHex("20")), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QImage> logo = LogotipoFromBytes(c.bytes);
        ASSERT_TRUE(logo.has_value());
        // Pixel 0 names entry 0 in all three cases: colours that do exist must be kept.
        EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(logo->pixelColor(c.outside, 0), QColor(Qt::black));
        // Conversion resolves the pixels through the colour table, so the black must hold there as
        // well as in pixelColor.
        const QImage drawn = logo->convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(drawn.pixelColor(c.outside, 0), QColor(Qt::black));
    }
}

TEST(Logotipo, BytesThatAreNoBitmapGiveNothing)
{
    const QByteArray good = bmpBytes(Qt::red);
    // No bytes at all, another format's signature, and a bitmap cut off inside its headers.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("GIF89a"), good.left(20)})
        EXPECT_FALSE(LogotipoFromBytes(bytes).has_value()) << bytes.toHex().toStdString();
}

TEST_F(DatabaseRoutines, GetLogotipoGivesNothingAndNeverRaises)
{
    execRaw(QStringLiteral("UPDATE \"VELTO_FIS.EMPRESA\" SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 2"));
    execRaw(QStringLiteral(
        "UPDATE \"VELTO_FIS.EMPRESA\" SET LOGOTIPO = X'424D00000000' WHERE CODIGO_EMPRESA = 3"));
    struct Case
    {
        const char *what;
        double company;
    } cases[] = {{"company without a row", 99}, {"null logo", 2}, {"broken image", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        module.SetEmpresa(c.company);
        std::optional<QImage> logo;
        EXPECT_NO_THROW(logo = GetLogotipo());
        EXPECT_FALSE(logo.has_value());
    }
    // From here the logo cannot even be looked up: first the connection is closed, then no module
    // is published. Both give an empty result, whereas the key table routines raise on a closed
    // connection.
    module.DBXConnection->Close();
    EXPECT_NO_THROW(EXPECT_FALSE(GetLogotipo().has_value()));
    Global_Library = nullptr;
    EXPECT_NO_THROW(EXPECT_FALSE(GetLogotipo().has_value()));
}

} // namespace
