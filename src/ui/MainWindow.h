#pragma once

#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BusyState.h"
#include "find/SortState.h"
#include "platform/RunLock.h"
#include "ui/CommandWindow.h"
#include "ui/WindowServices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kestavel {

class DescriptionView;
class DoubleClickLabel;
class EditWindow;
class ItemListView;
class JumpBox;
class PictureView;
class PictureWindow;
class SearchBox;
class TextBox;

class MainWindow : public CommandWindow, public BusyState {
    Q_OBJECT
  public:
    // Builds the window and runs the start-up checks; nothing when a message ended the program.
    static std::unique_ptr<MainWindow> create(const std::string& runDirectory,
                                              WindowServices services);
    ~MainWindow() override;

    void enter() override;
    void leave() override;

    ItemListView* list() const { return list_; }
    EditWindow* editWindow() const;

    // ">": opens EditWindow, or brings it to the front when it is open.
    void openEditWindow();
    // A missing run file was reported: every window closes and the event loop ends.
    void endProgram();
    bool hasEnded() const { return ended_; }
    // A stop signal (SIGTERM, SIGHUP, SIGINT): the running commands stop at their next item and
    // keep what they did, then the program ends without asking anything.
    void stopAndQuit();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void commandsEnded() override;

  private:
    MainWindow(const std::string& runDirectory, WindowServices services);
    void buildControls();
    // "恢复": asks first, with no effect on running commands; once the restore is certain, the
    // running commands are stopped and the catalogue is swapped when they have ended.
    void restoreCatalogue();
    void swapCatalogue();
    void bindContext();
    // "图片选择" of either window: the picture window, opened or brought to the front.
    PictureView& openPictureWindow();
    // Lays the controls out for the program's font and the window's size, on the screen.
    void fitToScreen();
    // Where the item view (the description, the result box and the preview) lies on the screen;
    // the other windows open clear of it where they can.
    QRect itemViewOnScreen() const;

    WindowServices services_;
    std::unique_ptr<RunLock> runLock_;
    // The file a confirmed restore swaps in once the running commands have ended.
    std::optional<std::string> restoreChosen_;
    // The one sort record of the program: both lists continue its direction and arrows.
    SortState sortState_;
    std::unique_ptr<PictureBox> previewPicture_;
    std::vector<QWidget*> busyControls_;

    QGroupBox* basicGroup_ = nullptr;
    QGroupBox* indexGroup_ = nullptr;
    QLineEdit* workshopFolder_ = nullptr;
    QLineEdit* pagePrefix_ = nullptr;
    DescriptionView* description_ = nullptr;
    QPlainTextEdit* resultBox_ = nullptr;
    QGroupBox* previewGroup_ = nullptr;
    DoubleClickLabel* previewLabel_ = nullptr;
    DoubleClickLabel* noPreview_ = nullptr;
    JumpBox* jumpBox_ = nullptr;
    SearchBox* searchBox_ = nullptr;
    QCheckBox* fuzzySearch_ = nullptr;
    QLineEdit* progressBox_ = nullptr;
    QCheckBox* showProgress_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QProgressBar* bar1_ = nullptr;
    QProgressBar* bar2_ = nullptr;
    ItemListView* list_ = nullptr;
    QPointer<EditWindow> editWindow_;
    QPointer<PictureWindow> pictureWindow_;
    bool ended_ = false;
};

}  // namespace kestavel
