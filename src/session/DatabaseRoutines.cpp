/*
 * Runs small statements on a database connection: reading the company logo, asking the server for
 * its time, and deleting or adding the members stored under a key in VELTO.CLAUSULA_IN. The
 * versions without a connection argument find the main one through Global_Library; when that is
 * not set they throw, except for the logo, which then comes back as nothing. An inserted value
 * passes through columnFor, which picks its column or rejects it, and then bindAsItIs, which sets
 * the parameter, so the two have to agree on the types they know.
 */
#include "session/DatabaseRoutines.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "session/GlobalLibrary.h"

namespace r10::session {

namespace {

// The global is checked at each call, so an unloaded session gives a readable error and not a null
// dereference. The reference is good only while Global_Library exists, so callers should not keep
// it.
data::Connection &mainConnection()
{
    if (!Global_Library)
        throw Error(QStringLiteral("O módulo de sessão não está carregado."));
    return *Global_Library->DBXConnection;
}

// The column of VELTO.CLAUSULA_IN that takes a value. None means that no column does, and makes
// InsertClausulaIn throw.
enum class Column
{
    Numero,
    Data,
    Caracter,
    None
};

// Decides by the stored type and not by the content: the int 12 goes to NUMERO, the text "12" to
// CARACTER. A 64-bit integer is not among the listed types and gives None, so a caller has to
// convert it first.
Column columnFor(const QVariant &value)
{
    if (!value.isValid())
        return Column::None;
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return Column::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Column::Data;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Column::Caracter;
    default:
        return Column::None;
    }
}

// The value keeps its own kind on the way to the server: a whole double stays a float.
void bindAsItIs(data::Param &param, const QVariant &value)
{
    // Of the types columnFor accepts, only QString reaches the default branch. A type added there
    // needs a case here too, or it is bound as text.
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
        param.SetAsInteger(value.toLongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        param.SetAsFloat(value.toDouble());
        break;
    case QMetaType::QDate:
        param.SetAsDate(value.toDate());
        break;
    case QMetaType::QDateTime:
        param.SetAsDateTime(value.toDateTime());
        break;
    case QMetaType::QByteArray:
        param.SetAsString(QString::fromLocal8Bit(value.toByteArray()));
        break;
    default:
        param.SetAsString(value.toString());
        break;
    }
}

} // namespace

QStringList GetLogotipoStatement()
{
    // No parameter is bound: the company is the one GET_EMPRESA reports for the database session,
    // so the result depends on that session's state.
    return {QStringLiteral("SELECT LOGOTIPO FROM VELTO_FIS.EMPRESA"),
            QStringLiteral(" WHERE CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA")};
}

std::optional<QImage> GetLogotipo()
{
    // A missing session becomes a null connection, which the other overload answers with nothing.
    // mainConnection() would throw here instead.
    return GetLogotipo(Global_Library ? Global_Library->DBXConnection : nullptr);
}

std::optional<QImage> GetLogotipo(data::Connection *connection)
{
    // The report prints without a logo rather than not at all, so nothing here may raise.
    try {
        if (!connection)
            return std::nullopt;
        data::Query query(connection);
        query.SetSQL(GetLogotipoStatement());
        query.Open();
        if (query.IsEmpty())
            return std::nullopt;
        query.First();
        const data::Field &logo = query.FieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.IsNull())
            return std::nullopt;
        return LogotipoFromBytes(logo.AsBytes());
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QImage> LogotipoFromBytes(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes, "BMP") || image.isNull())
        return std::nullopt;
    // A bitmap's pixels may name palette entries it does not have; Qt keeps them and reads
    // past the colour table when it draws them. Such pixels show black, as the table is
    // filled up to every value a pixel can hold.
    const int needed = image.format() == QImage::Format_Indexed8 ? 256 : image.depth() == 1 ? 2 : 0;
    // An 8-bit image needs 256 entries and a 1-bit image 2, while other formats need none. An
    // 8-bit logo with 16 colours gains 240 black entries; a 24-bit one has a count of 0 and is
    // left alone.
    if (image.colorCount() < needed) {
        QList<QRgb> table = image.colorTable();
        table.resize(needed, qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    return image;
}

QDateTime GetDataServidor()
{
    return GetDataServidor(mainConnection());
}

QDateTime GetDataServidor(data::Connection &connection)
{
    data::Query query(&connection);
    // The quotes keep the alias in mixed case, which Oracle would otherwise fold to capitals. DUAL
    // yields one row, so the field is read without a test for an empty result.
    query.SetText(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query.Open();
    const QDateTime value = query.FieldByName(QStringLiteral("Data")).AsDateTime();
    query.Close();
    return value;
}

void DeleteClausulaIn(int Chave)
{
    DeleteClausulaIn(mainConnection(), Chave);
}

// InsertClausulaIn only adds rows, so a key that is used again has to be emptied first, or its old
// members stay in the set.
void DeleteClausulaIn(data::Connection &connection, int Chave)
{
    data::Query query(&connection);
    query.SetText(QStringLiteral("DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave"));
    query.ParamByName(QStringLiteral("Chave")).SetAsInteger(Chave);
    query.ExecSQL();
}

void InsertClausulaIn(int Chave, const QVariant &Dados)
{
    InsertClausulaIn(mainConnection(), Chave, Dados);
}

void InsertClausulaIn(data::Connection &connection, int Chave, const QVariant &Dados)
{
    const QVariant value = Dados;
    QString columnLine;
    // A column name cannot be a bind parameter, so it becomes part of the statement text, taken
    // from these fixed strings. The int 42 gives ( CHAVE , NUMERO ), with the key and the value
    // bound separately.
    switch (columnFor(value)) {
    case Column::Numero:
        columnLine = QStringLiteral("NUMERO ) ");
        break;
    case Column::Data:
        columnLine = QStringLiteral("DATA )");
        break;
    case Column::Caracter:
        columnLine = QStringLiteral("CARACTER ) ");
        break;
    case Column::None:
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    }
    data::Query query(&connection);
    query.AddLine(QStringLiteral("INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , "));
    query.AddLine(columnLine);
    query.AddLine(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    query.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(Chave);
    bindAsItIs(query.ParamByName(QStringLiteral("DADOS")), value);
    query.ExecSQL();
}

} // namespace r10::session
