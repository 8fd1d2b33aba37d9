/*
 * Wraps Qt's native editors in controls: Edit owns a QLineEdit and RichEdit a QTextEdit, both
 * children of the control's widget. layoutChildren places each one in the paint rect minus the
 * scaled text padding. The editors hold the live text, so text() reads it back from them. setText
 * stores the value through Control::setText, then copies Control::text() into the editor. refresh
 * restyles the editors with a generated style sheet and, when the text is a language key, copies
 * the text in again. EditorEvents, an event filter owned by the editor, turns focus changes into
 * "setfocus" and "killfocus" notifications and can consume keys.
 */
#include "ui/edit.h"

#include "ui/language_manager.h"
#include "ui/native_style.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QTextEdit>

namespace norvane::ui {

// Splits 0xAARRGGBB into channels, for example 0x80FF0000 gives "rgba(255,0,0,128)".
QString cssColor(uint32_t argb)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qRed(argb)).arg(qGreen(argb)).arg(qBlue(argb)).arg(qAlpha(argb));
}

void applyNativeLook(const Control& control, QWidget& editor, const QString& styleSheet)
{
    // Without a window, the editor keeps its current font and style sheet.
    if (control.window() == nullptr) return;
    const QFont font = control.font();
    // Each setter runs only on a real change, because setting a style sheet makes Qt re-polish the
    // widget even when the text is the same.
    if (editor.font() != font) editor.setFont(font);
    if (editor.styleSheet() != styleSheet) editor.setStyleSheet(styleSheet);
}

// Parented to the editor, so the filter is deleted together with it.
EditorEvents::EditorEvents(Control* control, QObject* editor, std::function<bool(int key)> onKey)
    : QObject(editor), control_(control), onKey_(std::move(onKey))
{
    editor->installEventFilter(this);
}

bool EditorEvents::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        control_->sendNotify(QStringLiteral("setfocus"));
        break;
    case QEvent::FocusOut:
        control_->sendNotify(QStringLiteral("killfocus"));
        break;
    case QEvent::KeyPress:
        // When onKey returns true, the key is consumed and never reaches the editor.
        if (onKey_) return onKey_(static_cast<QKeyEvent*>(event)->key());
        break;
    default:
        break;
    }
    // Focus events are only observed, so the editor still handles them itself.
    return false;
}

// ---- Edit ----

namespace {

// Takes the digits 0 to 9 and nothing else.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        for (const QChar letter : input) {
            // Any non-digit rejects the whole input, for example a paste of "12a"; an empty field
            // is Acceptable.
            if (letter < u'0' || letter > u'9') return Invalid;
        }
        return Acceptable;
    }
};

}  // namespace

Edit::Edit() : edit_(new QLineEdit(widget()))
{
    // Typed text is user data, not a language key, so it is never translated.
    setTextIsKey(false);
    edit_->setFrame(false);
    // textEdited fires only for user edits, not for setText, so setting the text programmatically
    // sends no "textchanged".
    QObject::connect(edit_, &QLineEdit::textEdited, widget(), [this] { sendNotify(QStringLiteral("textchanged")); });
    QObject::connect(edit_, &QLineEdit::returnPressed, widget(), [this] { sendNotify(QStringLiteral("return")); });
    // Owned by edit_ through its parent, so it needs no other owner.
    new EditorEvents(this, edit_);
}

QString Edit::text() const
{
    return edit_->text();
}

void Edit::setText(const QString& text)
{
    Control::setText(text);
    // Copies what Control::text() reports after the store, not the argument, so the editor and
    // Control agree.
    edit_->setText(Control::text());
}

bool Edit::isReadOnly() const
{
    return edit_->isReadOnly();
}

void Edit::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
}

