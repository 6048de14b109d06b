/*
 * Builds the window where the user lists sort keys for an item list and starts the sort. Each row
 * of the three-column key table holds a column of the edit list, an order and a sort type, filled
 * through cellEditor_, which opens at the point of a double click or when the table gets the
 * focus. Each such opening may add a blank row. startSort gathers the rows' texts into KeyTableRow
 * values, hands them with sortState_ to MultiSort, then closes the window.
 */
#include "ui/SortWindow.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include <vector>

#include "find/MultiSort.h"
#include "ui/CellEditor.h"
#include "ui/ItemListView.h"
#include "ui/QtText.h"
#include "ui/TextFit.h"
#include "ui/WidgetPlacing.h"
#include "ui/WindowStretch.h"

namespace kestavel {
namespace {

// Columns of the key table: the column to sort, ascending or descending, and the sort type.
constexpr int kKeyCells = 3;

QStringList Strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) list.push_back(QString::fromUtf8(text));
    return list;
}

}  // namespace

SortWindow::SortWindow(ItemListView& editList, SortState& sortState)
    : editList_(editList), sortState_(sortState) {
    setObjectName(QStringLiteral("SortWindow"));
    setWindowTitle(QStringLiteral("多列排序(Cobbletide)"));
    // The window deletes itself when closed, so startSort's close() also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(249, 250);

    keyTable_ = Place(new QTableWidget(0, kKeyCells, this), "超级列表框1", 5, 5, 233, 190);
    keyTable_->setHorizontalHeaderLabels(Strings({"待排序列", "升降序", "排序类型"}));
    const int widths[kKeyCells] = {80, 60, 80};
    for (int column = 0; column < kKeyCells; ++column) {
        keyTable_->setColumnWidth(column, widths[column]);
    }
    keyTable_->verticalHeader()->setVisible(false);
    keyTable_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The table's own editing is off; double clicks are caught in eventFilter instead.
    keyTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keyTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    keyTable_->installEventFilter(this);
    // Double clicks arrive at the viewport and focus at the table, so both are filtered.
    keyTable_->viewport()->installEventFilter(this);

    const int editColumns = editList_.columnCount();
    cellEditor_ = Place(new CellEditor(
                            keyTable_,
                            [editColumns](int column) {
                                if (column == 1) return Strings({"升序", "降序"});
                                if (column == 2) return Strings({"文本型", "数值型", "日期型"});
                                QStringList numbers;
                                for (int n = 1; n <= editColumns; ++n) {
                                    numbers.push_back(QString::number(n));
                                }
                                return numbers;
                            },
                            this),
                        "组合框1", 8, 200, 72, 20);
    cellEditor_->hide();
    auto* start = PushButton(this, "按钮1", "开始排序", 169, 201, 63, 21);
    connect(start, &QPushButton::clicked, this, &SortWindow::startSort);

    sortState_.target = &editList_;
    // Points the sort state at the list and hides the list's header sort arrows.
    editList_.setHeaderArrowsShown(false);
    // The sort would reach into a list that is gone.
    connect(&editList_, &QObject::destroyed, this, &QWidget::close);

    WidenToTexts(*this);
    // The key table takes the room the window has; "开始排序" keeps to the bottom right corner.
    auto* stretch = new WindowStretch(*this, *keyTable_, keyTable_->height());
    stretch->tie(*start, WindowStretch::Right | WindowStretch::Bottom);
    keyTable_->setFocus(Qt::OtherFocusReason);
}

bool SortWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keyTable_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // Viewport coordinates are mapped to the table's, as keyTableClicked expects.
        keyTableClicked(keyTable_->viewport()->mapTo(keyTable_, click->position().toPoint()));
        // Consumed, so the table itself does no double-click handling.
        return true;
    }
    // Getting the focus counts as a double click on the table's corner, where no cell is.
    if (watched == keyTable_ && event->type() == QEvent::FocusIn) keyTableClicked(QPoint(0, 0));
    return QWidget::eventFilter(watched, event);
}

void SortWindow::keyTableClicked(const QPoint& inTable) {
    cellEditor_->openAt(inTable);
    // Blank rows may pile up this way, but never past one a column of the edit list.
    const int rows = keyTable_->rowCount();
    // A 4-column edit list lets the table grow to 4 rows; later clicks only open the editor.
    if (rows >= editList_.columnCount()) return;
    keyTable_->insertRow(rows);
    for (int column = 0; column < kKeyCells; ++column) {
        keyTable_->setItem(rows, column, new QTableWidgetItem);
    }
}

void SortWindow::startSort() {
    cellEditor_->closeEditor();
    std::vector<KeyTableRow> table;
    for (int row = 0; row < keyTable_->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = keyTable_->item(row, column);
            // A cell without an item reads as an empty text.
            return item != nullptr ? ToUtf8(item->text()) : std::string();
        };
        table.push_back({text(0), text(1), text(2)});
    }
    // Every row goes in, blank ones included.
    MultiSort(sortState_, editList_, KeyList(table));
    close();
}

}  // namespace kestavel
