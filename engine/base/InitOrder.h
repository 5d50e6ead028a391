#pragma once
// Priorities of the engine's static initialisers that must run before every other one. The
// runtime runs lower numbers first and all initialisers without a priority after them, and
// destroys in the reverse order, so these globals are built before any other global can read
// them and outlive every global destroyed at exit.
namespace XN {
// The process start (Application.cpp): registers the leak report's exit handler before any
// global registers its destructor, so that handler runs after every global destructor.
constexpr int InitProcessStart = 101;
// Free for initialisers that must see the process before any engine global exists.
constexpr int InitBeforeGlobals = 102;
// The global generator GlobalRandom, seeded before any global could draw from it.
constexpr int InitRandom = 103;
// What images read of the display (ImageDisplays), so the display can install itself there
// whenever it is built.
constexpr int InitImageDisplay = 104;
// The processor information, valid for every later initialiser.
constexpr int InitProcessor = 105;
// The archive set Paks, which every open by name reads first.
constexpr int InitArchives = 108;
// The physics object Physics: built before the caches, so the physics materials they hold can
// still reach it when the caches are destroyed at exit.
constexpr int InitPhysics = 109;
// The named resource caches, from InitCaches on in their construction order (GlobalCaches.h):
// every global without a priority that holds references into them is destroyed first.
constexpr int InitCaches = 110;
}  // namespace XN
