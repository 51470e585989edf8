// The sign-in dialog: its fields, their labels and the check on OK.

#include "dialogs/APISigninDialogSample.h"

#include "core/WipeSecret.h"

#include <utility>

namespace ZEVAPISample {

APISigninDialogSample::APISigninDialogSample(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // Screen readers name the dialog by this; its window title stays the form's own.
    setAccessibleName(tr("Sign in"));
    // Each label names its field for screen readers.
    label->setBuddy(lineEdit_ID);
    label_2->setBuddy(lineEdit_Passwd);
    lineEdit_Passwd->setEchoMode(QLineEdit::Password);
    connect(okButton, &QPushButton::clicked, this, &APISigninDialogSample::OnAccept);
    connect(cancelButton, &QPushButton::clicked, this, &APISigninDialogSample::OnReject);
    userID = QString();
    userPasswd = QString();
}

APISigninDialogSample::~APISigninDialogSample()
{
    // The field shares its text with userPasswd; once it lets go, the buffer can be wiped.
    lineEdit_Passwd->clear();
    ZEVAPI::wipeSecret(userPasswd);
}

QString& APISigninDialogSample::GetID()
{
    return userID;
}

QString& APISigninDialogSample::GetPasswd()
{
    return userPasswd;
}

void APISigninDialogSample::SetDefaultID(QString id)
{
    userID = std::move(id);
    lineEdit_ID->setText(userID);
}

void APISigninDialogSample::SetDefaultPasswd(QString passwd)
{
    ZEVAPI::wipeSecret(userPasswd);
    userPasswd = std::move(passwd);
    lineEdit_Passwd->setText(userPasswd);
}

void APISigninDialogSample::OnAccept()
{
    userID = lineEdit_ID->text();
    userPasswd = lineEdit_Passwd->text();
    accept();
}

void APISigninDialogSample::OnReject()
{
    reject();
}

} // namespace ZEVAPISample
