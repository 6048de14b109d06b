#include "output/CopyEngine.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/JoinedList.h"
#include "catalogue/ListShape.h"
#include "output/CopyTarget.h"
#include "output/ItemTree.h"
#include "platform/FileCopy.h"
#include "platform/FileSystem.h"
#include "platform/Gb18030.h"

namespace kestavel {
namespace {

// What the worker needs, taken on the window thread before it starts; nothing else is shared.
struct CopyJob {
    std::string workshopFolder;  // by the name the file system knows it
    std::string shownFolder;     // as its box shows it, for the list of failed files
    std::string target;
    std::vector<std::string> ids;
};

// A stop of this copy alone (the window's stop key) or of every command of its window (a close,
// a restore, a stop signal). The window's stop is a flag that wakes nobody, so it is passed on
// to the copy's own stop whenever the worker asks, which it does between chunks.
class CopyStop {
  public:
    CopyStop(std::stop_source own, const CommandHost* host) : own_(std::move(own)), host_(host) {}
    bool requested() {
        if (host_ && host_->stopRequested()) own_.request_stop();
        return own_.stop_requested();
    }
    std::stop_token token() const { return own_.get_token(); }

  private:
    std::stop_source own_;
    const CommandHost* host_;
};

// The worker's side of the window: every change is posted to the window thread. Bar values are
// gathered and shown at most once per interval, since each post wakes the window thread and
// thousands of small files would keep it from anything else; a text, the summary and the end
// show the latest values first.
class CopyReport {
  public:
    CopyReport(CopyVariant variant, const CommandContext& context,
               std::chrono::milliseconds barInterval)
        : variant_(variant),
          resultBox_(context.window.resultBox),
          progressBox_(context.window.progressBox),
          overallBar_(context.window.overallBar),
          fileBar_(context.window.fileBar),
          poster_(context.services.poster),
          barInterval_(barInterval) {}

    void stage(std::string text) {
        if (variant_ == CopyVariant::Picture) return append(std::move(text));
        showBarValues(true);
        post([box = progressBox_, text = std::move(text)] { box->setText(text); });
    }
    void append(std::string text) {
        showBarValues(true);
        post([box = resultBox_, text = std::move(text)] { box->append(text); });
    }
    void showBars() {
        post([overall = overallBar_, file = fileBar_] {
            overall->setVisible(true);
            file->setVisible(true);
        });
    }
    void restartOverall(std::size_t maximum) {
        showBarValues(true);
        post([bar = overallBar_, maximum = BarNumber(maximum)] {
            bar->setValue(0);
            bar->setMaximum(maximum);
        });
        overall_ = {};
    }
    void overall(std::size_t value) {
        overall_.wanted = BarNumber(value);
        showBarValues(false);
    }
    void filePercent(int percent) {
        file_.wanted = percent;
        showBarValues(false);
    }
    void summary(const std::string& text) {
        if (variant_ == CopyVariant::Picture) return append("\r\n" + text);
        showBarValues(true);
        post([box = progressBox_, text] { box->setText(text); });
        append("\r\n\r\n" + text);
    }
    // Posted last: the work that ends the copy on the window thread.
    void end(std::function<void()> ended) {
        showBarValues(true);
        post(std::move(ended));
    }
    // After the closing pause: MainWindow hides its progress display, the others empty the bars.
    void reset() {
        if (variant_ == CopyVariant::Main) {
            post([box = progressBox_, overall = overallBar_, file = fileBar_] {
                box->setVisible(false);
                overall->setVisible(false);
                file->setVisible(false);
            });
        } else {
            post([overall = overallBar_, file = fileBar_] {
                overall->setValue(0);
                file->setValue(0);
            });
        }
    }

  private:
    // A bar's value as last posted and as the copy now stands.
    struct BarValue {
        int shown = 0;
        int wanted = 0;
        bool changed() const { return wanted != shown; }
    };

