/*
 * A read-only table of per-object statistics computed by viewStatistics from the session's current
 * state. refresh() resizes the table to the row count, reuses existing cells and rewrites only the
 * text that changed. showEvent calls refresh, so the rows skipped while the panel was hidden are
 * filled when it appears.
 */
#include "ui/qt/statistics_panel.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QStringList>
#include <vector>

#include "platform/qt/qt_canvas.h"
#include "render/view_statistics.h"
#include "ui/command_target.h"

namespace {

// kColumns comes last, so it equals the number of columns, five.
enum Column { kTitle, kCount, kMin, kMax, kMean, kColumns };

}  // namespace

StatisticsPanel::StatisticsPanel(CommandTarget& session, QWidget* parent)
    : QTableWidget(0, kColumns, parent), session_(session) {
    setObjectName(QStringLiteral("statisticsTable"));
    setAccessibleName(QStringLiteral("Statistics Table"));
    setHorizontalHeaderLabels({QStringLiteral("Object"), QStringLiteral("Points"),
                               QStringLiteral("Min"), QStringLiteral("Max"),
                               QStringLiteral("Mean")});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);  // the keys stay with the plot
    setWordWrap(false);
}

void StatisticsPanel::refresh() {
    // A hidden panel neither computes the rows nor counts a refresh.
    if (!isVisible()) return;
    ++refreshes_;
    const std::vector<StatisticsRow> rows = viewStatistics(session_.state());
    // setRowCount drops the rows past the new count or adds empty ones; the cells of rows that
    // remain are reused by the lambda below.
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const StatisticsRow& row = rows[static_cast<std::size_t>(r)];
        const auto cell = [&](int column, const std::string& text) {
            QTableWidgetItem* item = this->item(r, column);
            if (!item) {
                item = new QTableWidgetItem;
                setItem(r, column, item);
            }
            const QString shown = QString::fromStdString(text);
            // Cells whose text is already right are left untouched.
            if (item->text() != shown) item->setText(shown);
            item->setTextAlignment(column == kTitle ? Qt::AlignLeft | Qt::AlignVCenter
                                                    : Qt::AlignRight | Qt::AlignVCenter);
            return item;
        };
        // The lambda returns the item, so the title cell can also take the object's colour.
        cell(kTitle, row.title)->setForeground(toQColor(row.color));
        cell(kCount, row.count);
        cell(kMin, row.min);
        cell(kMax, row.max);
        cell(kMean, row.mean);
    }
}

void StatisticsPanel::showEvent(QShowEvent* event) {
    // The base handler runs first; by the time showEvent is delivered the widget counts as
    // visible, so refresh() does not return early.
    QTableWidget::showEvent(event);
    refresh();
}