void Edit::setPassword(bool password)
{
    edit_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void Edit::setMaxLength(int length)
{
    // A length of 0 or less restores 32767, QLineEdit's own default limit, so maxchar="0" removes
    // the skin's limit.
    edit_->setMaxLength(length > 0 ? length : 32767);
}

void Edit::setNumberOnly(bool numberOnly)
{
    // setValidator does not delete the validator it replaces, so the old one is deleted here; with
    // none set, this deletes null, which does nothing.
    delete edit_->validator();
    edit_->setValidator(numberOnly ? new DigitsValidator(edit_) : nullptr);
}

void Edit::setPromptText(const QString& prompt)
{
    prompt_ = prompt;
    // The key is kept in prompt_ so that refresh can resolve it again when the language changes.
    edit_->setPlaceholderText(LanguageManager::instance().resolve(prompt));
}

void Edit::setFocus()
{
    edit_->setFocus();
}

bool Edit::setAttribute(const QString& name, const QString& value)
{
    // A value that does not parse returns false and leaves the setting unchanged.
    if (name == u"readonly" || name == u"password" || name == u"numberonly") {
        auto flag = parseBool(value);
        if (!flag) return false;
        if (name == u"readonly") setReadOnly(*flag);
        else if (name == u"password") setPassword(*flag);
        else setNumberOnly(*flag);
    } else if (name == u"maxchar") {
        auto length = parseInt(value);
        // Negative counts are rejected, while 0 is taken and means the default limit.
        if (!length || *length < 0) return false;
        setMaxLength(*length);
    } else if (name == u"prompttext" || name == u"tipvalue") {
        setPromptText(value);
    } else if (name == u"nativebkcolor") {
        auto color = parseColor(value);
        if (!color) return false;
        nativeBkColor_ = *color;
        // refresh rebuilds the style sheet, which carries the new background.
        refresh();
    } else {
        return Control::setAttribute(name, value);
    }
    return true;
}

void Edit::refresh()
{
    Control::refresh();
    // Both colours, so that the text follows an ancestor that is enabled or disabled later.
    applyNativeLook(*this, *edit_,
                    QStringLiteral("QLineEdit { background: %1; color: %2; border: none; padding: 0; }"
                                   "QLineEdit:disabled { color: %3; }")
                        .arg(cssColor(nativeBkColor_), cssColor(textColorWhen(true)), cssColor(textColorWhen(false))));
    // Resolved again on every refresh, so the prompt follows a language switch.
    edit_->setPlaceholderText(LanguageManager::instance().resolve(prompt_));
    // Only a key-backed text is copied back in; otherwise whatever the user typed is left alone.
    if (textIsKey()) edit_->setText(Control::text());
}

void Edit::layoutChildren()
{
    const QMargins pad = textPadding();
    // Padding is in skin pixels and passes through scaled before it insets the editor.
    edit_->setGeometry(paintRect().marginsRemoved(
        QMargins(scaled(pad.left()), scaled(pad.top()), scaled(pad.right()), scaled(pad.bottom()))));
}

// ---- RichEdit ----

RichEdit::RichEdit() : edit_(new QTextEdit(widget()))
{
    setTextIsKey(false);
    edit_->setAcceptRichText(false);
    edit_->setFrameShape(QFrame::NoFrame);
    QObject::connect(edit_, &QTextEdit::textChanged, widget(), [this] {
        // textChanged fires for programmatic changes as well, so settingText_ filters out those
        // made by this class.
        if (!settingText_) sendNotify(QStringLiteral("textchanged"));
    });
    new EditorEvents(this, edit_, [this](int key) {
        // Both the main Return key and the keypad Enter count.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !wantReturn_) {
            sendNotify(QStringLiteral("return"));
            // Consumed, so the editor does not insert a newline.
            return true;
        }
        return false;
    });
}

QString RichEdit::text() const
{
    return edit_->toPlainText();
}

void RichEdit::setText(const QString& text)
{
    Control::setText(text);
    settingText_ = true;
    edit_->setPlainText(Control::text());
    settingText_ = false;
}

bool RichEdit::isReadOnly() const
{
    return edit_->isReadOnly();
}

void RichEdit::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
}

void RichEdit::setFocus()
{
    edit_->setFocus();
}

bool RichEdit::setAttribute(const QString& name, const QString& value)
{
    if (name == u"readonly") {
        auto flag = parseBool(value);
        if (!flag) return false;
        setReadOnly(*flag);
    } else if (name == u"wantreturn") {
        auto flag = parseBool(value);
        if (!flag) return false;
        wantReturn_ = *flag;
    } else {
        return Control::setAttribute(name, value);
    }
    return true;
}

void RichEdit::refresh()
{
    Control::refresh();
    // A transparent background lets the control's own background show through the editor.
    applyNativeLook(*this, *edit_,
                    QStringLiteral("QTextEdit { background: transparent; color: %1; border: none; }"
                                   "QTextEdit:disabled { color: %2; }")
                        .arg(cssColor(textColorWhen(true)), cssColor(textColorWhen(false))));
    // The same guard as setText keeps this copy from notifying "textchanged".
    if (textIsKey()) {
        settingText_ = true;
        edit_->setPlainText(Control::text());
        settingText_ = false;
    }
}

void RichEdit::layoutChildren()
{
    const QMargins pad = textPadding();
    edit_->setGeometry(paintRect().marginsRemoved(
        QMargins(scaled(pad.left()), scaled(pad.top()), scaled(pad.right()), scaled(pad.bottom()))));
}

}  // namespace norvane::ui