    static int BarNumber(std::size_t value) {
        return value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
    }
    void post(std::function<void()> work) { poster_->post(std::move(work)); }
    void showBarValues(bool now) {
        if (!overall_.changed() && !file_.changed()) return;
        const auto time = std::chrono::steady_clock::now();
        if (!now && time - lastBarPost_ < barInterval_) return;
        lastBarPost_ = time;
        post([overallBar = overallBar_, fileBar = fileBar_, overall = overall_, file = file_] {
            if (overall.changed()) overallBar->setValue(overall.wanted);
            if (file.changed()) fileBar->setValue(file.wanted);
        });
        overall_.shown = overall_.wanted;
        file_.shown = file_.wanted;
    }

    CopyVariant variant_;
    TextBox* resultBox_;
    TextBox* progressBox_;
    ProgressBar* overallBar_;
    ProgressBar* fileBar_;
    WindowPoster* poster_;
    std::chrono::milliseconds barInterval_;
    std::chrono::steady_clock::time_point lastBarPost_{};
    BarValue overall_;
    BarValue file_{-1, -1};
};

// Waits out the closing pause; false when the thread is asked to end meanwhile.
bool PauseUnlessEnded(std::chrono::milliseconds pause, std::stop_token end) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, end, pause, [] { return false; });
}

std::string FailureLines(const std::vector<std::string>& failed) {
    std::string lines = "\r\n失败文件：\r\n";
    for (std::size_t m = 0; m < failed.size(); ++m) {
        lines += std::to_string(m + 1) + "." + failed[m] + "\r\n";
    }
    return lines;
}

// Everything from the gathering to the summary; the report's end follows.
void CopyItems(const CopyJob& job, CopyReport& report, CopyStop& stop) {
    // Whether a stop cut the copy short; the summary then says so.
    bool cut = false;
    const auto cutShort = [&] { return cut = cut || stop.requested(); };

    report.stage("正在统计所有文件/文件夹...");
    ItemTree tree;
    for (const std::string& id : job.ids) {
        if (cutShort()) break;
        if (IsItemFolderName(id)) GatherItemTree(job.workshopFolder, id, tree, cutShort);
    }

    report.stage("正在创建所需文件夹...");
    report.showBars();
    report.restartOverall(job.ids.size() + tree.folders.size());
    std::size_t step = 0;
    // A folder that cannot be made is passed over: the files below it fail and are listed.
    for (const std::string& id : job.ids) {
        if (cutShort()) break;
        if (IsItemFolderName(id)) CreateDirectory(JoinPath(job.target, id));
        report.overall(++step);
    }
    for (const std::string& folder : tree.folders) {
        if (cutShort()) break;
        CreateDirectory(JoinPath(job.target, folder));
        report.overall(++step);
    }

    report.stage("文件复制中...");
    report.restartOverall(tree.files.size());
    std::size_t copied = 0;
    std::vector<std::string> failed;
    // Called after each chunk: a stop of the window reaches the file copy before the next one.
    const CopyProgress progress = [&](std::uint64_t done, std::uint64_t total) {
        report.filePercent(PercentDone(done, total));
        stop.requested();
    };
    for (const TreeFile& file : tree.files) {
        if (cutShort()) break;
        const std::string source = JoinPath(job.workshopFolder, file.path);
        const std::string target = JoinPath(job.target, file.path);
        const CopyResult result = file.isLink
                                      ? CopyLink(source, target)
                                      : CopyFileInChunks(source, target, progress, stop.token());
        if (result == CopyResult::Stopped) {
            cut = true;
            break;
        }
        if (result == CopyResult::Copied) {
            ++copied;
        } else {
            failed.push_back(JoinPath(job.shownFolder, file.path));
        }
        report.overall(copied + failed.size());
    }

    const std::string counts = "成功复制文件" + std::to_string(copied) + "个，失败：" +
                               std::to_string(failed.size()) + "个。";
    report.summary((cut ? "复制已停止！" : "复制完毕！") + counts);
    if (!failed.empty()) report.append(FailureLines(failed));
}

}  // namespace

