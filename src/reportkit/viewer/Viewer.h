#pragma once

#include "reportkit/Report.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;
class QScrollBar;
class QListView;

namespace r10::reportkit {

class PageView;
class ThumbnailModel;

// A scroll bar read the way the preview window's keyboard rules are written: Range is the whole
// extent, Position runs from 0 to Range minus the visible size, and writes are clamped.
class ViewerScrollBar
{
public:
    explicit ViewerScrollBar(QScrollBar *bar) : m_bar(bar) {}
    int Position() const;
    void SetPosition(int position);
    int Increment() const;
    int Range() const;

private:
    QScrollBar *m_bar;
};

class ViewerScrollBox
{
public:
    explicit ViewerScrollBox(PageView *view);
    int ClientHeight() const;
    int ClientWidth() const;
    ViewerScrollBar &VertScrollBar() { return m_vert; }
    ViewerScrollBar &HorzScrollBar() { return m_horz; }

private:
    PageView *m_view;
    ViewerScrollBar m_vert;
    ViewerScrollBar m_horz;
};

// Shows a report's pages one at a time at a zoom, with thumbnails beside them.
class TppViewer : public QWidget
{
    Q_OBJECT
public:
    enum class ZoomSetting
    {
        PageWidth,
        WholePage,
        Percentage
    };

    explicit TppViewer(QWidget *parent = nullptr);
    ~TppViewer() override;

    void SetReport(TppReport *report);
    TppReport *Report() const { return m_report; }

    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int page); // clamped to the report's pages
    int AbsolutePageNo() const { return m_page; }
    int PageCount() const;

    QString Status() const { return m_status; }

    void SetZoomSetting(ZoomSetting setting);
    ZoomSetting GetZoomSetting() const { return m_zoomSetting; }
    void SetZoomPercentage(int percent); // also switches the setting to a percentage
    int ZoomPercentage() const { return m_zoomPercent; }
    double PixelsPerMicrometre() const; // the scale in effect

    ViewerScrollBox &ScrollBox() { return *m_scrollBox; }
    QListView *Thumbnails() const { return m_thumbnails; }
    QWidget *PageArea() const;

    // Prints the shown report after asking where; tests replace the question.
    void Print();
    std::function<bool(TppReport &, QWidget *)> PrintHandler;

    // Colours and spacing around the page.
    int DeadSpace = 30;

    // Drawn over the shown page with the painter in the page's micrometres (find highlights).
    std::function<void(int page, QPainter &painter)> PaintOverPage;

Q_SIGNALS:
    void PageChange();
    void StatusChange();

private:
    void setStatus(const QString &status);
    void setPage(int page);
    void onGenerationStarted();
    void onPageGenerated(int page);
    void onGenerationFinished(int count);

    QPointer<TppReport> m_report;
    PageView *m_view;
    QListView *m_thumbnails;
    ThumbnailModel *m_thumbModel;
    std::unique_ptr<ViewerScrollBox> m_scrollBox;
    int m_page = 0;
    QString m_status;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercent = 100;
    QList<QMetaObject::Connection> m_reportLinks;
};

} // namespace r10::reportkit
