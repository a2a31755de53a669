#pragma once
#include <QString>

namespace tessaly {
class ContactList;
class ContactRecord;
class StringGrid;

// The grid is the list's only view: column 0 holds the keys from row 1 on, in list order, and a
// grid whose row 1 is empty counts as holding no entries.

// Two rows: the heading and one empty row.
void clearContactGrid(StringGrid &grid);
// Adds the list's keys below the grid's entries, in one model update. A key goes into a new row
// when row 1 already holds text, otherwise into the last row.
void fillContactGrid(StringGrid &grid, const ContactList &list);
bool contactGridIsEmpty(const StringGrid &grid);
// The key in the selected row.
QString selectedContactKey(const StringGrid &grid);
// The entry the selected row shows (row r shows entry r - 1 of the list), or nullptr. By place,
// not by key, so that of two entries with the same key (a file from elsewhere) the chosen one
// is meant.
ContactRecord *selectedContact(const StringGrid &grid, ContactList &list);
// Selects the row that shows the entry; nothing when the entry is not in the list.
void selectContactRow(StringGrid &grid, const ContactList &list, const ContactRecord *record);
}  // namespace tessaly
