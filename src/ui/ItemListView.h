#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

#include "app/ItemList.h"

namespace kestavel {

// The fewest rows a list shows in a short window.
inline constexpr int kLeastShownRows = 4;

// The 编码 a code column shows whole: the workshop's ids have ten digits.
inline constexpr char kTenDigitId[] = "3000000000";

// Rows of catalogue text cells with a pick mark each; cells are turned into Unicode only when
// shown.
class ItemTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct Column {
        QString title;
        int width;
        // Shows its cells as the page reads, character references decoded (a title's "&amp;"
        // as "&"); the cells themselves, which the finds and sorts read, stay as stored.
        bool referencesDecoded = false;
        // A cell the column shows whole, however narrow `width` is.
        QString widestCell = {};
    };
    ItemTableModel(std::vector<Column> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const std::vector<Column>& columns() const { return columns_; }
    const CatalogueText& cell(int row, int column) const;
    void setCell(int row, int column, const CatalogueText& text);
    void appendRows(std::vector<ItemRow> rows);
    void removeAllRows();
    bool isPicked(int row) const { return picked_[static_cast<std::size_t>(row)] != 0; }
    void setPicked(int row, bool picked);
    // order[i] is the old number of the row that becomes row i.
    void reorderRows(const std::vector<int>& order);
    HeaderArrow headerArrow(int column) const;
    void setHeaderArrow(int column, HeaderArrow arrow);
    void setHeaderArrowsShown(bool shown);

  private:
    std::vector<Column> columns_;
    std::vector<ItemRow> rows_;
    std::vector<char> picked_;
    std::vector<HeaderArrow> arrows_;
    bool arrowsShown_ = false;
};

// The report list of a window: a table view over its own model, seen by commands as ItemList.
// A column is as wide as its table width, or wider where its title with a sort arrow beside it,
// or its widest cell, needs more.
class ItemListView : public QTableView, public ItemList {
    Q_OBJECT
  public:
    ItemListView(std::vector<ItemTableModel::Column> columns, QWidget* parent);

    int rowCount() const override { return model_->rowCount(); }
    int columnCount() const override { return model_->columnCount(); }
    const CatalogueText& cell(int row, int column) const override {
        return model_->cell(row, column);
    }
    void setCell(int row, int column, const CatalogueText& text) override;
    void appendRows(std::vector<ItemRow> rows) override;
    void removeAllRows() override;
    std::uint64_t rowsVersion() const override { return rowsVersion_; }
    bool isPicked(int row) const override;
    void setPicked(int row, bool picked) override;
    bool isHighlighted(int row) const override;
    void setHighlighted(int row, bool highlighted) override;
    void clearHighlight() override;
    void highlightRows(const std::vector<int>& rows) override;
    std::vector<int> highlightedRows() const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    void reorderRows(const std::vector<int>& order) override;
    HeaderArrow headerArrow(int column) const override { return model_->headerArrow(column); }
    void setHeaderArrow(int column, HeaderArrow arrow) override {
        model_->setHeaderArrow(column, arrow);
    }
    void setHeaderArrowsShown(bool shown) override { model_->setHeaderArrowsShown(shown); }
    void makeVisible(int row) override;
    void makeVisibleInTurn(const std::vector<int>& rows) override;
    void focus() override;

    // The height at which the list shows `rows` whole rows under its header, with room for its
    // sideways scroll bar.
    int heightShowing(int rows) const;

  Q_SIGNALS:
    void currentRowChanged(int row);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    ItemTableModel* model_;
    bool focusing_ = false;
    std::uint64_t rowsVersion_ = 0;
};

}  // namespace kestavel
