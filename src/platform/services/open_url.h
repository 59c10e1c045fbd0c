// Opening a web page in the system browser. Desktop Linux starts xdg-open directly (no shell in
// between) and hears later whether it managed; the web build opens a new browser tab. Tests and
// other hosts replace the opener.
#pragma once

#include <functional>
#include <string>

namespace engine {

// True when url is an absolute http or https address with no spaces or control characters; other
// text is never handed to the browser launcher.
bool IsOpenableUrl(const std::string& url);

// Asks the platform to open url; false when the address is refused or the launcher cannot be
// started (none installed). The launcher's own verdict comes later, since it may run as long as the
// browser: finished, if given, gets it on the main thread (PollUrlOpeners), false and a log line when
// the launcher failed.
bool OpenURL(const std::string& url, std::function<void(bool ok)> finished = {});

// Collects the verdicts of launchers that have ended; the main loop calls it every frame. wait: until
// every launcher started has ended (tests).
void PollUrlOpeners(bool wait = false);

// Replaces the platform launcher (an empty function restores it).
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace engine
