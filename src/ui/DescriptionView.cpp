/*
 * Shows item descriptions in a text browser that fetches no resources and follows no link by
 * itself, and wraps it in a DescriptionBox for the commands. The box keeps the CRLF lines the
 * commands wrote in lines_, apart from what the view renders: LF text, or HTML made from the
 * description markup.
 */
#include "ui/DescriptionView.h"

#include <QTextCursor>

#include "pages/DescriptionHtml.h"
#include "ui/QtText.h"

namespace kestavel {

DescriptionView::DescriptionView(QWidget* parent, Shell& shell) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    // Headings sized for a box of a few lines rather than a page.
    document()->setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: x-large; margin-top: 4px; margin-bottom: 4px; }"
                       "h2 { font-size: large; margin-top: 4px; margin-bottom: 2px; }"
                       "h3 { font-size: medium; margin-top: 4px; margin-bottom: 2px; }"));
    connect(this, &QTextBrowser::anchorClicked, this, [&shell](const QUrl& url) {
        // The link is taken fully encoded and is passed on only when IsWebAddress accepts it; any
        // other address is ignored.
        const std::string address = ToUtf8(url.toString(QUrl::FullyEncoded));
        if (IsWebAddress(address)) shell.openLink(address);
    });
}

QVariant DescriptionView::loadResource(int, const QUrl&) {
    // Every request gets an empty variant, so images and style sheets named in the HTML are never
    // loaded.
    return {};
}

DescriptionViewBox::DescriptionViewBox(DescriptionView* view)
    : view_(view), lines_(ToCrLf(view->toPlainText())) {}

void DescriptionViewBox::setText(std::string_view text) {
    lines_ = std::string(text);
    view_->setPlainText(FromCrLf(text));
}

void DescriptionViewBox::append(std::string_view text) {
    lines_ += text;
    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(FromCrLf(text));
}

void DescriptionViewBox::showDescription(std::string_view lines, std::string_view markup) {
    lines_ = std::string(lines);
    // The view shows the rendered markup, while text() keeps returning the plain lines given here.
    view_->setHtml(ToQString(DescriptionAsHtml(markup)));
}

}  // namespace kestavel
