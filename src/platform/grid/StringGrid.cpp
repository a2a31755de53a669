/*
 * Shows a grid whose row 0 is drawn by the horizontal header, while grid rows 1.. map to model
 * rows 0... StringGridModel stores the headings and one string list for each column, and
 * StringGrid converts grid coordinates to model coordinates. Changes to the grid's shape run
 * inside mutate. It saves row_, makes the change with programmatic_ set, and then calls
 * restoreSelection to select the same row again, limited to the rows that remain. gridClick comes
 * from currentChanged for keyboard moves and from mouseReleaseEvent for left clicks on a cell;
 * pressedOnCell_ keeps a mouse choice from being reported twice.
 */
#include "platform/grid/StringGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>

namespace tessaly {

// Columns of texts; data row r of the model is grid row r + 1.
class StringGridModel : public QAbstractTableModel {
public:
    explicit StringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

    // A flat table: a valid parent index has no child rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : dataRows_; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // The column count follows headings_; setColCount resizes cols_ along with it.
        return parent.isValid() ? 0 : int(headings_.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // text() returns an empty string for cells past a column's stored length.
        return text(index.column(), index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= headings_.size())
            return {};
        return headings_[section];
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // ItemIsEditable is left out, so cells cannot be edited in place.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QString text(int col, int dataRow) const
    {
        // A row below dataRows_ but past the end of this column's list reads as empty.
        if (col < 0 || col >= cols_.size() || dataRow < 0 || dataRow >= dataRows_)
            return {};
        const QStringList &c = cols_[col];
        return dataRow < c.size() ? c[dataRow] : QString();
    }
    QString heading(int col) const { return col >= 0 && col < headings_.size() ? headings_[col] : QString(); }
    int dataRows() const { return dataRows_; }

    void setColCount(int count)
    {
        // A negative count becomes 0. The model is reset because the columns and headers change
        // together; added columns start empty, and shrinking drops the texts of the removed
        // columns.
        count = std::max(count, 0);
        if (count == headings_.size())
            return;
        beginResetModel();
        headings_.resize(count);
        cols_.resize(count);
        endResetModel();
    }
    void setDataRows(int count)
    {
        count = std::max(count, 0);
        if (count > dataRows_) {
            // Only the signals announce the new rows; no storage grows, because columns fill in as
            // cells are written.
            beginInsertRows({}, dataRows_, count - 1);
            dataRows_ = count;
            endInsertRows();
        } else if (count < dataRows_) {
            beginRemoveRows({}, count, dataRows_ - 1);
            dataRows_ = count;
            // Cutting the lists makes rows that are added back later read as empty. For example,
            // going from 5 rows to 2 and back to 4 leaves rows 3 and 4 empty, not holding their
            // old text.
            for (QStringList &c : cols_)
                if (c.size() > count)
                    c.resize(count);
            endRemoveRows();
        }
    }
    void setText(int col, int dataRow, const QString &text)
    {
        if (col < 0 || col >= cols_.size() || dataRow < 0 || dataRow >= dataRows_)
            return;
        QStringList &c = cols_[col];
        // Columns grow lazily: rows past a column's end read as empty.
        if (c.size() <= dataRow)
            c.resize(dataRow + 1);
        c[dataRow] = text;
        const QModelIndex i = index(dataRow, col);
        // Only the one changed cell is announced.
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
    void setHeading(int col, const QString &text)
    {
        if (col < 0 || col >= headings_.size())
            return;
        headings_[col] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }
    void setColumn(int col, const QStringList &cells)
    {
        if (col < 0 || col >= cols_.size())
            return;
        // One reset instead of a signal for each row, so filling 100,000 rows costs a single view
        // refresh.
        beginResetModel();
        for (QStringList &c : cols_)
            c.clear();
        cols_[col] = cells;
        // At least one data row remains, so an empty list gives one empty row.
        dataRows_ = std::max<int>(int(cells.size()), 1);
        endResetModel();
    }

private:
    QStringList headings_;
    QList<QStringList> cols_;
    int dataRows_ = 0;
};

StringGrid::StringGrid(QWidget *parent) : QTableView(parent), model_(new StringGridModel(this))
{
    // Starts with 5 columns and 4 data rows, so rowCount() is 5. The model is sized before
    // setModel, so the view first sees it at that size.
    model_->setColCount(5);
    model_->setDataRows(4);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    QHeaderView *h = horizontalHeader();
    h->setSectionsClickable(false);
    h->setSectionsMovable(false);
    h->setHighlightSections(false);
    // Sizes are fixed; setDefaultColWidth and setDefaultRowHeight set them directly.
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A minimum of 1 matches the clamp in the setters, so widths and heights down to 1 pixel take
    // effect.
    h->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setDefaultColWidth(defaultColWidth_);
    setDefaultRowHeight(defaultRowHeight_);
    restoreSelection();
}

StringGrid::~StringGrid() = default;

int StringGrid::colCount() const { return model_->columnCount(); }

void StringGrid::setColCount(int count)
{
    mutate([&] { model_->setColCount(count); });
    // The model reset may put section sizes back, so every column is set to the default width
    // again.
    setDefaultColWidth(defaultColWidth_);
}

// The +1 counts the heading row.
int StringGrid::rowCount() const { return model_->dataRows() + 1; }

void StringGrid::setRowCount(int count)
{
    // A count of 1 or less leaves only the heading: setRowCount(1) gives 0 data rows, and
    // setRowCount(10) gives 9.
    mutate([&] { model_->setDataRows(std::max(count, 1) - 1); });
}

QString StringGrid::cell(int col, int row) const
{
    // Row 0 reads the heading; other rows move down by one into the model.
    return row == 0 ? model_->heading(col) : model_->text(col, row - 1);
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    // Writing a cell does not change the grid's shape, so it bypasses mutate and leaves the
    // selection alone.
    if (row == 0)
        model_->setHeading(col, text);
    else
        model_->setText(col, row - 1, text);
}

void StringGrid::setColumnCells(int col, const QStringList &cells)
{
    mutate([&] { model_->setColumn(col, cells); });
}

int StringGrid::defaultColWidth() const { return defaultColWidth_; }

void StringGrid::setDefaultColWidth(int width)
{
    // The default size applies to columns added later; the loop resizes the columns that already
    // exist.
    defaultColWidth_ = std::max(width, 1);
    QHeaderView *h = horizontalHeader();
    h->setDefaultSectionSize(defaultColWidth_);
    for (int c = 0; c < colCount(); ++c)
        h->resizeSection(c, defaultColWidth_);
}

int StringGrid::defaultRowHeight() const { return defaultRowHeight_; }

void StringGrid::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(height, 1);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    // The heading row is as high as a data row, as in a grid whose first row is fixed.
    horizontalHeader()->setFixedHeight(defaultRowHeight_);
}

// row_ is kept while the grid is empty, but 0 is reported then.
int StringGrid::selectedRow() const { return model_->dataRows() > 0 ? row_ : 0; }

void StringGrid::setSelectedRow(int row)
{
    // The heading row and rows past the end are ignored. restoreSelection sets programmatic_, so
    // this raises no gridClick.
    if (row < 1 || row >= rowCount())
        return;
    row_ = row;
    restoreSelection();
}

QList<int> StringGrid::markedRows() const
{
    QList<int> rows;
    if (model_->dataRows() == 0)
        return rows;
    // Model rows become grid rows (+1) and are sorted, because the selection model does not return
    // rows in grid order.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void StringGrid::mutate(const std::function<void()> &change)
{
    // The view moves or drops its current index while rows go; that is no choice of the user,
    // and the selected row stays where it was as far as the grid still reaches.
    const int keep = row_;
    // While the flag is set, moves of the current index caused by the change raise no gridClick.
    programmatic_ = true;
    change();
    programmatic_ = false;
    // currentChanged may have overwritten row_ during the change; the saved value goes back and
    // restoreSelection limits it. With row 8 selected and the grid cut to 5 data rows, row 5 is
    // selected.
    row_ = keep;
    restoreSelection();
}

void StringGrid::restoreSelection()
{
    const int rows = model_->dataRows();
    // With no data rows or no columns there is no cell to select, so row_ is left as it is.
    if (rows == 0 || colCount() == 0)
        return;
    row_ = std::clamp(row_, 1, rows);
    // The current column is kept, so moving between rows programmatically does not reset the
    // column position.
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex want = model_->index(row_ - 1, col);
    // Nothing is done if the wanted cell is already current and its row is selected, which avoids
    // extra selection signals.
    if (currentIndex() == want && selectionModel()->isRowSelected(want.row(), {}))
        return;
    programmatic_ = true;
    // ClearAndSelect with Rows replaces any earlier selection with the whole row.
    selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    programmatic_ = false;
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    const int oldRow = row_;
    // row_ follows every change of the current cell, including programmatic ones; whether
    // gridClick is emitted is decided separately.
    row_ = current.row() + 1;
    // A mouse choice is reported once, on release; keyboard moves as they happen.
    if (!programmatic_ && !pressedOnCell_ && row_ != oldRow)
        emit gridClick();
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    // Set before the base handler runs, because that handler moves the current index and triggers
    // currentChanged. A press outside any cell gives an invalid index, so its release reports
    // nothing.
    pressedOnCell_ = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    QTableView::mousePressEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // A click is reported even when it lands on the row that was already selected; the flag is
    // cleared first, so one press gives one report.
    if (pressedOnCell_ && event->button() == Qt::LeftButton) {
        pressedOnCell_ = false;
        emit gridClick();
    }
}
}  // namespace tessaly
