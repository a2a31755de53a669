/*
 * Keeps column 0 of a contact StringGrid in step with a ContactList. Row 0 is the header, and row
 * r shows the key text of record r - 1. An empty list is shown as one blank row 1 rather than no
 * rows, and the functions here treat a blank row 1 as empty. selectedContact relies on the
 * row-to-index match and falls back to a search by key.
 */
#include "contacts/ui/ContactGrid.h"
#include "contacts/ContactList.h"
#include "platform/grid/StringGrid.h"

namespace tessaly {

void clearContactGrid(StringGrid &grid)
{
    grid.setRowCount(2);
    grid.setCell(0, 1, QString());
}

void fillContactGrid(StringGrid &grid, const ContactList &list)
{
    QStringList cells;
    cells.reserve(grid.rowCount() - 1 + list.size());
    for (int row = 1; row < grid.rowCount(); ++row)
        cells.append(grid.cell(0, row));
    if (cells.isEmpty())
        cells.append(QString());
    for (const ContactRecord &r : list.records()) {
        // The blank placeholder row is filled by the first record instead of staying above it.
        // Later records are appended after the rows already there.
        if (!cells.first().isEmpty())
            cells.append(r.keyText());
        else
            cells.last() = r.keyText();
    }
    grid.setColumnCells(0, cells);
}

bool contactGridIsEmpty(const StringGrid &grid) { return grid.cell(0, 1).isEmpty(); }

QString selectedContactKey(const StringGrid &grid) { return grid.cell(0, grid.selectedRow()); }

ContactRecord *selectedContact(const StringGrid &grid, ContactList &list)
{
    const int row = grid.selectedRow();
    if (row < 1 || contactGridIsEmpty(grid))
        return nullptr;
    const QString key = grid.cell(0, row);
    ContactRecord *shown = list.at(row - 1);
    // If the row no longer matches its index in the list, the record is found by its key instead.
    return shown && shown->keyText() == key ? shown : FindContact(list, key);
}

void selectContactRow(StringGrid &grid, const ContactList &list, const ContactRecord *record)
{
    // Rows count from 1. A record that is not in the list leaves the selection unchanged.
    int row = 1;
    for (const ContactRecord &r : list.records()) {
        if (&r == record) {
            grid.setSelectedRow(row);
            return;
        }
        ++row;
    }
}
}  // namespace tessaly
