// The sound output: which backend plays (OpenAL, or the silent one for headless runs and machines
// with no sound device) and the master volume every source is heard through.
#pragma once

namespace engine::Audio {

enum class Output { Null, OpenAL };

// Opens the output. When OpenAL cannot open a device the silent backend takes over, with a log line,
// and the call returns false; sources then still play for the right length of time. Opening again
// replaces the backend: loops that were sounding start again on the new one (so the game can start
// silent and open the device later), everything else stops.
bool Open(Output wanted);
void Close();
// The backend in use; the silent one opens by itself on first use when Open was never called.
Output output();
const char* outputName();

// Master volume, 0..1, kept across Open and Close (the game's sound switch sets 0 or 1).
void SetMasterVolume(float volume);
float masterVolume();

// Voices in the pool that every source's sounds share, and how many are sounding now.
int voiceCount();
int playingVoices();

}  // namespace engine::Audio
