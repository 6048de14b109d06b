/*
 * Restores the catalogue from a chosen backup in two calls: ChooseCatalogueToRestore asks and
 * checks without changing any file and returns the path only when the restore should go ahead,
 * then RestoreCatalogue copies it over the catalogue inside the busy state, with the window's
 * before and after steps around the copy, and both write their outcome to the result box.
 */
#include "output/CatalogueRestore.h"

#include <filesystem>
#include <system_error>

#include "catalogue/CatalogueShape.h"
#include "catalogue/RunFiles.h"
#include "platform/FileCopy.h"
#include "platform/FileSystem.h"
#include "platform/SqliteDatabase.h"

namespace kestavel {
namespace {

// Gives false when either path is missing or cannot be compared, so a file that cannot be compared
// goes on to the shape check.
bool IsSameFile(const std::string& one, const std::string& other) {
    std::error_code error;
    return std::filesystem::equivalent(one, other, error) && !error;
}

std::string SuccessLine(const std::string& chosen) {
    return "\r\n已成功恢复数据库文件" + chosen + "。";
}

}  // namespace

std::optional<std::string> ChooseCatalogueToRestore(const std::string& runDirectory,
                                                    Dialogs& dialogs, TextBox& resultBox) {
    const auto chosen = dialogs.chooseOpenFile(
        "恢复", "EDB数据库文件（*.edb）|*.edb|所有文件（*.*）|*.*", runDirectory);
    if (!chosen || chosen->empty()) {
        resultBox.append("\r\n未选择文件，恢复终止。");
        return std::nullopt;
    }
    // Choosing the catalogue itself needs no copy, so it is reported as a success and the caller
    // does nothing more.
    if (IsSameFile(*chosen, CataloguePath(runDirectory))) {
        resultBox.append(SuccessLine(*chosen));
        return std::nullopt;
    }
    if (auto problem = CatalogueShapeProblem(*chosen)) {
        dialogs.message("所选文件不是MOD目录文件，恢复未进行：\r\n" + *chosen + "\r\n(" + *problem +
                        ")");
        return std::nullopt;
    }
    if (!dialogs.confirm("      现在将恢复数据库备份文件" + *chosen +
                         "到主程序目录下并覆盖当前操作数据库，是否继续？")) {
        return std::nullopt;
    }
    return chosen;
}

void RestoreCatalogue(const std::string& chosen, const std::string& runDirectory,
                      TextBox& resultBox, BusyState& busy, const RestoreWindowSteps& steps) {
    const std::string catalogue = CataloguePath(runDirectory);
    busy.enter();
    if (steps.beforeSwap) steps.beforeSwap();
    // Because of &&, the copy is tried only once the journal has settled; either failure gives the
    // failure line.
    const bool swapped = SettleCatalogueJournal(catalogue) &&
                         CopyFileInChunks(chosen, catalogue, {}, {}, Durability::OnDisk,
                                          Permissions::OfTarget) == CopyResult::Copied;
    // Runs whether or not the swap succeeded, so every beforeSwap is paired with an afterSwap
    // before busy is left.
    if (steps.afterSwap) steps.afterSwap();
    resultBox.append(swapped ? SuccessLine(chosen) : "\r\n恢复数据库文件" + chosen + "失败。");
    busy.leave();
}

}  // namespace kestavel
