#include "platform/grid/StringGrid.h"

namespace tessaly {
StringGrid::StringGrid(QWidget *parent) : QTableView(parent) {}
}  // namespace tessaly
