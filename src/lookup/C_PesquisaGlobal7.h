#pragma once

#include "lookup/LookupDialogBase.h"

#include <QVariant>

class QTableView;

namespace r10::lookup {

class LookupGridModel;

// Styles of the single-choice dialog: a browse-only list, or the list with the search row.
enum pgStyle
{
    pgSingle = 0,
    pgWordSearch = 1
};

// The single-choice lookup dialog: lists the rows of a caller's SELECT, sorts them by a
// title click, narrows them with the search row and answers one value of the accepted row.
class TF_PesquisaGlobal7 : public LookupDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(r10::data::Connection *connection = nullptr, QWidget *parent = nullptr);

    // Shows the dialog modally. After OK: the value of column ResultField (1-based) of the
    // current row, null when the field is null or there is no row; otherwise null. Errors of
    // the caller's statement reach the caller and the dialog is not shown.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    // Declared for callers; the result column comes from Open's argument.
    int ResultField = 0;

    QFrame *Panel1;
    QTableView *DBGrid1;

    void B_LocalizaClick(QObject *Sender) override;
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int column);
    virtual void DBGrid3D1DblClick(QObject *Sender);
    virtual void cdsMainAfterOpen();
    virtual void FormShow(QObject *Sender);

    LookupGridModel *GridModel() const { return m_model; }

protected:
    QAbstractScrollArea *Grid() const override;
    void GridDblClick() override;
    void showEvent(QShowEvent *event) override;

private:
    LookupGridModel *m_model;
};

} // namespace r10::lookup
