#pragma once

#include <QString>

// The user's home folder, where the toolkit keeps the user's settings (the Week window's place).
// A program started without HOME, as by a service or "env -i", takes the account's home from the
// password database, as a login would set it; a home that is no existing folder, or is the root
// folder, is none, and the settings are then kept nowhere rather than in folders made at "/".
namespace UserHome {

// HOME when it is set and not empty, else the password database's home of the account; an empty
// text when that is not an existing folder, or is "/".
QString find();

// Sets HOME to the home found when it is unset or empty, ignores a relative XDG_CONFIG_HOME as the
// base directory rules say, and keeps the settings nowhere when there is no home and no
// XDG_CONFIG_HOME. Call before the application object and any settings exist.
void settle();

} // namespace UserHome
