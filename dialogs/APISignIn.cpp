// The process-wide sign-in state.

#include "dialogs/APISignIn.h"

namespace ZEVAPISample {

// Keeps the sign-in flag in one heap object created on demand; pointers obtained from
// getInstance() must not be used after destroy().
APISignIn* APISignIn::_instance = nullptr;

APISignIn* APISignIn::getInstance()
{
    if (!_instance)
        _instance = new APISignIn;
    return _instance;
}

void APISignIn::destroy()
{
    delete _instance;
    _instance = nullptr;
}

void APISignIn::SetSignIn(bool signedInNow)
{
    signedIn = signedInNow;
}

bool APISignIn::GetSignIn() const
{
    return signedIn;
}

} // namespace ZEVAPISample
