#pragma once

#include "reportkit/TextMeasure.h"
#include "reportkit/TextSearch.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPainter;
class QToolButton;

namespace r10::reportkit {
class TppReport;
class TppViewer;
} // namespace r10::reportkit

namespace r10::framework {

class TCF_Preview7;

// Find in the preview: a row above the status line, hidden until Ctrl+F. Enter and F3 go to
// the next occurrence, Shift+Enter and Shift+F3 to the previous one, wrapping at the ends;
// every occurrence on the shown page is highlighted and the status line counts them. While
// the row is open, Escape closes the row instead of the window. Searches the pages' display
// lists, so nothing is painted to find a text.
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

    const reportkit::TextSearchCursor &Cursor() const { return m_cursor; }

    QLabel *LblLocalizar;
    QLineEdit *EdtLocalizar;
    QToolButton *B_Anterior;
    QToolButton *B_Proxima;
    QToolButton *B_FecharBusca;
    QAction *Localizar1; // Ctrl+F
    QAction *Proxima1;   // F3
    QAction *Anterior1;  // Shift+F3

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void find(bool forward);
    void showCurrent();
    void forget();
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
};

} // namespace r10::framework
