#pragma once
#include <QStringList>
#include <QTableView>
#include <functional>

namespace tessaly {
class StringGridModel;

// A string grid: a table view whose row 0 is the fixed heading row (drawn by the horizontal
// header, so it stays in place while the rows scroll). Cells are addressed as (column, row) like
// the grids users know; rows 1.. are the data rows. Model-based, so a grid of 100,000 rows stays
// fast: fill it with setColumnCells rather than cell by cell.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    int colCount() const;
    void setColCount(int count);
    // Rows including the heading row; never below 1.
    int rowCount() const;
    void setRowCount(int count);

    // Row 0 is the heading. Reading outside the grid gives an empty text; writing outside it
    // does nothing.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    // Replaces the data rows in one go: the grid gets cells.size() data rows (at least one,
    // empty when the list is), column col holds the texts, other columns are emptied.
    void setColumnCells(int col, const QStringList &cells);

    int defaultColWidth() const;
    void setDefaultColWidth(int width);
    int defaultRowHeight() const;
    void setDefaultRowHeight(int height);

    // The selected data row (1..rowCount()-1), or 0 when the grid has no data row. Shrinking the
    // grid below it moves it to the last row; setting it programmatically raises no gridClick.
    int selectedRow() const;
    void setSelectedRow(int row);

    // The data rows the user has marked (with a multi-row selection mode), in grid order.
    QList<int> markedRows() const;

signals:
    // The user chose a row: a mouse click on a cell, or a keyboard move to another row.
    void gridClick();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void mutate(const std::function<void()> &change);
    void restoreSelection();

    StringGridModel *model_;
    int row_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    bool programmatic_ = false;
    bool pressedOnCell_ = false;
};
}  // namespace tessaly
