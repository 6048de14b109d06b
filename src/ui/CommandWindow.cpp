/*
 * Holds what the command windows share: the window's CommandHost and poster, the control adapters
 * that context_ points at, the copy engine and the close logic. A derived window builds its
 * widgets and then calls bindFindControls and bindCopy to fill context_. A close request goes
 * through mayCloseNow. It asks a running copy once, sets closing_ and, while commands still run,
 * asks them to stop and refuses the close. When the host later reports idle, the queued handler
 * calls close() again, and this time mayCloseNow finds nothing running.
 */
#include "ui/CommandWindow.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

#include "output/CopyEngine.h"
#include "ui/ProgressLineBox.h"
#include "ui/QtButton.h"
#include "ui/QtControls.h"
#include "ui/QtProgressBar.h"
#include "ui/QtTextBoxes.h"
#include "ui/QtWindowPoster.h"

namespace kestavel {

CommandWindow::CommandWindow(CommandHost* parentHost)
    : host_(parentHost), poster_(std::make_unique<QtWindowPoster>(this)) {
    context_.services.host = &host_;
    context_.services.poster = poster_.get();
    // The work is deferred with a zero-delay single shot, so close() or commandsEnded() runs only
    // after the ending command's handler has unwound. Binding the lambda to this means Qt skips it
    // if the window is already gone.
    host_.onIdle([this] {
        // From the event loop: the command that ended is still on the stack here.
        QTimer::singleShot(0, this, [this] {
            if (closing_) {
                close();
            } else {
                commandsEnded();
            }
        });
    });
}

CommandWindow::~CommandWindow() {
    // The window's own handler must not run while it goes; its parent's still does.
    host_.onIdle(nullptr);
    copy_.reset();
}

void CommandWindow::bindFindControls(QLineEdit* progressBox, QPlainTextEdit* resultBox,
                                     QLineEdit* jumpBox, QLineEdit* searchBox,
                                     QCheckBox* fuzzySearch, QCheckBox* showProgress) {
    // Each adapter goes through keep(), which files it into checkBoxes_ or textBoxes_ by its type.
    // It then lives as long as the window, while context_ holds only raw pointers.
    context_.window.progressBox = keep(new ProgressLineBox(progressBox));
    context_.window.resultBox = keep(new PlainTextBox(resultBox));
    context_.window.jumpBox = keep(new LineEditBox(jumpBox));
    context_.window.searchCondition = keep(new LineInputBox(searchBox));
    context_.window.fuzzySearch = keep(new QtCheckBox(fuzzySearch));
    context_.window.showProgress = keep(new QtCheckBox(showProgress));
}

void CommandWindow::bindCopy(CopyVariant variant, QPushButton* button, QProgressBar* overallBar,
                             QProgressBar* fileBar, QLineEdit* targetFolder,
                             QCheckBox* defaultTarget) {
    copyButton_ = std::make_unique<QtButton>(button);
    overallBar_ = std::make_unique<QtProgressBar>(overallBar);
    fileBar_ = std::make_unique<QtProgressBar>(fileBar);
    // Both boxes are optional; when they are not given, their context entries stay null.
    if (targetFolder) targetFolder_ = std::make_unique<LineEditBox>(targetFolder);
    if (defaultTarget) defaultTarget_ = std::make_unique<QtCheckBox>(defaultTarget);
    context_.window.copyButton = copyButton_.get();
    context_.window.overallBar = overallBar_.get();
    context_.window.fileBar = fileBar_.get();
    context_.window.targetFolder = targetFolder_.get();
    context_.window.defaultTarget = defaultTarget_.get();
    copy_ = std::make_unique<CopyEngine>(context_, variant);
    // The button starts the copy. Esc anywhere in the window only asks a running copy to stop and
    // never closes the window.
    connect(button, &QPushButton::clicked, this, [this] { copy_->start(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { copy_->askToStop(); });
}

bool CommandWindow::mayCloseNow() {
    // The copy is asked only on the first request. Once closing_ is set, the repeated close from
    // the idle handler goes straight to the running-commands check.
    if (!closing_ && copy_ && !copy_->mayClose()) return false;
    closing_ = true;
    // With no command running, the close is accepted at once. Otherwise the stop is requested and
    // the idle handler retries close() when the last command ends.
    if (host_.running() == 0) return true;
    // No window is destroyed under its commands: they keep what they did and end first.
    host_.requestStop();
    return false;
}

void CommandWindow::closeOnceStopped() {
    closing_ = true;
    close();
}

// Title-bar closes and close() calls both pass through here, so both obey mayCloseNow.
void CommandWindow::closeEvent(QCloseEvent* event) {
    if (mayCloseNow()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kestavel
