#pragma once

#include <QString>

namespace ZEVAPISample {

// Checks an ID and password against the PLM server that the PLM settings name: one
// HTTPS GET of "https://" + the REST end point with the two as HTTP Basic credentials,
// the server's certificate and host name verified with the library's TLS settings, within
// the library's transfer timeout and deadline (see core/HttpsExchange.h). Waits in a
// local event loop. True only for a final 2xx answer that arrived whole; a wait that ended
// otherwise (the application quitting, say) is false. With any protocol but https, an end
// point that is no URL, or settings that make no sound exchange (a millisecond setting that
// is no number of milliseconds, a CA file that is no readable regular file or is over its
// size limit), nothing is sent and the answer is false. The library keeps no copy of the
// password.
bool verifyCredentialsWithPLMServer(const QString& id, const QString& password);

} // namespace ZEVAPISample
