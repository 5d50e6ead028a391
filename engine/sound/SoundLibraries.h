#pragma once
// The start and end of the codec libraries that keep process-wide state (libmpg123). Start runs
// once until the next shut; the MP3 decoder also starts them itself, so streams work in programs
// and tests that never ran the application's start-up. Any thread.
namespace XN {
void SoundLibrariesStart();
// The application's delete step calls it, after every stream is closed.
void SoundLibrariesShut();
}  // namespace XN
