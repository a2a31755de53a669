#pragma once
#include <QTableView>

namespace tessaly {
// A string grid: a table view whose row 0 is the fixed heading row. Cells are addressed as
// (column, row) like the grids users know. Model-based, so a grid of 100,000 rows stays fast.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);
};
}  // namespace tessaly
