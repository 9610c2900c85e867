/*
 * Lets the user choose a printer or a PDF file, a page range and copies, and prints with that
 * choice. The constructor fills the fields from the system's printers and the report, options()
 * reads them back into PrintOptions, and PrintWithDialog runs the whole sequence. The PDF choice
 * is an entry in the printer list, recognised by its text.
 */
#include "reportkit/viewer/PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace r10::reportkit {

// This text is both the label and the key: updateFileState and options compare the current entry
// with it, so all uses must go through here.
QString PrintSetupDialog::pdfEntry()
{
    return QStringLiteral("Arquivo PDF");
}

PrintSetupDialog::PrintSetupDialog(const TppReport &report, QWidget *parent)
    : QDialog(parent), m_printer(new QComboBox(this)), m_file(new QLineEdit(this)),
      m_all(new QRadioButton(QStringLiteral("&Todas"), this)),
      m_range(new QRadioButton(QStringLiteral("&Páginas"), this)), m_from(new QSpinBox(this)),
      m_to(new QSpinBox(this)), m_copies(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("Imprimir"));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    m_printer->addItems(printers);
    m_printer->addItem(pdfEntry());
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    // The PDF entry was added last, so count() - 1 selects it when the system has no default
    // printer.
    m_printer->setCurrentIndex(defaultPrinter.isEmpty() ? m_printer->count() - 1
                                                        : m_printer->findText(defaultPrinter));
    m_file->setText(report.DefaultOutputPath());

    // A report without pages still gets the valid range 1 to 1.
    const int pages = std::max(1, report.PageCount());
    m_from->setRange(1, pages);
    m_to->setRange(1, pages);
    m_to->setValue(pages);
    m_all->setChecked(true);
    m_copies->setRange(1, 999);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Impressora:"), m_printer);
    form->addRow(QStringLiteral("&Arquivo:"), m_file);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_range);
    rangeRow->addWidget(new QLabel(QStringLiteral("de"), this));
    rangeRow->addWidget(m_from);
    rangeRow->addWidget(new QLabel(QStringLiteral("até"), this));
    rangeRow->addWidget(m_to);
    auto *rangeBox = new QGroupBox(QStringLiteral("Intervalo"), this);
    auto *rangeLayout = new QVBoxLayout(rangeBox);
    // The group box's layout makes both radio buttons children of the box; sharing a parent is
    // what makes them exclude each other.
    rangeLayout->addWidget(m_all);
    rangeLayout->addLayout(rangeRow);
    form->addRow(rangeBox);
    form->addRow(QStringLiteral("&Cópias:"), m_copies);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Imprimir"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { updateFileState(); });
    // The printer was selected before the signal was connected, so the first state is set by hand.
    updateFileState();
}

void PrintSetupDialog::updateFileState()
{
    m_file->setEnabled(m_printer->currentText() == pdfEntry());
}

// A reversed range collapses to its first page: from 5 to 3 gives 5 to 5. With all pages chosen,
// the range keeps the defaults of PrintOptions.
PrintOptions PrintSetupDialog::options() const
{
    PrintOptions o;
    if (m_printer->currentText() == pdfEntry())
        o.outputFile = m_file->text();
    else
        o.printerName = m_printer->currentText();
    if (m_range->isChecked()) {
        o.fromPage = m_from->value();
        o.toPage = std::max(m_from->value(), m_to->value());
    }
    o.copies = m_copies->value();
    return o;
}

// True means the user accepted and Print was called.
bool PrintWithDialog(TppReport &report, QWidget *parent)
{
    PrintSetupDialog dialog(report, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    report.Print(dialog.options());
    return true;
}

} // namespace r10::reportkit
