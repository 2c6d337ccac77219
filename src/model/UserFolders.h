#pragma once

#include <QString>

// The user's own folders for the program outside the data folder, as the base directory rules
// name them: an unset, empty or relative variable means the default under HOME. Each is empty when
// there is neither an absolute variable nor a home (HOME unset, relative or "/").
namespace UserFolders {

// $XDG_CONFIG_HOME/vivelta, by default ~/.config/vivelta: settings a person may also write.
QString config();
// $XDG_STATE_HOME/vivelta, by default ~/.local/state/vivelta: what the program remembers between
// runs that is neither data nor settings.
QString state();

} // namespace UserFolders
