// The user's folders on the desktop as the XDG rules name them: where the profile is kept (data) and
// where what the game can always make again is kept (cache).
#pragma once

#include <string>

namespace engine::UserFolders {

// $XDG_DATA_HOME/ringfall, else ~/.local/share/ringfall; empty when neither can be worked out.
std::string Data();
// $XDG_CACHE_HOME/ringfall, else ~/.cache/ringfall; empty when neither can be worked out.
std::string Cache();

}  // namespace engine::UserFolders
