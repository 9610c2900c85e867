/*
 * Searches the texts of the previewed report and shows the results as marks on the page, a
 * position in the status line and an optional list. Typing starts a timer, while Enter, F3 and the
 * buttons search at once; these paths meet in find, which starts a new search or moves m_cursor,
 * and then showCurrent brings the match into view. The cursor is the shared state: the list has
 * one line for each of its matches in the same order, and paintOver reads it on each repaint. The
 * text index is cached for a report and dropped when that report starts generating again, together
 * with the matches found in it.
 */
#include "framework/PreviewFindRow.h"

#include "framework/HandlerGuard.h"
#include "framework/Messages.h"
#include "framework/NumEdit.h"
#include "framework/Preview7.h"
#include "reportkit/Report.h"
#include "reportkit/viewer/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace r10::framework {

namespace {

// Multiplied into the page, so the printed text stays legible through the colour.
const QColor kOccurrence(255, 236, 64);
const QColor kCurrentOccurrence(255, 150, 0);

// These buttons take no focus, so a click on next or previous leaves the caret in the search box
// and the user can go on typing.
QToolButton *rowButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

constexpr int kListHeight = 160;

} // namespace

// Describes the default list: two captions and a function that returns the two cells in the same
// order. A match on page 3 whose printed line holds "97" and "1997" gives the cells "3" and "97
// 1997".
OccurrenceColumns printedLineColumns()
{
    return {{QStringLiteral("Página"), QStringLiteral("Linha impressa")},
            [](const reportkit::Document &document, const reportkit::TextMatch &match) {
                // Match pages count from 1 and the document's vector from 0, so page 3 is
                // pages.at(2).
                const reportkit::Page &page = document.pages.at(static_cast<size_t>(match.page - 1));
                QStringList texts;
                for (int item : reportkit::printedLine(page, match.item))
                    texts << page.items[static_cast<size_t>(item)].text.trimmed();
                return QStringList{QString::number(match.page), texts.join(QStringLiteral("  "))};
            }};
}

