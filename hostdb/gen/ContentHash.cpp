/*
 * Hashes the rows of the tables in hostTables() order, skipping those marked hostInternal, as one
 * stream of bytes: the table's name, then for each value a type digit, its bytes and 0x1f, with
 * 0x1e closing each row. Changing this layout changes the hash of unchanged data.
 */
#include "gen/ContentHash.h"

#include "gen/Schema.h"
#include "gen/SqliteUtil.h"

#include <QCryptographicHash>

namespace r10::hostdb {

QString contentHash(sqlite3 *db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const TableDef &t : hostTables()) {
        if (t.hostInternal)
            continue;
        hash.addData(QByteArrayView(t.name));
        Statement st(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(QLatin1String(t.name)));
        while (st.step()) {
            for (int c = 0; c < st.columnCount(); ++c) {
                sqlite3_stmt *h = st.handle();
                const int type = sqlite3_column_type(h, c);
                // The type digit keeps equal spellings apart: integer 12 enters as "112", text 12
                // as "312", and NULL as "5" alone.
                const char tag = static_cast<char>('0' + type);
                hash.addData(QByteArrayView(&tag, 1));
                if (type != SQLITE_NULL) {
                    // 17 significant digits give back the exact double.
                    const auto *p = static_cast<const char *>(sqlite3_column_blob(h, c));
                    const QByteArray value = type == SQLITE_FLOAT
                                                 ? QByteArray::number(sqlite3_column_double(h, c), 'g', 17)
                                                 : QByteArray(p, sqlite3_column_bytes(h, c));
                    hash.addData(value);
                }
                hash.addData(QByteArrayView("\x1f", 1));
            }
            hash.addData(QByteArrayView("\x1e", 1));
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace r10::hostdb
