#pragma once

#include "reportkit/Report.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace r10::reportkit {

// Printer, page range, copies, or a PDF file (Report.pdf in the user's documents by default).
class PrintSetupDialog : public QDialog
{
    Q_OBJECT
public:
    PrintSetupDialog(const TppReport &report, QWidget *parent = nullptr);

    PrintOptions options() const;

    QComboBox *printerBox() const { return m_printer; }
    QLineEdit *fileEdit() const { return m_file; }
    QRadioButton *rangeButton() const { return m_range; }
    QSpinBox *fromBox() const { return m_from; }
    QSpinBox *toBox() const { return m_to; }
    QSpinBox *copiesBox() const { return m_copies; }

    static QString pdfEntry();

private:
    void updateFileState();

    QComboBox *m_printer;
    QLineEdit *m_file;
    QRadioButton *m_all;
    QRadioButton *m_range;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QSpinBox *m_copies;
};

// Asks with the dialog, then prints (generating the report afresh). False when cancelled.
bool PrintWithDialog(TppReport &report, QWidget *parent);

} // namespace r10::reportkit
