#pragma once

#include "errors/Errors.h"
#include "reportkit/Report.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <map>

class QObject;

namespace r10::data {
class DataSet;
}

namespace r10::reports {

// The datasets the report's pipelines read. Not owned: they belong to the window and must
// outlive the report. The item dataset is the detail of the master through the data layer's
// master/detail link, so moving the master's cursor narrows it to that opening's items.
struct R10LayoutDataSets
{
    data::DataSet *cds_Relatorio = nullptr;       // master rows, ppBDEPipeline1
    data::DataSet *cds_RelatorioItem = nullptr;   // items of the current master row, ppBDEPipeline2
    data::DataSet *CDS_Total = nullptr;           // opening totals, ppBDEPipeline3
    data::DataSet *CDS_Legenda = nullptr;         // opening legend, ppBDEPipeline4
    data::DataSet *cds_lotes = nullptr;           // lots of the opening, ppBDEPipeline5
    data::DataSet *cdsLegendaAnomalias = nullptr; // disqualification reasons, ppBDEPipeline6
    data::DataSet *CDS_TotalGeral = nullptr;      // grand totals, ppBDEPipeline7
    data::DataSet *CDS_LegendaGeral = nullptr;    // report-wide legend, ppBDEPipeline8
};

// The report's events, under the window's handler names. The report kit calls them in print
// order: each band's event runs before that band's elements (and the sub-reports inside it)
// are read, so a handler may reopen the dataset the band is about to print. Sender is the
// report itself: bands and elements are not objects of their own here.
class R10ReportEvents
{
public:
    virtual ~R10ReportEvents() = default;

    // Once at the start of every generation (preview, each print).
    virtual void ppRelatorioBeforePrint(QObject *Sender) = 0;
    // Page header, every page.
    virtual void ppHeaderBand1BeforePrint(QObject *Sender) = 0;
    // Chamber group header, before its lot list reads cds_lotes.
    virtual void ppGroupHeaderBand1BeforePrint(QObject *Sender) = 0;
    // Every item row, before its cells are read.
    virtual void ppDetailBand5BeforePrint(QObject *Sender) = 0;
    // After the items of each master row, before the group footer prints CDS_Total.
    virtual void ppSummaryBand5BeforePrint(QObject *Sender) = 0;
    // After the opening totals rows, before the opening legend reads CDS_Legenda.
    virtual void ppSummaryBand2BeforePrint(QObject *Sender) = 0;
    // Each opening legend row, as its description prints (CDS_Legenda on that row).
    virtual void ppDBText13Print(QObject *Sender) = 0;
    // Once, before the report-wide legend reads CDS_LegendaGeral.
    virtual void ppTitleBand5BeforePrint(QObject *Sender) = 0;
    // Once, before the summary page reads CDS_TotalGeral and cdsLegendaAnomalias.
    virtual void ppSummaryBand1BeforePrint(QObject *Sender) = 0;
    // Page footer, every page.
    virtual void ppFooterBand1BeforePrint(QObject *Sender) = 0;
};

// The report definition `ppRelatorio`: paper, bands, sub-reports and every element under its
// designed name, with the events bound. Handlers reach the elements by name through it.
class R10Layout
{
public:
    // The report becomes a child of parent when one is given (the window); otherwise the layout
    // owns it. The layout must not be used once its parent is gone.
    R10Layout(const R10LayoutDataSets &dataSets, R10ReportEvents &events, QObject *parent = nullptr);
    ~R10Layout();
    R10Layout(const R10Layout &) = delete;
    R10Layout &operator=(const R10Layout &) = delete;

    reportkit::TppReport &ppRelatorio() const { return *m_report; }

    // Elements and bands by designed name ("ppLblCamara", "ppSubReport5", "ppDetailBand5").
    reportkit::TppComponent *FindComponent(const QString &name) const;
    reportkit::TppBand *FindBand(const QString &name) const;
    reportkit::TppChildReport *FindChildReport(const QString &name) const;

    // The element of that name and kind; a missing one is a fault of the layout, reported by name.
    template <class T> T &Element(const QString &name) const
    {
        if (auto *found = dynamic_cast<T *>(FindComponent(name)))
            return *found;
        throw Error(QStringLiteral("O relatório não tem o elemento '%1'.").arg(name));
    }

    // What the events change.
    void SetCaption(const QString &labelName, const QString &caption) const;
    void SetVisible(const QString &elementName, bool visible) const;
    void SetFillColor(const QString &shapeName, const QColor &color) const;
    void SetFontColor(const QString &textName, const QColor &color) const;
    reportkit::TppImage &ppImage1() const { return Element<reportkit::TppImage>(QStringLiteral("ppImage1")); }

    // The page footer's supplier caption: $R10_SUPPLIER_CAPTION, else [Report] SupplierCaption
    // of the settings file, else empty.
    static QString SupplierCaption();

private:
    friend class R10LayoutBuilder;

    QPointer<reportkit::TppReport> m_report;
    bool m_ownsReport = false;
    std::map<QString, reportkit::TppComponent *> m_components;
    std::map<QString, reportkit::TppBand *> m_bands;
    std::map<QString, reportkit::TppChildReport *> m_children;
};

} // namespace r10::reports
