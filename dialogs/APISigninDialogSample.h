#pragma once

#include "ui_APISigninDialogSample.h"

#include <QDialog>
#include <QString>

namespace ZEVAPISample {

// The modal sign-in dialog: an ID ("Email") and a masked password. It only collects
// the two texts, exactly as typed, when the user presses OK; it checks nothing.
// Cancel, Escape and closing reject it. The password lives in this object only;
// destroying the dialog wipes it. The widgets belong to the dialog.
class APISigninDialogSample : public QDialog, public Ui::DialogSignIn
{
    Q_OBJECT

public:
    APISigninDialogSample(QWidget* parent, Qt::WindowFlags flags);
    ~APISigninDialogSample() override;

    // The texts taken when OK was pressed; empty until then.
    QString& GetID();
    QString& GetPasswd();

    // Pre-fill a field: the text is kept as the dialog's value and shown in the field.
    void SetDefaultID(QString id);
    void SetDefaultPasswd(QString passwd);

protected slots:
    void OnAccept();
    void OnReject();

private:
    QString userID;
    QString userPasswd;
};

} // namespace ZEVAPISample
