// A banded report: page setup, the bands (title, page header, column header,
// groups with header and footer, detail, sub-details, summary, page footer, an
// overlay drawn on every page at fixed page positions) and the rows it runs
// over. run() lays the report out into pages once; everything that shows or
// writes the report works from those pages.
//
// Order on a page: overlay, page header, (first page) title, column header,
// repeated group headers, body bands, page footer at the bottom margin. A band
// that does not fit below the last one goes to a new page.
#pragma once

#include "platform/report/band.h"

#include <QDateTime>
#include <QSizeF>
#include <initializer_list>

namespace platform::report {

enum class Paper { A4, Letter, Legal, Custom };
enum class Orientation { Portrait, Landscape };

/// Paper and margins, in millimetres.
struct PageSetup {
    Paper paper = Paper::A4;
    QSizeF customMm;          ///< Width × length of custom paper, as if portrait.
    Orientation orientation = Orientation::Portrait;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;

    /// Paper size in points as oriented (landscape swaps width and length).
    QSizeF sizePoints() const;
    /// The printable area (paper less margins) in points from the paper's corner.
    QRectF bodyPoints() const;
};

/// A group: consecutive rows with the same key share a header and a footer.
/// Groups nest in the order they are added (the first is the outermost).
struct Group {
    QString field;                        ///< Key field; ignored when `key` is set.
    std::function<QVariant()> key;        ///< Key of the current row.
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
    bool newPage = false;                 ///< Each group starts on a new page.
    bool repeatHeader = false;            ///< Header printed again at the top of a new page.
};

/// A detail band over a child data source, run once per master row. `prepare`
/// runs first (to point or filter the child rows at the master row); header
/// and footer print only when the child has rows.
struct SubDetail {
    DataSource *source = nullptr;
    std::function<void()> prepare;
    Band header{BandKind::GroupHeader};
    Band detail{BandKind::SubDetail};
    Band footer{BandKind::GroupFooter};
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    PageSetup page;
    QString title;
    DataSource *data = nullptr;       ///< Null: the detail band prints once.
    bool printIfEmpty = true;         ///< With no rows: false gives no pages at all.
    int firstPageNumber = 1;
    bool firstPageHeader = true;      ///< Page header on the first page too.
    bool lastPageFooter = true;       ///< Page footer on the last page too.

    Band &titleBand();
    Band &pageHeader();
    Band &columnHeader();
    Band &detail();
    Band &summary();
    Band &pageFooter();
    /// Elements placed from the paper's top-left corner on every page (for
    /// example a line in the top margin); it takes no room from the bands.
    Band &overlay();

    Group &addGroup(const QString &field);
    Group &addGroup(std::function<QVariant()> key);
    SubDetail &addSubDetail(DataSource *source);

    /// Date and time printed by system data; the clock at run() when unset.
    void setNow(const QDateTime &now) { m_now = now; }

    /// Lays the report out from the first row of `data`.
    Document run();

private:
    friend class Runner;
    std::unique_ptr<Band> m_title, m_pageHeader, m_columnHeader, m_detail, m_summary,
        m_pageFooter, m_overlay;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<std::unique_ptr<SubDetail>> m_subDetails;
    QDateTime m_now;
};

/// Several reports one after another in one document, each with its own page
/// numbering and page count.
Document runComposite(std::initializer_list<Report *> reports);

} // namespace platform::report
