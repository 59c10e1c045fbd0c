// Opening a web page in the system browser. Desktop Linux starts xdg-open directly (no shell in
// between); the web build opens a new browser tab. Tests and other hosts replace the opener.
#pragma once

#include <functional>
#include <string>

namespace engine {

// True when url is an absolute http or https address with no spaces or control characters; other
// text is never handed to the browser launcher.
bool IsOpenableUrl(const std::string& url);

// Asks the platform to open url; false when the address is refused or the launcher could not start.
bool OpenURL(const std::string& url);

// Replaces the platform launcher (an empty function restores it).
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace engine
