#pragma once

namespace ZEVAPISample {

// Whether the user is signed in, for the life of the host process. getInstance()
// creates the one instance (signed out) on first use; destroy() deletes it, so the next
// getInstance() starts signed out again. Never written to disk. GUI thread only.
class APISignIn
{
public:
    static APISignIn* getInstance();
    static void destroy();

    void SetSignIn(bool signedInNow);
    bool GetSignIn() const;

private:
    APISignIn() = default;
    APISignIn(const APISignIn&) = delete;
    APISignIn& operator=(const APISignIn&) = delete;

    static APISignIn* _instance;
    bool signedIn = false;
};

} // namespace ZEVAPISample
