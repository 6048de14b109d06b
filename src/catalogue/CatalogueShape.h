#pragma once

#include <optional>
#include <string>

namespace kestavel {

class SqliteDatabase;

// Why the open database holds no catalogue table, nothing when it does: ModCatalogue must be a
// table (not a view) with ModRecord's columns by name and order. The name is taken without regard
// to its letters' case, as SQLite takes it in every statement that names the table.
std::optional<std::string> CatalogueTableProblem(SqliteDatabase& db);

// Why the file may not stand in for the catalogue, nothing when it may: it must be an SQLite 3
// file in rollback-journal mode that holds the catalogue table, its records numbered 1 to N by
// rowid without a gap, and every 序号 a record number: a whole number from 1 to 2147483647, stored
// as an integer or as a real within the find's tolerance of one. A 序号 need not equal its
// record's number. The file is only read, and left byte for byte as it was.
std::optional<std::string> CatalogueShapeProblem(const std::string& path);

// A journal that a crash left beside the catalogue holds the half-made change: opening the file
// for writing and reading it rolls that back, as SQLite does on first use. The shape check opens
// the file read-only and could not read past such a journal. False when it is still there.
bool SettleCatalogueJournal(const std::string& path);

}  // namespace kestavel
