// The sync window's keys: Return and Enter, Escape (which ends a wait for the sync service), Ctrl+M.

#include "sync/SyncWindowKeyboard.h"

#include "sync/Qt3.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace ZEVAPI {

namespace {

// Turns Return and Enter on the widgets it watches into a click on the button.
class EnterClicksButton : public QObject
{
public:
    EnterClicksButton(QPushButton* button, QObject* parent)
        : QObject(parent)
        , button(button)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        // click() does nothing while the button is disabled, as a mouse click would.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

private:
    QPushButton* button;
};

} // namespace

void installSyncWindowKeyboard(QtRender& window, std::function<bool()> endWait)
{
    auto* enter = new EnterClicksButton(window.uploadButton, &window);
    window.versionNameEdit->installEventFilter(enter);
    window.uploadButton->installEventFilter(enter);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(escape, &QShortcut::activated, &window, [&window, endWait] {
        if (!endWait())
            window.close();
    });
    auto* minimize = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_M), &window);
    QObject::connect(minimize, &QShortcut::activated, &window, [&window] { window.showMinimized(); });

    // Connected after checkBoxNVSlot(), which shows the field first.
    QObject::connect(window.newVersionBox, &QCheckBox::clicked, &window, [&window] {
        if (window.newVersionBox->isChecked())
            window.versionNameEdit->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace ZEVAPI
