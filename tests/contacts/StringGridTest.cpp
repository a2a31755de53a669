/*
 * Tests StringGrid, a grid addressed as (column, row) whose row 0 is the heading shown in the
 * horizontal header, so grid row r is model row r - 1. The tests cover cell storage, resizing,
 * default sizes, keeping the selection inside the grid, and which actions raise gridClick.
 */
#include "platform/grid/StringGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tessaly::StringGrid;

namespace {
QPoint rowCentre(StringGrid &g, int row)
{
    // Grid row 1 is model row 0 because the heading sits in the header, not the model.
    const QModelIndex i = g.model()->index(row - 1, 0);
    // Scrolling first brings a far row such as 99999 into the viewport; otherwise its rect lies
    // outside it and the click misses.
    g.scrollTo(i);
    return g.visualRect(i).center();
}
}  // namespace

TEST(StringGrid, CellsAreAddressedByColumnAndRowWithRowZeroAsHeading)
{
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(3);
    g.setCell(0, 0, "Nazwisko");
    g.setCell(1, 2, "b2");
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Nazwisko");
    // Grid cell (1, 2) is model (row 1, column 1): row 2 less the heading.
    EXPECT_EQ(g.model()->index(1, 1).data().toString(), "b2");
    EXPECT_EQ(g.cell(1, 2), "b2");
    EXPECT_EQ(g.cell(0, 1), "");
    // Row 7 lies past rowCount 3, so the write neither stores nor grows the grid.
    g.setCell(0, 7, "outside");  // ignored
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cell(0, 7), "");

    g.setColumnCells(0, {"a", "b", "c", "d"});
    // Four cells plus the heading give 5 rows.
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cell(0, 4), "d");
    EXPECT_EQ(g.cell(1, 2), "");  // other columns are emptied
    EXPECT_EQ(g.cell(0, 0), "Nazwisko");
    g.setColumnCells(0, {});
    // An empty list still leaves the heading and one row.
    EXPECT_EQ(g.rowCount(), 2);

    g.setDefaultColWidth(131);
    g.setDefaultRowHeight(18);
    EXPECT_EQ(g.columnWidth(0), 131);
    // The default row height also sets the heading's height.
    EXPECT_EQ(g.horizontalHeader()->height(), 18);
    g.setColumnCells(0, {"a", "b"});
    EXPECT_EQ(g.rowHeight(1), 18);
}

TEST(StringGrid, SelectionStaysWithinTheGridAndOnlyTheUserRaisesGridClick)
{
    StringGrid g;
    g.setColCount(1);
    g.resize(135, 121);
    g.show();
    QSignalSpy clicks(&g, &StringGrid::gridClick);
    g.setColumnCells(0, {"a", "b", "c", "d"});
    EXPECT_EQ(g.selectedRow(), 1);
    g.setSelectedRow(4);
    EXPECT_EQ(g.selectedRow(), 4);
    g.setColumnCells(0, {"a", "b", "c", "d", "e"});
    EXPECT_EQ(g.selectedRow(), 4);
    g.setRowCount(3);
    // Shrinking to 3 rows moves the selection from 4 to 2, the last data row.
    EXPECT_EQ(g.selectedRow(), 2);
    // Only user actions raise gridClick; programmatic changes do not.
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rowCentre(g, 1));
    EXPECT_EQ(g.selectedRow(), 1);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rowCentre(g, 1));  // the same row again
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.selectedRow(), 2);
    EXPECT_EQ(clicks.count(), 3);
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));  // heading
    EXPECT_EQ(g.selectedRow(), 2);
    EXPECT_EQ(clicks.count(), 3);

    // A click on a far row of a long grid picks that row.
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many << QString::number(i);
    g.setColumnCells(0, many);
    EXPECT_EQ(g.rowCount(), 100001);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rowCentre(g, 99999));
    // Data starts at row 1, so row 99999 holds the text "99998".
    EXPECT_EQ(g.cell(0, g.selectedRow()), "99998");
}
