#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "find/SortState.h"
#include "pictures/PictureFill.h"
#include "ui/CommandWindow.h"
#include "ui/WindowServices.h"

namespace kestavel {

class ItemListView;
class JumpBox;
class NumberBox;
class SortWindow;

// The second window: a compact list of the catalogue and the commands on picked rows. It shows
// its items in MainWindow's item view and its commands take the settings from MainWindow's
// boxes and enter MainWindow's busy state; everything else in its context is its own.
class EditWindow : public CommandWindow {
    Q_OBJECT
  public:
    // What EditWindow shares with MainWindow.
    struct Links {
        std::string runDirectory;
        SettingsBoxes settings;
        ItemViewPorts itemView;
        WindowServices services;
        BusyState* busy;
        CommandHost* mainHost;  // closing MainWindow stops EditWindow's commands too
        SortState* sortState;
        std::function<void()> endProgram;
        PictureWindowOpener openPictureWindow;
    };
    explicit EditWindow(const Links& links);
    ~EditWindow() override;

    ItemListView* list() const { return list_; }
    // Off while any window's command runs: a second command started from here while the first
    // waits with events running would write the same files at the same time.
    void setCommandsEnabled(bool enabled);

  private:
    void buildControls();
    // Lays the controls out for the program's font and lets the list follow the window's size.
    void followWindowSize(QWidget& frame);
    void bindContext(const Links& links);
    // "选择多列排序": the sort window, opened or brought to the front.
    void openSortWindow();

    SortState& sortState_;
    std::function<void()> endProgram_;
    PictureWindowOpener openPictureWindow_;
    QPointer<SortWindow> sortWindow_;
    // The category radio buttons, read by "按分类查找".
    std::unique_ptr<CheckBox> detail1_;
    std::unique_ptr<CheckBox> detail2_;
    std::unique_ptr<CheckBox> detail3_;

    std::vector<QPushButton*> commandButtons_;
    NumberBox* leastHours_ = nullptr;
    NumberBox* mostHours_ = nullptr;
    JumpBox* jumpBox_ = nullptr;
    QPlainTextEdit* resultBox_ = nullptr;
    QLineEdit* progressBox_ = nullptr;
    QCheckBox* showProgress_ = nullptr;
    QCheckBox* fuzzySearch_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QCheckBox* keepBackup_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QProgressBar* bar1_ = nullptr;
    QProgressBar* bar2_ = nullptr;
    ItemListView* list_ = nullptr;
};

}  // namespace kestavel
