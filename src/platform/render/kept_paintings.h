// Paintings kept from one run of a build to the next: a painted texture made with `keep` (the
// game's icons) takes the pixels an earlier run painted under its name and size instead of painting
// them again. The web page keeps them per build in the browser's cache: painting the icons the menu
// shows is most of a repeat visit's start in a phone's browser. Off until a platform turns it on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::KeptPaintings {

// Turns keeping on with the paintings of an earlier run (the bytes Take() gave then; none for a
// first run). False, and keeping on with nothing kept, when the bytes are not such paintings.
bool Start(const uint8_t* bytes, size_t size);
bool started();

// The kept pixels of that name and size (RGBA8, bottom row first), or null.
const std::vector<uint8_t>* Find(const std::string& name, int width, int height);
// Keeps pixels just painted (while keeping is on).
void Add(const std::string& name, int width, int height, const std::vector<uint8_t>& pixels);

// Every kept painting as Start() takes them, when any was painted since Start; empty otherwise.
// Keeping ends and the pixels are let go either way: they serve the start of a run, and the
// textures made from them have their own copies.
std::vector<uint8_t> Take();

// Back to off with nothing kept (tests).
void Reset();

}  // namespace engine::KeptPaintings
