#pragma once

#include <memory>
#include <vector>

#include "pictures/PictureFill.h"
#include "ui/CommandWindow.h"
#include "ui/WindowServices.h"

namespace kestavel {

class PictureListView;

// "Kestavel - 图片选择窗口": thumbnails of picked items, their pick marks, and the copy of the
// picked items. It reads the settings from MainWindow's boxes; everything else in its context
// is its own.
class PictureWindow : public CommandWindow, public PictureView {
    Q_OBJECT
  public:
    // What the picture window shares with MainWindow.
    struct Links {
        SettingsBoxes settings;
        WindowServices services;
        CommandHost* mainHost;  // closing MainWindow stops a fill into this window too
    };
    explicit PictureWindow(const Links& links);
    ~PictureWindow() override;

    const CommandContext& context() const override { return context_; }
    void showPictures(std::vector<Thumbnail> pictures) override;
    PictureListView* list() const { return list_; }

  private:
    void buildControls(const Links& links);
    // "删除": takes the highlighted pictures out of the view; with none highlighted, nothing.
    void removeHighlightedPictures();

    PictureListView* list_ = nullptr;
};

}  // namespace kestavel
