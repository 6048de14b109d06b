#pragma once

#include <QAbstractItemModel>

#include <cstdint>

namespace kestavel {

// Counts every change of a model's rows (added, removed, reset or put in another order) in
// `version`, for ItemList::rowsVersion.
inline void CountRowChanges(QAbstractItemModel* model, std::uint64_t& version) {
    const auto count = [&version] { ++version; };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model, count);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, count);
    QObject::connect(model, &QAbstractItemModel::modelReset, model, count);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, model, count);
}

}  // namespace kestavel
