// Debug hooks of the web build: a few facts about the running game that the page and the browser
// test can read from JavaScript (frames run, pointer presses seen, screen size, settings). Web only.
#pragma once

namespace engine {
// Called by the browser loop after every frame.
void NoteProbeFrame();
}  // namespace engine
