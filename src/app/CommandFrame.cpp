/*
 * Wraps each long command's run: the constructor enters MainWindow's busy state and counts the
 * command in its window's host, and the destructor hides a while-running progress box, leaves the
 * busy state and ends the command in the host, so a command that returns early still restores the
 * window. In between, the command writes through setProgress, announce and finish, which fill the
 * progress and result boxes and let events run through the pump. Busy state, host, progress box
 * and the 进度显示 box may each be null; announce and finish always need a result box.
 */
#include "app/CommandFrame.h"

#include <string>

namespace kestavel {

bool Confirmed(const CommandContext& context, std::string_view question) {
    return context.services.dialogs->confirm(question, kQuestionTitle);
}

CommandFrame::CommandFrame(const CommandContext& context) : context_(context) {
    if (context_.services.busy) context_.services.busy->enter();
    if (context_.services.host) context_.services.host->begin();
}

CommandFrame::~CommandFrame() {
    if (context_.window.progress == ProgressVariant::ShownWhileRunning &&
        context_.window.progressBox) {
        context_.window.progressBox->setVisible(false);
    }
    if (context_.services.busy) context_.services.busy->leave();
    // Last: the window may close as soon as its last command has ended.
    if (context_.services.host) context_.services.host->end();
}

// False when the context has no host, so a command without one runs to its end.
bool CommandFrame::stopRequested() const {
    return context_.services.host && context_.services.host->stopRequested();
}

bool CommandFrame::progressTicked() const {
    return context_.window.showProgress && context_.window.showProgress->isChecked();
}

void CommandFrame::showProgress() {
    if (context_.window.progress == ProgressVariant::ShownWhileRunning && progressTicked()) {
        context_.window.progressBox->setVisible(true);
    }
}

void CommandFrame::beforeItem() {
    // Events run here only while the box is ticked; with it unticked, a long run of items lets no
    // events through.
    if (progressTicked()) context_.services.pump->runEvents(1);
}

void CommandFrame::setProgress(std::string_view text) {
    if (context_.window.progressBox) context_.window.progressBox->setText(text);
}

void CommandFrame::announce(std::string_view text) {
    setProgress(text);
    context_.window.resultBox->append("\r\n" + std::string(text));
    context_.services.pump->runEvents(1);
}

void CommandFrame::finish(std::string_view summary, std::string_view furtherLines) {
    setProgress(summary);
    context_.window.resultBox->append("\r\n\r\n" + std::string(summary));
    if (!furtherLines.empty()) context_.window.resultBox->append(furtherLines);
    // EditWindow and PictureWindow return here, with no pause, and their progress box stays as it
    // is.
    if (context_.window.progress != ProgressVariant::ShownWhileRunning) return;
    // The pause ends early once a stop is requested, so a closing window does not wait the full
    // second.
    context_.services.pump->runEvents(1000, [this] { return stopRequested(); });
    if (context_.window.progressBox) context_.window.progressBox->setVisible(false);
}

}  // namespace kestavel
