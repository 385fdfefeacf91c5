#pragma once

#include <QTableWidget>

class CommandTarget;

// The statistics of what the view shows (View > Statistics): one row per shown object, its
// title in its colour, the count of its points in the view and the minimum, maximum and mean
// of their y (render/view_statistics.h). Its owner calls refresh() when the view was drawn
// again and when the session changed; while the panel is hidden that computes nothing, and
// showing it refreshes it.
class StatisticsPanel : public QTableWidget {
    Q_OBJECT

  public:
    explicit StatisticsPanel(CommandTarget& session, QWidget* parent = nullptr);

    // The rows again from the plot state as it is now; nothing while hidden.
    void refresh();
    // How many times the rows were computed, for tests.
    int refreshes() const { return refreshes_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    CommandTarget& session_;
    int refreshes_ = 0;
};
