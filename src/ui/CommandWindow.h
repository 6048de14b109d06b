#pragma once

#include <QWidget>

#include <memory>
#include <type_traits>
#include <vector>

#include "app/CommandContext.h"
#include "app/CommandHost.h"
#include "output/CopyVariant.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kestavel {

class CopyEngine;
class QtButton;
class QtProgressBar;
class QtWindowPoster;

// What MainWindow, EditWindow and PictureWindow share beneath their layouts: the window's
// CommandHost and CommandContext, the copy of its picked items (its button, and Esc to stop it),
// and a close that waits for the window's commands, the copy among them, and the adapters its
// context points at. A window lays out its controls, binds its context and hands its copy
// controls to bindCopy().
class CommandWindow : public QWidget {
    Q_OBJECT
  public:
    const CommandContext& context() const { return context_; }
    CommandHost& commandHost() { return host_; }

  protected:
    // A stop of parentHost (MainWindow's) stops this window's commands too.
    explicit CommandWindow(CommandHost* parentHost = nullptr);
    // Ends a running copy and waits for its thread, before the widgets it posts to go.
    ~CommandWindow() override;

    // Holds a control's adapter as long as the window; the context points at it.
    template <class Box>
    Box* keep(Box* box) {
        if constexpr (std::is_base_of_v<CheckBox, Box>) {
            checkBoxes_.emplace_back(box);
        } else {
            textBoxes_.emplace_back(box);
        }
        return box;
    }
    // Binds the controls MainWindow and EditWindow both have: the progress and result boxes, the
    // jump box, the search condition, "模糊查找" and "进度显示".
    void bindFindControls(QLineEdit* progressBox, QPlainTextEdit* resultBox, QLineEdit* jumpBox,
                          QLineEdit* searchBox, QCheckBox* fuzzySearch, QCheckBox* showProgress);

    // Gives the copy its controls in the context and wires its button and Esc, once the rest of
    // the context is bound. Only PictureWindow has a target folder box and "默认目标目录".
    void bindCopy(CopyVariant variant, QPushButton* button, QProgressBar* overallBar,
                  QProgressBar* fileBar, QLineEdit* targetFolder = nullptr,
                  QCheckBox* defaultTarget = nullptr);

    // The close request. While the window's copy runs, it asks whether to close all the same.
    // While commands of the window run, they are told to stop at their next item, and the window
    // closes once the last has ended, asking nothing again. True when the window may close now.
    bool mayCloseNow();
    // Closes without asking anything, once the window's commands have stopped.
    void closeOnceStopped();
    void closeEvent(QCloseEvent* event) override;
    // The window's last command has ended and no close was waiting for it; run from the event
    // loop once the command's handler has returned.
    virtual void commandsEnded() {}

    CommandContext context_;

  private:
    CommandHost host_;
    bool closing_ = false;
    std::unique_ptr<QtWindowPoster> poster_;
    std::vector<std::unique_ptr<TextBox>> textBoxes_;
    std::vector<std::unique_ptr<CheckBox>> checkBoxes_;
    std::unique_ptr<QtButton> copyButton_;
    std::unique_ptr<QtProgressBar> overallBar_;
    std::unique_ptr<QtProgressBar> fileBar_;
    std::unique_ptr<TextBox> targetFolder_;
    std::unique_ptr<CheckBox> defaultTarget_;
    // Last, so that it ends before everything it uses.
    std::unique_ptr<CopyEngine> copy_;
};

}  // namespace kestavel