// Expects a preview whose viewer, menu actions, page box and status label already exist, since it
// hooks into several of them here.
TPreviewFindRow::TPreviewFindRow(TCF_Preview7 &preview)
    : QWidget(&preview), m_preview(preview), m_viewer(preview.ppViewer1)
{
    setObjectName(QStringLiteral("FindRow"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *layout = new QHBoxLayout;
    rows->addLayout(layout);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(4);
    LblLocalizar = new QLabel(QStringLiteral("Localizar:"), this);
    LblLocalizar->setObjectName(QStringLiteral("LblLocalizar"));
    EdtLocalizar = new QLineEdit(this);
    EdtLocalizar->setObjectName(QStringLiteral("EdtLocalizar"));
    EdtLocalizar->setToolTip(QStringLiteral("Texto a localizar no relatório (Enter: próxima ocorrência)"));
    EdtLocalizar->setPlaceholderText(QStringLiteral("Lote, sequência, SISBOV..."));
    EdtLocalizar->setFixedWidth(220);
    B_Anterior =
        rowButton(this, QStringLiteral("B_Anterior"), QStringLiteral("Ocorrência anterior (Shift+F3)"),
                  style()->standardIcon(QStyle::SP_ArrowUp));
    B_Proxima = rowButton(this, QStringLiteral("B_Proxima"), QStringLiteral("Próxima ocorrência (F3)"),
                          style()->standardIcon(QStyle::SP_ArrowDown));
    ChkCelulaInteira = new QCheckBox(QStringLiteral("&Célula inteira"), this); // Alt+C
    ChkCelulaInteira->setObjectName(QStringLiteral("ChkCelulaInteira"));
    ChkCelulaInteira->setToolTip(QStringLiteral("Só textos impressos inteiros: \"97\" não acha 1997"));
    ChkCelulaInteira->setFocusPolicy(Qt::NoFocus);
    B_Lista = rowButton(this, QStringLiteral("B_Lista"), QStringLiteral("Lista de ocorrências (Ctrl+L)"),
                        style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    B_Lista->setText(QStringLiteral("Lista"));
    B_Lista->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Lista->setCheckable(true);
    B_FecharBusca = rowButton(this, QStringLiteral("B_FecharBusca"), QStringLiteral("Fechar a busca (Esc)"),
                              style()->standardIcon(QStyle::SP_DialogCloseButton));
    LblLocalizar->setBuddy(EdtLocalizar);
    layout->addWidget(LblLocalizar);
    layout->addWidget(EdtLocalizar);
    layout->addWidget(B_Anterior);
    layout->addWidget(B_Proxima);
    layout->addWidget(ChkCelulaInteira);
    layout->addWidget(B_Lista);
    layout->addStretch(1);
    layout->addWidget(B_FecharBusca);

    LstOcorrencias = new QTreeWidget(this);
    LstOcorrencias->setObjectName(QStringLiteral("LstOcorrencias"));
    LstOcorrencias->setRootIsDecorated(false);
    LstOcorrencias->setUniformRowHeights(true);
    LstOcorrencias->setAllColumnsShowFocus(true);
    LstOcorrencias->setFixedHeight(kListHeight);
    LstOcorrencias->header()->setStretchLastSection(true);
    LstOcorrencias->hide();
    rows->addWidget(LstOcorrencias);
    // Needs LstOcorrencias, whose columns it sets, so it cannot move above the list's creation.
    SetOccurrenceColumns(printedLineColumns());
    // Hidden explicitly; otherwise the row would appear together with the window that contains it.
    hide();

    m_typing = new QTimer(this);
    // Single shot, and started again at each edit: the search runs once, kTypingPauseMs after the
    // last keystroke, not once for each letter.
    m_typing->setSingleShot(true);
    m_typing->setInterval(kTypingPauseMs);

    auto action = [this](const QString &name, const QKeySequence &shortcut) {
        auto *a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        m_preview.addAction(a); // the window's, like the context menu's shortcuts
        return a;
    };
    Localizar1 = action(QStringLiteral("Localizar1"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Proxima1 = action(QStringLiteral("Proxima1"), QKeySequence(Qt::Key_F3));
    Anterior1 = action(QStringLiteral("Anterior1"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    Lista1 = action(QStringLiteral("Lista1"), QKeySequence(Qt::CTRL | Qt::Key_L));
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Open(); });
    connectGuarded(Lista1, &QAction::triggered, this, [this] { ShowList(); });
    // Bound to clicked rather than toggled, because ShowList checks the button itself. setChecked
    // does not emit clicked, so the handler is not entered a second time.
    connectGuarded(B_Lista, &QToolButton::clicked, this, [this](bool on) {
        if (on)
            ShowList();
        else
            LstOcorrencias->hide();
    });
    connectGuarded(m_typing, &QTimer::timeout, this, [this] { searchWhileTyping(); });
    // The same text gives other matches under the other rule, so the old result is dropped first.
    // The new search runs at once, without the typing pause.
    connectGuarded(ChkCelulaInteira, &QCheckBox::toggled, this, [this] {
        forget();
        searchWhileTyping();
    });
    connectGuarded(LstOcorrencias, &QTreeWidget::itemClicked, this, [this] { goToListed(); });
    connectGuarded(LstOcorrencias, &QTreeWidget::itemActivated, this, [this] { goToListed(); });
    connectGuarded(Proxima1, &QAction::triggered, this, [this] { FindNext(); });
    connectGuarded(Anterior1, &QAction::triggered, this, [this] { FindPrevious(); });
    connectGuarded(B_Proxima, &QToolButton::clicked, this, [this] { FindNext(); });
    connectGuarded(B_Anterior, &QToolButton::clicked, this, [this] { FindPrevious(); });
    connectGuarded(B_FecharBusca, &QToolButton::clicked, this, [this] { Close(); });
    // Another text is another search; the old highlights would mislead. The new one runs
    // once the user pauses.
    connect(EdtLocalizar, &QLineEdit::textEdited, this, [this] {
        forget();
        m_typing->start();
    });

    EdtLocalizar->installEventFilter(this);
    LstOcorrencias->installEventFilter(this);
    // Escape is the window's exit shortcut; while the row is open it closes the row first.
    m_preview.Sair1->installEventFilter(this);
    // The viewer calls this hook while painting a page. The lambda holds this row's address, which
    // is why the destructor takes the hook off again.
    m_preview.ppViewer1->PaintOverPage = [this](int page, QPainter &painter) { paintOver(page, painter); };
}

// Goes through m_viewer and not m_preview.ppViewer1: as a child widget the row may be destroyed by
// the base class destructor of the preview, when the preview's own members no longer exist.
TPreviewFindRow::~TPreviewFindRow()
{
    if (m_viewer)
        m_viewer->PaintOverPage = nullptr;
}

// Watches three objects: the exit action, the search box and the list. Returning true ends the
// event here; whatever is not handled goes on to its usual receiver.
bool TPreviewFindRow::eventFilter(QObject *watched, QEvent *event)
{
    // Catches the shortcut before the action triggers, so the first Escape closes the row and,
    // with the row hidden, the next one reaches the action and closes the window.
    if (watched == m_preview.Sair1 && event->type() == QEvent::Shortcut && isVisible()) {
        guarded([this] { Close(); });
        return true;
    }
    if (watched == EdtLocalizar && event->type() == QEvent::ShortcutOverride) {
        // The context menu's shortcuts work wherever the focus is, this box included.
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *designed :
             {m_preview.Imprime1, m_preview.Irparapgina1, m_preview.Zoom1, m_preview.Sair1})
            if (designed->shortcut() == pressed) {
                // Left unaccepted and kept from the edit box, the key is free for the menu's
                // shortcut; Ctrl+Z would otherwise undo typing here instead of going to the zoom
                // list.
                event->ignore();
                return true;
            }
    }
    if (watched == EdtLocalizar && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool back = key->modifiers() & Qt::ShiftModifier;
            // Enter searches now. A timer still running from the last keystroke would only start
            // the search a second time.
            m_typing->stop();
            guarded([this, back] { back ? FindPrevious() : FindNext(); });
            return true;
        }
        if (key->key() == Qt::Key_Down && LstOcorrencias->isVisible()) {
            LstOcorrencias->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (watched == LstOcorrencias && event->type() == QEvent::KeyPress) {
        // Enter goes to the line's occurrence and keeps the focus in the list; Up on the first
        // line goes back to the text.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Consumed here, so the list does not also emit itemActivated for the same key, which
            // would call goToListed twice.
            guarded([this] { goToListed(); });
            return true;
        }
        // An index of 0 is the first line and -1 means there is no current line, as in an empty
        // list; in both cases Up has nowhere to go but the search box.
        if (key->key() == Qt::Key_Up && LstOcorrencias->indexOfTopLevelItem(LstOcorrencias->currentItem()) <= 0) {
            EdtLocalizar->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With the row already open this only returns to the box. The old text is selected, so typing
// replaces it and Enter repeats it.
void TPreviewFindRow::Open()
{
    show();
    EdtLocalizar->setFocus(Qt::ShortcutFocusReason);
    EdtLocalizar->selectAll();
}

void TPreviewFindRow::Close()
{
    // Asked before hide(), since hiding the row takes the focus away from its children and the
    // answer would be lost.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    m_typing->stop();
    hide();
    // The occurrences stay: F3 carries on from the last one. Only their marks go, and the
    // status line shows the viewer's own text again.
    m_preview.ppViewer1->PageArea()->update();
    m_preview.L_Status->setText(m_preview.ppViewer1->Status());
    // The page box gets the focus if the row had it or if nothing in the window has it. A focus
    // the user has put elsewhere, such as the zoom list, is left alone.
    if (hadFocus || !m_preview.focusWidget())
        m_preview.NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Serves both Ctrl+L and the button, so it may start from a closed row. It searches first if there
// is text but no result yet; with an empty box the list opens without lines.
void TPreviewFindRow::ShowList()
{
    if (!isVisible())
        Open();
    m_typing->stop();
    if (m_cursor.empty() && !EdtLocalizar->text().trimmed().isEmpty())
        find(true);
    B_Lista->setChecked(true);
    // The list must be visible before fillList, which returns at once for a hidden one.
    LstOcorrencias->show();
    fillList();
    LstOcorrencias->setFocus(Qt::ShortcutFocusReason);
}

// Swaps the captions and the function that reads a match into cells. The lines already built
// belong to the old columns, so they are marked for rebuilding, which happens at the next fillList
// with the list in view.
void TPreviewFindRow::SetOccurrenceColumns(OccurrenceColumns columns)
{
    m_columns = std::move(columns);
    LstOcorrencias->setColumnCount(static_cast<int>(m_columns.captions.size()));
    LstOcorrencias->setHeaderLabels(m_columns.captions);
    m_listFilled = false;
}

// Does two jobs: rebuilds the lines when m_listFilled is false, and in each call selects the line
// of the current match. Stepping with F3 therefore moves the selection without building the list
// again.
void TPreviewFindRow::fillList()
{
    // A hidden list costs nothing during a search; its lines are made when ShowList brings it up.
    if (!LstOcorrencias->isVisible())
        return;
    if (!m_listFilled) {
        m_listFilled = true;
        LstOcorrencias->clear();
        QList<QTreeWidgetItem *> lines;
        if (m_indexed && !m_cursor.empty()) {
            const reportkit::Document &pages = m_indexed->Pages();
            lines.reserve(m_cursor.count());
            for (const reportkit::TextMatch &match : m_cursor.matches())
                lines << new QTreeWidgetItem(m_columns.read(pages, match));
        }
        LstOcorrencias->addTopLevelItems(lines);
        // Leaves out the last column, which stretches over the remaining width. With the two
        // default columns, only the page number column is fitted.
        for (int c = 0; c + 1 < LstOcorrencias->columnCount(); ++c)
            LstOcorrencias->resizeColumnToContents(c);
    }
    if (QTreeWidgetItem *line = LstOcorrencias->topLevelItem(m_cursor.currentIndex())) {
        const QSignalBlocker quiet(LstOcorrencias);
        LstOcorrencias->setCurrentItem(line);
        LstOcorrencias->scrollToItem(line);
    }
}

// Relies on line n of the list being match n of the cursor. With no current line the index is -1,
// and the call does nothing.
void TPreviewFindRow::goToListed()
{
    const int index = LstOcorrencias->indexOfTopLevelItem(LstOcorrencias->currentItem());
    if (index < 0 || index >= m_cursor.count())
        return;
    m_cursor.select(index);
    showCurrent();
}

void TPreviewFindRow::searchWhileTyping()
{
    // One character matches on nearly every row of a long report: typed alone it waits for
    // Enter, unless only whole cells count.
    const QString text = EdtLocalizar->text().trimmed();
    // With "9" typed nothing happens, while "97" is searched; with whole cells on, "9" is searched
    // as well. A hidden row is skipped, so a timer cannot open it again.
    if (!isVisible() || text.isEmpty() || (text.size() < 2 && !ChkCelulaInteira->isChecked()))
        return;
    // F3 may already have run this search while the timer was still counting. Calling find again
    // with the same text would not repeat the search but move on to the next match.
    if (EdtLocalizar->text().trimmed() == m_cursor.needle() && ChkCelulaInteira->isChecked() == m_cursor.wholeCell() &&
        !m_cursor.empty())
        return;
    find(true);
}

void TPreviewFindRow::FindNext()
{
    find(true);
}

void TPreviewFindRow::FindPrevious()
{
    find(false);
}

// Chooses one of three ways: a new search when the text or the whole-cell option changed or
// nothing is held, a jump when the page in view is not the current match's page, or else a single
// step. The first two start from the page in view, not from the start of the report.
void TPreviewFindRow::find(bool forward)
{
    if (!isVisible())
        show();
    const QString text = EdtLocalizar->text().trimmed();
    // With nothing to look for, the search box is opened and focused, so F3 on a closed row acts
    // like Ctrl+F.
    if (text.isEmpty()) {
        Open();
        return;
    }
    reportkit::TppViewer &viewer = *m_preview.ppViewer1;
    const int shown = viewer.AbsolutePageNo();
    const bool wholeCell = ChkCelulaInteira->isChecked();
    // The test for an empty cursor makes a search run again after it failed or after a new
    // generation dropped its matches, even though the text is the same.
    if (text != m_cursor.needle() || wholeCell != m_cursor.wholeCell() || m_cursor.empty()) {
        const reportkit::TextSearchIndex *pages = index();
        // Cleared before the outcome is known, because the lines are out of date either way: new
        // matches or none.
        m_listFilled = false;
        // A missing report or one without pages gives no index and is treated like a text that was
        // not found. The cursor is emptied, which also empties a visible list and removes the
        // marks.
        if (!pages || !m_cursor.start(*pages, text, shown, forward, wholeCell)) {
            m_cursor.clear();
            fillList();
            viewer.PageArea()->update();
            messages().beep();
            m_preview.L_Status->setText(QStringLiteral("Texto não encontrado: %1").arg(text));
            return;
        }
    } else if (m_cursor.current().page != shown) {
        // The user has paged away since: carry on from the page in view.
        m_cursor.seek(shown, forward);
    } else if (forward) {
        m_cursor.next();
    } else {
        m_cursor.previous();
    }
    showCurrent();
}

// Needs a cursor that is not empty; find and goToListed make sure of that before they call it.
void TPreviewFindRow::showCurrent()
{
    reportkit::TppViewer &viewer = *m_preview.ppViewer1;
    const reportkit::TextMatch &match = m_cursor.current();
    // The page is changed before scrolling, because the scroll position is worked out for the page
    // that holds the match.
    if (viewer.AbsolutePageNo() != match.page)
        viewer.GotoPage(match.page);
    scrollIntoView(reportkit::matchArea(m_indexed->Pages(), match, m_measure));
    viewer.PageArea()->update();
    fillList();
    // After the page change, whose own status text this replaces.
    m_preview.L_Status->setText(
        QStringLiteral("Ocorrência %1 de %2").arg(m_cursor.currentIndex() + 1).arg(m_cursor.count()));
}

// Drops the result but leaves the typed text alone. With m_cursor empty, paintOver draws nothing,
// so the repaint requested here removes the marks, and the next find starts afresh.
void TPreviewFindRow::forget()
{
    m_cursor.clear();
    m_listFilled = false;
    if (LstOcorrencias->isVisible())
        LstOcorrencias->clear();
    m_preview.ppViewer1->PageArea()->update();
}

// Returns the index of the viewer's report, building it on first use and keeping it for later
// searches. Null means there is no report or it has no pages yet.
const reportkit::TextSearchIndex *TPreviewFindRow::index()
{
    reportkit::TppReport *report = m_preview.ppViewer1->Report();
    if (!report || report->PageCount() == 0)
        return nullptr;
    if (report != m_indexed || !m_index) {
        // Ends the earlier connection before a new one is made. Otherwise a former report could
        // drop the index of the present one, or one report would be connected twice after its
        // index was rebuilt.
        disconnect(m_regenerates);
        m_indexed = report;
        m_index = std::make_unique<reportkit::TextSearchIndex>(report->Pages());
        m_index->prepare();
        // A print from the preview generates the pages afresh: what was found is gone.
        m_regenerates = connect(report, &reportkit::TppReport::generationStarted, this, [this] {
            // Matches name their texts by page and item number, which mean nothing in newly
            // generated pages, so the index and the cursor are given up together. m_indexed stays,
            // and the empty m_index makes the next search build again.
            m_index.reset();
            forget();
        });
    }
    return m_index.get();
}

void TPreviewFindRow::paintOver(int page, QPainter &painter)
{
    // Checks the row's visibility too: Close keeps the cursor for F3, and this test is what makes
    // the marks vanish while the row is hidden.
    if (m_cursor.empty() || !m_indexed || !m_index || !isVisible())
        return;
    const reportkit::Document &pages = m_indexed->Pages();
    // The painter belongs to the viewer, so the pen and the composition mode changed below are put
    // back before returning.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const reportkit::TextMatch &current = m_cursor.current();
    for (const reportkit::TextMatch &match : m_cursor.onPage(page))
        painter.fillRect(reportkit::matchArea(pages, match, m_measure),
                         match == current ? kCurrentOccurrence : kOccurrence);
    painter.restore();
}

// Turns the match's area from micrometres into viewer pixels and adds the empty border around the
// page. At 0.004 pixels per micrometre and a border of 30, a top edge at 100000 lies at 400 + 30 =
// 430.
void TPreviewFindRow::scrollIntoView(const QRectF &area)
{
    reportkit::TppViewer &viewer = *m_preview.ppViewer1;
    reportkit::ViewerScrollBox &box = viewer.ScrollBox();
    const double scale = viewer.PixelsPerMicrometre();
    const int dead = viewer.DeadSpace;
    // Scrolls only if the match is not fully in view, so stepping through matches close together
    // leaves the page still. Otherwise it puts the start a third of the way in: for 430 with 300
    // visible, the new position is 430 - 100 = 330.
    auto bring = [](reportkit::ViewerScrollBar &bar, double from, double to, int visible) {
        if (from < bar.Position() || to > bar.Position() + visible)
            bar.SetPosition(static_cast<int>(from) - visible / 3);
    };
    bring(box.VertScrollBar(), dead + area.top() * scale, dead + area.bottom() * scale, box.ClientHeight());
    // Sideways scrolling is left out when the page and both borders fit. A page 210000 wide at
    // 0.004 takes 840 + 60 = 900 pixels: a box of 1000 stays put, one of 800 may scroll.
    if (m_indexed && m_indexed->PageWidth() * scale + 2 * dead > box.ClientWidth())
        bring(box.HorzScrollBar(), dead + area.left() * scale, dead + area.right() * scale,
              box.ClientWidth());
}

} // namespace r10::framework
