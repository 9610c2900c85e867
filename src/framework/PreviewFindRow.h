#pragma once

#include "reportkit/TextMeasure.h"
#include "reportkit/TextSearch.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace r10::reportkit {
class TppReport;
class TppViewer;
} // namespace r10::reportkit

namespace r10::framework {

class TCF_Preview7;

// The columns of the occurrence list: their captions, and what a report reads for each
// occurrence from the row it is printed in (one text per caption).
struct OccurrenceColumns
{
    QStringList captions;
    std::function<QStringList(const reportkit::Document &, const reportkit::TextMatch &)> read;
};

// Any report: the page and the texts printed on the occurrence's line.
OccurrenceColumns printedLineColumns();

// Find in the preview: a row above the status line, hidden until Ctrl+F. The search runs while
// the user types (after a short pause) and goes to the first occurrence from the shown page;
// Enter and F3 go to the next occurrence, Shift+Enter and Shift+F3 to the previous one,
// wrapping at the ends; every occurrence on the shown page is highlighted and the status line
// counts them. "Célula inteira" matches whole printed texts only. The occurrence list (Ctrl+L)
// has a line per occurrence, read from its printed row; Enter or a click there goes to it.
// While the row is open, Escape closes the row instead of the window; F3 after that carries
// on from the last occurrence. Searches the pages' display lists, so nothing is painted.
class TPreviewFindRow : public QWidget
{
    Q_OBJECT
public:
    explicit TPreviewFindRow(TCF_Preview7 &preview);
    ~TPreviewFindRow() override;

    void Open();  // shows the row with its text selected and the focus in it
    void Close(); // hides it, drops the highlights and gives the focus back to the page box
    void FindNext();
    void FindPrevious();

    void ShowList(); // opens the occurrence list and puts the focus in it
    void SetOccurrenceColumns(OccurrenceColumns columns);

    const reportkit::TextSearchCursor &Cursor() const { return m_cursor; }
    // The pause after the last key before the search runs by itself.
    static constexpr int kTypingPauseMs = 300;

    QLabel *LblLocalizar;
    QLineEdit *EdtLocalizar;
    QToolButton *B_Anterior;
    QToolButton *B_Proxima;
    QCheckBox *ChkCelulaInteira;
    QToolButton *B_Lista;
    QToolButton *B_FecharBusca;
    QTreeWidget *LstOcorrencias;
    QAction *Localizar1; // Ctrl+F
    QAction *Lista1;     // Ctrl+L
    QAction *Proxima1;   // F3
    QAction *Anterior1;  // Shift+F3

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void find(bool forward);
    void searchWhileTyping();
    void showCurrent();
    void forget();
    void fillList();
    void goToListed();
    const reportkit::TextSearchIndex *index();
    void paintOver(int page, QPainter &painter);
    void scrollIntoView(const QRectF &area);

    TCF_Preview7 &m_preview;
    // The window deletes its viewer before this row: the destructor must not reach a dead one.
    QPointer<reportkit::TppViewer> m_viewer;
    QPointer<reportkit::TppReport> m_indexed; // the report whose pages m_index reads
    QMetaObject::Connection m_regenerates;
    std::unique_ptr<reportkit::TextSearchIndex> m_index;
    reportkit::TextSearchCursor m_cursor;
    reportkit::TextMeasure m_measure;
    QTimer *m_typing;
    OccurrenceColumns m_columns;
    bool m_listFilled = false;
};

} // namespace r10::framework
