#pragma once

#include <QString>

namespace pk {

// Signs in through the account service: ISr.Login under the brand read from
// the settings file; a payload that comes back is read and checked whole and
// only then becomes the sign-in state. A refusal shows the service's notice
// and answers false; so does a payload that cannot be read, with its error.
// A failing call (ServiceError) propagates to the caller, with the sign-in
// state unchanged.
bool DoLogin(const QString &UserCode, const QString &Password, const QString &Brand);

} // namespace pk
