#include "PreviewFindRow.h"

#include "HandlerGuard.h"
#include "Messages.h"
#include "NumEdit.h"
#include "Preview7.h"
#include "reportkit/Report.h"
#include "reportkit/viewer/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace r10::framework {

namespace {

// Multiplied into the page, so the printed text stays legible through the colour.
const QColor kOccurrence(255, 236, 64);
const QColor kCurrentOccurrence(255, 150, 0);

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

} // namespace

TPreviewFindRow::TPreviewFindRow(TCF_Preview7 &preview)
    : QWidget(&preview), m_preview(preview), m_viewer(preview.ppViewer1)
{
    setObjectName(QStringLiteral("FindRow"));
    auto *layout = new QHBoxLayout(this);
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
    B_FecharBusca = rowButton(this, QStringLiteral("B_FecharBusca"), QStringLiteral("Fechar a busca (Esc)"),
                              style()->standardIcon(QStyle::SP_DialogCloseButton));
    LblLocalizar->setBuddy(EdtLocalizar);
    layout->addWidget(LblLocalizar);
    layout->addWidget(EdtLocalizar);
    layout->addWidget(B_Anterior);
    layout->addWidget(B_Proxima);
    layout->addStretch(1);
    layout->addWidget(B_FecharBusca);
    hide();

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
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Open(); });
    connectGuarded(Proxima1, &QAction::triggered, this, [this] { FindNext(); });
    connectGuarded(Anterior1, &QAction::triggered, this, [this] { FindPrevious(); });
    connectGuarded(B_Proxima, &QToolButton::clicked, this, [this] { FindNext(); });
    connectGuarded(B_Anterior, &QToolButton::clicked, this, [this] { FindPrevious(); });
    connectGuarded(B_FecharBusca, &QToolButton::clicked, this, [this] { Close(); });
    // Another text is another search; the old highlights would mislead.
    connect(EdtLocalizar, &QLineEdit::textEdited, this, [this] { forget(); });

    EdtLocalizar->installEventFilter(this);
    // Escape is the window's exit shortcut; while the row is open it closes the row first.
    m_preview.Sair1->installEventFilter(this);
    m_preview.ppViewer1->PaintOverPage = [this](int page, QPainter &painter) { paintOver(page, painter); };
}

TPreviewFindRow::~TPreviewFindRow()
{
    if (m_viewer)
        m_viewer->PaintOverPage = nullptr;
}

bool TPreviewFindRow::eventFilter(QObject *watched, QEvent *event)
{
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
                event->ignore();
                return true;
            }
    }
    if (watched == EdtLocalizar && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool back = key->modifiers() & Qt::ShiftModifier;
            guarded([this, back] { back ? FindPrevious() : FindNext(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPreviewFindRow::Open()
{
    show();
    EdtLocalizar->setFocus(Qt::ShortcutFocusReason);
    EdtLocalizar->selectAll();
}

void TPreviewFindRow::Close()
{
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    forget();
    if (hadFocus || !m_preview.focusWidget())
        m_preview.NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TPreviewFindRow::FindNext()
{
    find(true);
}

void TPreviewFindRow::FindPrevious()
{
    find(false);
}

void TPreviewFindRow::find(bool forward)
{
    if (!isVisible())
        show();
    const QString text = EdtLocalizar->text().trimmed();
    if (text.isEmpty()) {
        Open();
        return;
    }
    reportkit::TppViewer &viewer = *m_preview.ppViewer1;
    const int shown = viewer.AbsolutePageNo();
    if (text != m_cursor.needle() || m_cursor.empty()) {
        const reportkit::TextSearchIndex *pages = index();
        if (!pages || !m_cursor.start(*pages, text, shown, forward)) {
            m_cursor.clear();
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

void TPreviewFindRow::showCurrent()
{
    reportkit::TppViewer &viewer = *m_preview.ppViewer1;
    const reportkit::TextMatch &match = m_cursor.current();
    if (viewer.AbsolutePageNo() != match.page)
        viewer.GotoPage(match.page);
    scrollIntoView(reportkit::matchArea(m_indexed->Pages(), match, m_measure));
    viewer.PageArea()->update();
    // After the page change, whose own status text this replaces.
    m_preview.L_Status->setText(
        QStringLiteral("Ocorrência %1 de %2").arg(m_cursor.currentIndex() + 1).arg(m_cursor.count()));
}

void TPreviewFindRow::forget()
{
    m_cursor.clear();
    m_preview.ppViewer1->PageArea()->update();
}

const reportkit::TextSearchIndex *TPreviewFindRow::index()
{
    reportkit::TppReport *report = m_preview.ppViewer1->Report();
    if (!report || report->PageCount() == 0)
        return nullptr;
    if (report != m_indexed || !m_index) {
        disconnect(m_regenerates);
        m_indexed = report;
        m_index = std::make_unique<reportkit::TextSearchIndex>(report->Pages());
        // A print from the preview generates the pages afresh: what was found is gone.
        m_regenerates = connect(report, &reportkit::TppReport::generationStarted, this, [this] {
            m_index.reset();
            forget();
        });
    }
    return m_index.get();
}

void TPreviewFindRow::paintOver(int page, QPainter &painter)
{
    if (m_cursor.empty() || !m_indexed || !m_index)
        return;
    const reportkit::Document &pages = m_indexed->Pages();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const reportkit::TextMatch &current = m_cursor.current();
    for (const reportkit::TextMatch &match : m_cursor.onPage(page))
        painter.fillRect(reportkit::matchArea(pages, match, m_measure),
                         match == current ? kCurrentOccurrence : kOccurrence);
    painter.restore();
}

void TPreviewFindRow::scrollIntoView(const QRectF &area)
{
    reportkit::TppViewer &viewer = *m_preview.ppViewer1;
    reportkit::ViewerScrollBox &box = viewer.ScrollBox();
    const double scale = viewer.PixelsPerMicrometre();
    const int dead = viewer.DeadSpace;
    auto bring = [](reportkit::ViewerScrollBar &bar, double from, double to, int visible) {
        if (from < bar.Position() || to > bar.Position() + visible)
            bar.SetPosition(static_cast<int>(from) - visible / 3);
    };
    bring(box.VertScrollBar(), dead + area.top() * scale, dead + area.bottom() * scale, box.ClientHeight());
    if (m_indexed && m_indexed->PageWidth() * scale + 2 * dead > box.ClientWidth())
        bring(box.HorzScrollBar(), dead + area.left() * scale, dead + area.right() * scale,
              box.ClientWidth());
}

} // namespace r10::framework