CopyEngine::CopyEngine(const CommandContext& context, CopyVariant variant, CopyPacing pacing)
    : context_(context), variant_(variant), pacing_(pacing) {}

CopyEngine::~CopyEngine() {
    copyStop_.request_stop();
    worker_.stopAndWait();
    // Its end, posted to a window that is going too, will not come.
    if (running()) {
        run_->running = false;
        if (context_.services.host) context_.services.host->end();
    }
}

bool CopyEngine::running() const {
    return run_ && run_->running;
}

void CopyEngine::start() {
    if (running()) return;
    const WindowControls& window = context_.window;
    Dialogs& dialogs = *context_.services.dialogs;
    const bool picture = variant_ == CopyVariant::Picture;

    std::string target;
    if (picture && window.defaultTarget->isChecked() && !window.targetFolder->text().empty()) {
        target = window.targetFolder->text();
    } else {
        target = dialogs.chooseFolder("选择要复制到的文件夹").value_or("");
        if (target.empty()) {
            dialogs.message("未选择要复制到的文件夹，按确定键返回。");
            return;
        }
        if (picture) window.targetFolder->setText(target);
    }

    CopyJob job;
    std::vector<std::string> numbers;
    for (const int row : PickedRows(*window.list)) {
        job.ids.push_back(
            Gb18030ToUtf8(window.list->cell(row, picture ? kPictureCodeColumn : kCodeColumn)));
        if (!picture) numbers.push_back(Gb18030ToUtf8(window.list->cell(row, kNumberColumn)));
    }
    const std::string count = std::to_string(job.ids.size());
    window.resultBox->append(picture ? "\r\n当前共选择MOD个数：" + count
                                     : "\r\n\r\n当前共选择MOD个数：" + count + "\r\n序号是：" +
                                           JoinedList(numbers));

    job.shownFolder = context_.settings.workshopFolder->text();
    job.workshopFolder = WorkshopFolder(context_.settings);
    job.target = target;
    if (auto refusal = CopyTargetRefusal(target, job.workshopFolder, job.ids)) {
        dialogs.message(*refusal);
        return;
    }
    if (!dialogs.confirm("已选择" + count + "个MOD，复制到" + target +
                         "下，将覆盖原有文件，是否继续？")) {
        return;
    }
    window.resultBox->append("\r\n复制到：" + target);
    if (window.progressBox) window.progressBox->setVisible(true);

    window.copyButton->setEnabled(false);
    // A copy still in its closing pause ends here, leaving the progress display to this one.
    worker_.stopAndWait();
    copyStop_ = std::stop_source();
    run_ = std::make_shared<Run>();
    run_->running = true;
    CommandHost* host = context_.services.host;
    if (host) host->begin();
    // Once the window thread has taken the summary, the button takes clicks again and the host
    // no longer counts the copy.
    auto ended = [run = run_, host, button = window.copyButton] {
        if (!run->running) return;  // the engine went first and ended it
        run->running = false;
        button->setEnabled(true);
        if (host) host->end();
    };
    worker_ = WorkerPool::shared().run(
        [job = std::move(job), report = CopyReport(variant_, context_, pacing_.barInterval),
         stop = CopyStop(copyStop_, host), ended = std::move(ended),
         pause = pacing_.closingPause](std::stop_token threadEnd) mutable {
            CopyItems(job, report, stop);
            report.end(std::move(ended));
            // A copy started during the pause takes over the controls; this one then leaves them
            // be.
            if (PauseUnlessEnded(pause, threadEnd)) report.reset();
        });
}

bool CopyEngine::askToStop() {
    if (!running() || !context_.services.dialogs->askYesNo("正在复制文件中，是否停止复制？")) {
        return false;
    }
    copyStop_.request_stop();
    return true;
}

bool CopyEngine::mayClose() {
    return !running() || context_.services.dialogs->askYesNo("正在复制文件中，是否强制关闭？");
}

}  // namespace kestavel
