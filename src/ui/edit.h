#pragma once

#include "ui/control.h"

class QLineEdit;
class QTextEdit;

namespace norvane::ui {

// A one-line text field. Its text is what the user typed (not a language key unless
// textiskey="true"); the prompt text is a key. Notifies "textchanged" on user edits, "return" on
// Enter, "setfocus" and "killfocus".
class Edit : public Control {
public:
    Edit();
    QString className() const override { return QStringLiteral("Edit"); }

    QString text() const override;
    void setText(const QString& text) override;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    void setPassword(bool password);
    void setMaxLength(int length);
    // Digits only.
    void setNumberOnly(bool numberOnly);
    void setPromptText(const QString& prompt);
    void setFocus();

    QLineEdit* lineEdit() const { return edit_; }
    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void refresh() override;
    void layoutChildren() override;

private:
    QLineEdit* edit_;
    QString prompt_;
    uint32_t nativeBkColor_ = 0;
};

// A text area of several lines. Enter adds a line, or, with wantreturn="false", notifies "return".
class RichEdit : public Control {
public:
    RichEdit();
    QString className() const override { return QStringLiteral("RichEdit"); }

    QString text() const override;
    void setText(const QString& text) override;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    void setFocus();
    QTextEdit* textEdit() const { return edit_; }
    bool wantsReturn() const { return wantReturn_; }

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void refresh() override;
    void layoutChildren() override;

private:
    QTextEdit* edit_;
    bool wantReturn_ = true;
    bool settingText_ = false;
};

}  // namespace norvane::ui
