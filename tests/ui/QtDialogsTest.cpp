/*
 * Checks QtDialogs against real Qt dialogs. WhenOpen schedules a zero-delay timer that fires
 * inside the dialog's modal loop, inspects the active modal widget and rejects it, so each call
 * returns as if cancelled. The tests cover splitting a "label|pattern|…" filter into one entry per
 * label, parenting dialogs to the active window with the set parent as a fallback, and Chinese
 * button and label texts. The Chinese tests are skipped when Qt's translation cannot be installed.
 */
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "support/QtPrinting.h"
#include "support/TempDir.h"
#include "ui/QtTranslation.h"

namespace kestavel {
namespace {

// Runs `look` on the modal dialog the next call opens, then closes it as Cancel would.
template <typename Dialog>
void WhenOpen(const std::function<void(Dialog&)>& look) {
    // Must be scheduled before the call, because the call blocks in the dialog's own event loop
    // and the timer fires there.
    QTimer::singleShot(0, qApp, [look] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        look(*dialog);
        // Rejecting makes the chooser return false, as checked below.
        dialog->reject();
    });
}

// True when any UTF-16 unit lies in U+4E00–U+9FFF; Chinese punctuation alone does not count.
bool HasChinese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    }
    return false;
}

TEST(QtDialogs, AFileDialogShowsEachFiltersPatternOnce) {
    test::TempDir dir;
    QtDialogs dialogs;
    QStringList shown;
    WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(types);
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    });
    // The filter alternates label and pattern, separated by |; only the two labels may appear in
    // the type combo.
    EXPECT_FALSE(dialogs.chooseOpenFile("恢复", "EDB数据库文件（*.edb）|*.edb|所有文件（*.*）|*.*",
                                        dir.path()));
    EXPECT_EQ(shown, QStringList({QStringLiteral("EDB数据库文件（*.edb）"),
                                  QStringLiteral("所有文件（*.*）")}));
}

// A command of a second window asks over that window, not over the one set as the parent.
TEST(QtDialogs, ADialogOpensOverTheActiveWindow) {
    QWidget main;
    QWidget edit;
    QtDialogs dialogs;
    dialogs.setParent(&main);
    // Returns the parent widget that the next message box was given.
    const auto ownerOfTheNextDialog = [&dialogs] {
        QWidget* owner = nullptr;
        WhenOpen<QMessageBox>([&owner](QMessageBox& box) { owner = box.parentWidget(); });
        dialogs.message("复制完毕！", "信息：");
        return owner;
    };
    EXPECT_EQ(ownerOfTheNextDialog(), &main);  // no window is active yet

    main.show();
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    EXPECT_EQ(ownerOfTheNextDialog(), &edit);
}

class QtChineseTest : public ::testing::Test {
  protected:
    // Skips every test of this fixture when the translation fails to install.
    void SetUp() override {
        if (!InstallQtChinese(*qApp)) {
            GTEST_SKIP() << "Qt's Chinese translation is not installed (Debian package "
                            "qt6-translations-l10n, which scripts/install-deps installs)";
        }
    }
};

TEST_F(QtChineseTest, MessageBoxButtonsReadInChinese) {
    QtDialogs dialogs;
    QString ok;
    QString cancel;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        ok = box.button(QMessageBox::Ok)->text();
        cancel = box.button(QMessageBox::Cancel)->text();
    });
    // confirm returns false because WhenOpen rejects the box.
    EXPECT_FALSE(dialogs.confirm("      是否继续？", "提示"));
    EXPECT_EQ(ok, QStringLiteral("确定"));
    EXPECT_EQ(cancel, QStringLiteral("取消"));

    QString yes;
    QString no;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        yes = box.button(QMessageBox::Yes)->text();
        no = box.button(QMessageBox::No)->text();
    });
    dialogs.askYesNo("正在复制文件中，是否强制关闭？", "信息：");
    EXPECT_TRUE(yes.contains(QStringLiteral("是"))) << yes.toStdString();
    EXPECT_TRUE(no.contains(QStringLiteral("否"))) << no.toStdString();
}

TEST_F(QtChineseTest, FileAndFolderDialogsSpeakChinese) {
    test::TempDir dir;
    QtDialogs dialogs;
    // Finds the labels and the button box by Qt's own object names and requires Chinese in each
    // text.
    const auto expectChinese = [](QFileDialog& dialog) {
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_TRUE(label) << name;
            EXPECT_TRUE(HasChinese(label->text())) << name << ": " << label->text().toStdString();
        }
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        for (QAbstractButton* button : buttons->buttons()) {
            EXPECT_TRUE(HasChinese(button->text())) << button->text().toStdString();
        }
    };
    // Each WhenOpen is queued just before the one call it serves.
    WhenOpen<QFileDialog>(expectChinese);
    dialogs.chooseSaveFile("备份", "EDB数据库文件（*.edb）|*.edb", "DEVodu_1.edb", dir.path());
    WhenOpen<QFileDialog>(expectChinese);
    dialogs.chooseOpenFile("恢复", "EDB数据库文件（*.edb）|*.edb", dir.path());
    WhenOpen<QFileDialog>(expectChinese);
    dialogs.chooseFolder("请选择复制到的目标文件夹");
}

}  // namespace
}  // namespace kestavel
