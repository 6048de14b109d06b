#pragma once

#include <QTextBrowser>

#include <string>

#include "app/DescriptionBox.h"
#include "app/Shell.h"

namespace kestavel {

// MainWindow's 编辑框_MOD信息: a description shown as a person reads the page. It loads no
// resource of any kind and follows no link by itself; a click on a link hands an http or https
// address to the shell, which opens it in the browser.
class DescriptionView : public QTextBrowser {
    Q_OBJECT
  public:
    DescriptionView(QWidget* parent, Shell& shell);

    QVariant loadResource(int type, const QUrl& name) override;
};

// The view as the commands see it: its text is what they wrote, the lines of the description,
// whatever the view shows of it.
class DescriptionViewBox : public DescriptionBox {
  public:
    explicit DescriptionViewBox(DescriptionView* view);
    std::string text() const override { return lines_; }
    void setText(std::string_view text) override;
    void append(std::string_view text) override;
    void setVisible(bool visible) override { view_->setVisible(visible); }
    bool isVisible() const override { return !view_->isHidden(); }
    void showDescription(std::string_view lines, std::string_view markup) override;

  private:
    DescriptionView* view_;
    std::string lines_;
};

}  // namespace kestavel
