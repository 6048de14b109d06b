#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/InputBox.h"
#include "app/TextBox.h"
#include "ui/QtText.h"

namespace kestavel {

// A control with one caption text, read and set through two of its member functions.
template <typename Widget, QString (Widget::*Get)() const, void (Widget::*Set)(const QString&)>
class CaptionBox : public TextBox {
  public:
    explicit CaptionBox(Widget* widget) : widget_(widget) {}
    std::string text() const override { return ToUtf8((widget_->*Get)()); }
    void setText(std::string_view text) override { (widget_->*Set)(ToQString(text)); }
    void append(std::string_view text) override {
        (widget_->*Set)((widget_->*Get)() + ToQString(text));
    }
    void setVisible(bool visible) override { widget_->setVisible(visible); }
    bool isVisible() const override { return !widget_->isHidden(); }

  private:
    Widget* widget_;
};

using LineEditBox = CaptionBox<QLineEdit, &QLineEdit::text, &QLineEdit::setText>;
// A group box caption seen as a text.
using GroupCaptionBox = CaptionBox<QGroupBox, &QGroupBox::title, &QGroupBox::setTitle>;
using LabelBox = CaptionBox<QLabel, &QLabel::text, &QLabel::setText>;

// A one-line box the user types into, which commands may hand the focus with its text selected.
class LineInputBox : public InputBox {
  public:
    explicit LineInputBox(QLineEdit* edit) : box_(edit), edit_(edit) {}
    std::string text() const override { return box_.text(); }
    void setText(std::string_view text) override { box_.setText(text); }
    void append(std::string_view text) override { box_.append(text); }
    void setVisible(bool visible) override { box_.setVisible(visible); }
    bool isVisible() const override { return box_.isVisible(); }
    void focus() override { edit_->setFocus(Qt::OtherFocusReason); }
    void selectAll() override { edit_->selectAll(); }

  private:
    LineEditBox box_;
    QLineEdit* edit_;
};

// Multi-line box. Its lines are shown with Qt's own breaks; the text it gives back ends its
// lines with "\r\n", as the commands write them.
class PlainTextBox : public TextBox {
  public:
    explicit PlainTextBox(QPlainTextEdit* edit) : edit_(edit) {}
    std::string text() const override;
    void setText(std::string_view text) override;
    void append(std::string_view text) override;
    void setVisible(bool visible) override { edit_->setVisible(visible); }
    bool isVisible() const override { return !edit_->isHidden(); }

  private:
    QPlainTextEdit* edit_;
};

}  // namespace kestavel
