// The plug-in object's sign-in: the dialog and its check.

#include "plugin/LibraryWindowImplPlugin.h"

#include "core/WaitCursor.h"
#include "dialogs/APISignIn.h"
#include "dialogs/APISigninDialogSample.h"
#include "dialogs/CredentialVerifier.h"

#include <QScopedValueRollback>

#include <memory>

namespace ZEVAPI {

namespace {

// Whether a sign-in's dialog or check is under way, in any plug-in object of the process.
bool signInRunning = false;

} // namespace

bool LibraryWindowImplPlugin::Signin()
{
    // A call from inside a running sign-in (a host timer, say) neither asks again nor sends.
    if (signInRunning)
        return false;
    if (ZEVAPISample::APISignIn::getInstance()->GetSignIn())
        return true;
    const QScopedValueRollback<bool> running(signInRunning, true);

    // The dialog is gone, with the password it held, before the operation returns.
    auto dialog = std::make_unique<ZEVAPISample::APISigninDialogSample>(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->exec();
    bool signedIn = false;
    if (dialog->result() == QDialog::Accepted) {
        // The dialog has closed; the wait cursor shows that the check with the PLM server runs.
        const WaitCursor waitCursor;
        signedIn = ZEVAPISample::verifyCredentialsWithPLMServer(dialog->GetID(), dialog->GetPasswd());
    }
    ZEVAPISample::APISignIn::getInstance()->SetSignIn(signedIn);
    dialog.reset();
    return ZEVAPISample::APISignIn::getInstance()->GetSignIn();
}

} // namespace ZEVAPI
